// Every routine against both oracles of tests/oracle/distributions.py: the model of its own
// formula (to the engine's precision) and the true function (to the approximation's own
// error). Rows run on the firmware thread, since the kernels poll the break key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "firmware/apps/distr_work.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "tests/firmware/statcalc/distributions/distr_machine.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Emulated address that holds the single argument of the scalar routines: RunRow writes the row's
// number here and points ER0 at it before the call.
constexpr uint16_t Scratch = 0x9A00;

// Three tolerances for one row. The model check allows the larger of model_relative times |model|
// and model_absolute. The truth check is a plain absolute bound.
struct Bounds {
  long double model_relative;
  long double model_absolute;
  long double truth;  // absolute bound at this row
};

long double Value(const std::string& text) {
  return Approximate(DecimalFromText(text));
}

long double ValueOf(const fw::BcdNumber& number) {
  return Approximate(DecimalFromNumber(number));
}

// A value field, relative to itself where it is above 1E-95.
long double Relative(long double bound, long double value) {
  // For example, a bound of 7E-8 at value 0.5 gives 3.5E-8. At a value of 1E-100 the result falls
  // back to the fixed 1E-95.
  return std::fabs(value) > 1e-95L ? bound * std::fabs(value) : 1e-95L;
}

Bounds BoundsOf(const OracleRow& row) {
  const std::string& name = row.fields[0];
  const std::vector<std::string>& f = row.fields;
  // The true value is the last field, or the one before it when the row ends with the "near"
  // marker.
  const long double truth = Value(f[f.size() - (f.back() == "near" ? 2 : 1)]);
  const long double floor = 1e-20L;
  if (name == "erf" || name == "erfc") {
    const long double x = Value(f[1]);
    const long double ax = std::fabs(x);
    // The distance of the true value from its limit. For erf at x = 1 (truth 0.8427) this is
    // 0.1573, so the 7E-6 band allows about 1.1E-6. For erfc at negative x, where the truth is
    // near 2, 2 - truth is used.
    const long double erfc_abs = name == "erfc" ? (x > 0 ? truth : 2 - truth) : 1 - std::fabs(truth);
    long double bound = 0;
    // Near zero, erf is bounded relative to its own value and erfc by 7E-8 times |x|.
    if (ax <= 0.5L)
      bound = name == "erf" ? Relative(7e-8L, truth) : 7e-8L * ax;
    else
      bound = (ax <= 4 ? 7e-6L : 1e-8L) * erfc_abs;
    // The model is held to 1E-18 relative with a 1E-20 floor, and the same floor widens the truth
    // bound.
    return {1e-18L, floor, bound + floor};
  }
  if (name == "npd") return {1e-18L, floor, Relative(1e-19L, truth) + 1e-99L};
  // Never tighter than 3E-8 absolute, so cumulative values near zero still get a usable bound.
  if (name == "ncd") return {1e-18L, floor, std::max(3e-8L, 1e-5L * truth)};
  if (name == "invn") {
    const long double area = Value(f[1]);
    const long double mu = Value(f[2]);
    // The smaller tail picks the band. For area 0.999995 the tail is 5E-6, which falls in the
    // 1E-8..1E-4 band, so 2E-5 relative is allowed.
    const long double tail = std::min(area, 1 - area);
    const long double relative = tail >= 1e-4L ? 1e-6L : tail >= 1e-8L ? 2e-5L : 1e-3L;
    // The relative part scales with the distance of the quantile from mu, not with the quantile
    // itself. The floor term scales with |truth| once that exceeds 1.
    return {1e-18L, floor, relative * std::fabs(truth - mu) + floor * std::max(1.0L, std::fabs(truth))};
  }
  // Stirling's (y - 0.5) ln y at y = 5E5 carries the 23-digit logarithm's last unit times
  // 5E5: at N = 1E6 that leaves 1.5E-15 of the probability.
  if (name == "bpd") return {2e-15L, 1e-99L, Relative(4e-8L, truth)};
  if (name == "ppd") return {2e-15L, 1e-99L, Relative(2e-8L, truth)};
  // Cumulative binomial rows use absolute bounds only: 1E-15 to the model, 1E-7 to the truth.
  if (name == "bcd") return {0, 1e-15L, 1e-7L};
  // Looser truth bound once lambda (field 2) exceeds 100.
  if (name == "pcd") return {0, 1e-15L, Value(f[2]) <= 100 ? 4e-7L : 5e-6L};
  // P, Q, R: the approximation's 7.5E-8 and half a unit of the fifth digit.
  const long double unit = truth == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(std::fabs(truth))) - 4);
  return {0, 0, 7.5e-8L + unit / 2};
}

// Runs one row on the firmware thread.
DistrRecord RunRow(const OracleRow& row) {
  const std::string& name = row.fields[0];
  const std::vector<std::string>& f = row.fields;
  // Writes the number parsed from field 1 at Scratch and sets ER0 to that address, so the routine
  // reads its argument there.
  const auto scalar = [&](void (*routine)()) {
    PutNumber(Scratch, Num(f[1]));
    emu::Regs.SetER(0, Scratch);
    return DistrMachine::Call(routine, Scratch);
  };
  using M = DistrMachine;
  if (name == "erf") return scalar(fw::Erf);
  if (name == "erfc") return scalar(fw::Erfc);
  if (name == "P") return scalar(fw::StatNormalP);
  if (name == "Q") return scalar(fw::StatNormalQ);
  if (name == "R") return scalar(fw::StatNormalR);
  if (name == "npd") {
    M::SetParameter(fw::DistrX, f[1]);
    M::SetParameter(fw::DistrMu, f[2]);
    M::SetParameter(fw::DistrSigma, f[3]);
    return M::Call(fw::NormalPd);
  }
  if (name == "ncd") {
    M::SetParameter(fw::DistrLower, f[1]);
    M::SetParameter(fw::DistrUpper, f[2]);
    M::SetParameter(fw::DistrMu, f[3]);
    M::SetParameter(fw::DistrSigma, f[4]);
    return M::Call(fw::NormalCd);
  }
  if (name == "invn") {
    M::SetParameter(fw::DistrArea, f[1]);
    M::SetParameter(fw::DistrMu, f[2]);
    M::SetParameter(fw::DistrSigma, f[3]);
    return M::Call(fw::InverseNormal);
  }
  // Every name not matched above is a binomial or Poisson row, and field 1 is always x.
  M::SetParameter(fw::DistrX, f[1]);
  if (name == "bpd" || name == "bcd") {
    M::SetParameter(fw::DistrTrials, f[2]);
    M::SetParameter(fw::DistrP, f[3]);
    return M::Call(name == "bpd" ? fw::BinomialPd : fw::BinomialCd);
  }
  M::SetParameter(fw::DistrLambda, f[2]);
  // Any name other than "ppd" reaching this line runs the cumulative Poisson routine.
  return M::Call(name == "ppd" ? fw::PoissonPd : fw::PoissonCd);
}

TEST(DistributionOracleTest, EveryRoutineAgainstItsModelAndTheTruth) {
  // The size check stops an empty or truncated table from passing trivially.
  const std::vector<OracleRow> rows = ReadOracleTable("distributions.txt");
  ASSERT_GT(rows.size(), 150u);
  std::vector<DistrRecord> records;
  DistrMachine machine;
  // All rows run inside one firmware-thread session, and the records are appended in row order.
  // Checking happens afterwards, so records[i] matches rows[i].
  ASSERT_TRUE(machine.Run([&] {
    for (const OracleRow& row : rows) records.push_back(RunRow(row));
  }));
  ASSERT_EQ(records.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OracleRow& row = rows[i];
    const DistrRecord& r = records[i];
    const bool near = row.fields.back() == "near";
    // Model value field: third from last on "near" rows, second from last otherwise.
    const std::string& model_text = row.fields[row.fields.size() - (near ? 3 : 2)];
    const std::string& truth_text = row.fields[row.fields.size() - (near ? 2 : 1)];
    // Rows whose model is "timeout" only expect status 11 and carry no value to compare.
    if (model_text == "timeout") {
      EXPECT_EQ(r.status, 11) << row.line;
      continue;
    }
    ASSERT_EQ(r.status, 0) << row.line;
    const Bounds b = BoundsOf(row);
    const std::string& name = row.fields[0];
    // P, Q and R must equal the model number exactly, digit for digit, not merely within a
    // tolerance.
    if (name == "P" || name == "Q" || name == "R") {
      EXPECT_TRUE(SameNumber(r.value, Num(model_text))) << row.line;
      EXPECT_LE(AbsoluteError(r.value, truth_text), b.truth) << row.line;
      continue;
    }
    const long double model = Value(model_text);
    const long double to_model = AbsoluteError(r.value, model_text);
    // "near" rows skip the model comparison; only the truth bound applies to them.
    if (!near) {
      EXPECT_LE(to_model, std::max(b.model_relative * std::fabs(model), b.model_absolute))
          << row.line << "\n  got " << static_cast<double>(ValueOf(r.value));
    }
    const long double to_truth = AbsoluteError(r.value, truth_text);
    EXPECT_LE(to_truth, b.truth) << row.line << "\n  got " << static_cast<double>(ValueOf(r.value));
  }
}

}  // namespace

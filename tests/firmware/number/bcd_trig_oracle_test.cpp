// The circular and hyperbolic functions, their inverses and the angle of a point against
// mpmath (tests/oracle/bcd_trig_hyperbolic.py), through their public entries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/number/bcd_trig_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

struct Tolerance {
  long double relative;
  long double absolute;
};

// What the results may miss, as relative error plus an absolute part near zeros. The
// arguments (tests/oracle/bcd_trig_hyperbolic.py) are random 23-digit numbers:
// - sin, cos, tan: |x| below 8 quarter turns, and magnitudes 1e-30 up to 1e9 degrees or
//   grads, up to 1.5e8 radians. The reference is taken on the angle that the reduction
//   with the 23-digit quarter turn leaves (so radians are compared as the calculator
//   reduces them); the kernel and the quotient or root that follows it keep 19 digits
//   and more. Near the zeros the remainder's own last digits count, 1e-21 absolute.
// - asin, acos in -1..1 (uniform, tiny, and within 1e-22 of +-1); atan over 1e-40..1e40:
//   19 digits.
// - sinh, cosh over 1e-30..230, tanh over 1e-30..30, asinh over 1e-40..1e40, atanh over
//   1e-30..1 - 1e-22: 19 digits. acosh from 2 up and 1 + 1e-18 up to 1.1: 19 digits,
//   less what the function's own conditioning near 1 takes: one unit in the 23rd digit
//   of x moves acosh x by about 1e-22 / (2 (x - 1)) of itself, which the formula through
//   1 / x and ln(x + sqrt(x^2 - 1)) passes on (x - 1 of 1e-6 leaves about 17 digits).
// - The angle of a point (x, y), x and y over +-1e-20..1e20 and either of them 0, against
//   atan2: 19 digits.
const std::map<std::string, Tolerance> kTolerance = {
    {"sin", {1e-19L, 1e-21L}}, {"cos", {1e-19L, 1e-21L}}, {"tan", {1e-19L, 1e-21L}}, {"asin", {1e-19L, 0}},
    {"acos", {1e-19L, 0}},     {"atan", {1e-19L, 0}},     {"sinh", {1e-19L, 0}},     {"cosh", {1e-19L, 0}},
    {"tanh", {1e-19L, 0}},     {"asinh", {1e-19L, 0}},    {"acosh", {1e-19L, 0}},    {"atanh", {1e-19L, 0}},
    {"angle", {1e-19L, 0}},
};

// The relative error that acosh's conditioning allows at x = 1 + d.
long double AcoshConditioning(const std::string& x) {
  const ExactDecimal d = DecimalFromText(x);
  __int128 one = 1;
  for (int i = 0; i < -d.exponent; ++i) one *= 10;
  const long double excess = static_cast<long double>(d.mantissa - one) * std::pow(10.0L, d.exponent);
  return 2e-23L / excess;
}

const std::map<std::string, void (*)()> kEntries = {
    {"sin", fw::BcdSin},   {"cos", fw::BcdCos},     {"tan", fw::BcdTan},     {"asin", fw::BcdAsin},
    {"acos", fw::BcdAcos}, {"atan", fw::BcdAtan},   {"sinh", fw::BcdSinh},   {"cosh", fw::BcdCosh},
    {"tanh", fw::BcdTanh}, {"asinh", fw::BcdAsinh}, {"acosh", fw::BcdAcosh}, {"atanh", fw::BcdAtanh},
};

const std::map<std::string, uint8_t> kUnits = {{"deg", 4}, {"rad", 5}, {"grad", 6}, {"-", 4}};

class TrigOracleTest : public BcdTest {};

TEST_F(TrigOracleTest, AgreesWithMpmathInEveryUnit) {
  std::map<std::string, int> count;
  std::map<std::string, long double> worst;
  for (const OracleRow& row : ReadOracleTable("bcd_trig_hyperbolic.txt")) {
    const std::string& line = row.line;
    const std::vector<std::string>& f = row.fields;
    const std::string& function = f[0];
    uint8_t kind = 0;
    if (function == "angle") {
      ASSERT_EQ(f.size(), 5u) << line;
      PutNumber(NumberAddressA, Num(f[2]));
      PutNumber(NumberAddressB, Num(f[3]));
      fw::SETUP_ANGLE = kUnits.at(f[1]);
      kind = CallEntry(fw::BcdPointAngle, NumberAddressA, NumberAddressB);
    } else {
      ASSERT_EQ(f.size(), 4u) << line;
      PutNumber(NumberAddressA, Num(f[2]));
      emu::Regs.R[2] = kUnits.at(f[1]);
      kind = CallEntry(kEntries.at(function), NumberAddressA, emu::Regs.ER(2));
    }
    const BcdNumber actual = NumberAt(NumberAddressA);
    ++count[function + " " + f[1]];
    EXPECT_EQ(kind, 0) << line << " gave " << BcdText(actual);
    Tolerance tolerance = kTolerance.at(function);
    if (function == "acosh" && std::stold(f[2]) < 1.1L) tolerance.relative += AcoshConditioning(f[2]);
    const long double magnitude = std::fabs(Approximate(DecimalFromText(f.back())));
    const long double error = AbsoluteError(actual, f.back());
    EXPECT_LE(error, tolerance.relative * magnitude + tolerance.absolute)
        << line << " gave " << BcdText(actual);
    if (magnitude > 0) worst[function] = std::max(worst[function], error / magnitude);
  }
  for (const auto& entry : count) EXPECT_GE(entry.second, 500) << entry.first;
  // The measured worst relative errors, in the test's XML report.
  for (const auto& entry : worst) {
    std::ostringstream text;
    text << std::scientific << static_cast<double>(entry.second);
    RecordProperty("worst_" + entry.first, text.str());
  }
}

}  // namespace

// The entries, the workers' parameter checks and fixed results, the list variant, the step
// limits and the break key, on the firmware thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "firmware/apps/distr_work.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/statcalc/distributions/distribution_kernels.h"
#include "firmware/system/calc/stored_variables.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/statcalc/distributions/distr_machine.h"

namespace {

using namespace dorvelle::test;

// Kernel operands are written here. The tests use a number at Scratch, one at +0x10 or +0x20, and
// a third at +0x20 or +0x40, and read results back from Scratch.
constexpr uint16_t Scratch = 0x9A00;

// A parameter set; unnamed parameters are 0.
using Parameters = std::map<uint16_t, std::string>;

// The r1 value is 0xFF only in the cases named "shared" and 0 in all others, so both outcomes are
// checked case by case.
struct WorkerCase {
  const char* name;
  void (*worker)();
  Parameters parameters;
  uint8_t status;
  uint8_t r1;
  const char* result;  // a decimal, or nullptr for the error value of `status`
};

// The whole block is cleared first, so a parameter left unnamed reads 0. That is how "inverse area
// 0" and "binomial p 0, x 0" get their zeros.
void WriteParameters(const Parameters& parameters) {
  std::memset(fw::DistrParams.Data(), 0, fw::DistrParams.Size());
  for (const auto& [address, text] : parameters) DistrMachine::SetParameter(address, text);
}

// Only the first byte is set, and the rest stays zero. For example, kind 8 gives 0xF8 followed by
// zeros.
fw::BcdNumber ErrorValue(uint8_t kind) {
  fw::BcdNumber special{};
  special[0] = static_cast<uint8_t>(0xF0 | kind);
  return special;
}

// A nullptr result means the record must hold the error value of the expected status itself.
void ExpectRecord(const DistrRecord& r, uint8_t status, uint8_t r1, const char* result,
                  const std::string& name) {
  EXPECT_EQ(r.status, status) << name;
  EXPECT_EQ(r.r1, r1) << name;
  EXPECT_TRUE(SameNumber(r.value, result != nullptr ? Num(result) : ErrorValue(status))) << name;
}

using fw::DistrArea, fw::DistrLambda, fw::DistrLower, fw::DistrMu, fw::DistrP, fw::DistrSigma,
    fw::DistrTrials, fw::DistrUpper, fw::DistrX;

// Every worker is called straight through Call, so its register contract and its status are
// checked together. The rows cover refusals (status 8), fixed answers given without evaluation,
// status 3 and status 11.
TEST(DistributionWorkerTest, ChecksFixedResultsAndRefusals) {
  const std::vector<WorkerCase> cases = {
      {"density σ 0", fw::NormalPd, {{DistrSigma, "0"}}, 8, 0, nullptr},
      {"density σ -1", fw::NormalPd, {{DistrSigma, "-1"}}, 8, 0, nullptr},
      {"density |z| 100 is 0 unevaluated", fw::NormalPd, {{DistrX, "100"}, {DistrSigma, "1"}}, 0, 0, "0"},
      {"density |z| 99.9 underflows", fw::NormalPd, {{DistrX, "-99.9"}, {DistrSigma, "1"}}, 0, 0, "0"},
      {"density of x = μ, σ 1", fw::NormalPd, {{DistrSigma, "1"}}, 0, 0, "0.39894228040143267793994"},
      {"cumulative lower > upper",
       fw::NormalCd,
       {{DistrLower, "3"}, {DistrUpper, "2"}, {DistrSigma, "1"}},
       8,
       0,
       nullptr},
      {"cumulative σ 0", fw::NormalCd, {{DistrUpper, "1"}}, 8, 0, nullptr},
      {"cumulative lower = upper",
       fw::NormalCd,
       {{DistrLower, "2"}, {DistrUpper, "2"}, {DistrSigma, "1"}},
       0,
       0,
       "0"},
      {"cumulative from -9.99E99", fw::NormalCd, {{DistrLower, "-9.99e99"}, {DistrSigma, "1"}}, 0, 0, "0.5"},
      {"inverse area 1.2", fw::InverseNormal, {{DistrArea, "1.2"}, {DistrSigma, "1"}}, 8, 0, nullptr},
      {"inverse σ -1", fw::InverseNormal, {{DistrArea, "0.5"}, {DistrSigma, "-1"}}, 8, 0, nullptr},
      {"inverse area 0", fw::InverseNormal, {{DistrSigma, "1"}}, 0, 0, "-9.99e99"},
      {"inverse area 1", fw::InverseNormal, {{DistrArea, "1"}, {DistrSigma, "1"}}, 0, 0, "9.99e99"},
      {"inverse area 0.5 is μ",
       fw::InverseNormal,
       {{DistrArea, "0.5"}, {DistrMu, "3"}, {DistrSigma, "7"}},
       0,
       0,
       "3"},
      {"inverse saturates", fw::InverseNormal, {{DistrArea, "0.999"}, {DistrSigma, "9e99"}}, 0, 0, "9.99e99"},
      {"inverse saturates below",
       fw::InverseNormal,
       {{DistrArea, "0.001"}, {DistrSigma, "9e99"}},
       0,
       0,
       "-9.99e99"},
      {"binomial p 1.5 is shared", fw::BinomialPd, {{DistrTrials, "10"}, {DistrP, "1.5"}}, 8, 0xFF, nullptr},
      {"binomial N 0 is shared", fw::BinomialPd, {{DistrP, "0.5"}}, 8, 0xFF, nullptr},
      {"binomial N 2.5 is shared", fw::BinomialCd, {{DistrTrials, "2.5"}, {DistrP, "0.5"}}, 8, 0xFF, nullptr},
      {"binomial x 2.5 marks the row",
       fw::BinomialPd,
       {{DistrX, "2.5"}, {DistrTrials, "10"}, {DistrP, "0.5"}},
       8,
       0,
       nullptr},
      {"binomial p 1E-16", fw::BinomialPd, {{DistrTrials, "10"}, {DistrP, "1e-16"}}, 3, 0, nullptr},
      {"binomial cumulative p 1E-16",
       fw::BinomialCd,
       {{DistrTrials, "10"}, {DistrP, "1e-16"}},
       3,
       0,
       nullptr},
      {"binomial p 1E-15 computed",
       fw::BinomialPd,
       {{DistrX, "1"}, {DistrTrials, "1"}, {DistrP, "1e-15"}},
       0,
       0,
       "1e-15"},
      {"binomial N 1E97", fw::BinomialPd, {{DistrTrials, "1e97"}, {DistrP, "0.5"}}, 3, 0, nullptr},
      {"binomial p 0, x 0", fw::BinomialPd, {{DistrTrials, "1"}}, 0, 0, "1"},
      {"binomial p 0, x 1", fw::BinomialPd, {{DistrX, "1"}, {DistrTrials, "1"}}, 0, 0, "0"},
      {"binomial p 1, x = N", fw::BinomialPd, {{DistrX, "5"}, {DistrTrials, "5"}, {DistrP, "1"}}, 0, 0, "1"},
      {"binomial p 1, x 4", fw::BinomialPd, {{DistrX, "4"}, {DistrTrials, "5"}, {DistrP, "1"}}, 0, 0, "0"},
      {"binomial x 11 of 10",
       fw::BinomialPd,
       {{DistrX, "11"}, {DistrTrials, "10"}, {DistrP, "0.5"}},
       0,
       0,
       "0"},
      {"binomial cumulative x = N",
       fw::BinomialCd,
       {{DistrX, "10"}, {DistrTrials, "10"}, {DistrP, "0.5"}},
       0,
       0,
       "1"},
      {"binomial cumulative x -1",
       fw::BinomialCd,
       {{DistrX, "-1"}, {DistrTrials, "10"}, {DistrP, "0.5"}},
       0,
       0,
       "0"},
      {"binomial cumulative p 0", fw::BinomialCd, {{DistrX, "2"}, {DistrTrials, "10"}}, 0, 0, "1"},
      {"binomial cumulative p 1",
       fw::BinomialCd,
       {{DistrX, "2"}, {DistrTrials, "10"}, {DistrP, "1"}},
       0,
       0,
       "0"},
      {"Poisson λ 0 is shared", fw::PoissonPd, {}, 8, 0xFF, nullptr},
      {"Poisson cumulative λ -2 is shared", fw::PoissonCd, {{DistrLambda, "-2"}}, 8, 0xFF, nullptr},
      {"Poisson x 2.5", fw::PoissonPd, {{DistrX, "2.5"}, {DistrLambda, "2"}}, 8, 0, nullptr},
      {"Poisson cumulative x 1.5", fw::PoissonCd, {{DistrX, "1.5"}, {DistrLambda, "2"}}, 8, 0, nullptr},
      {"Poisson x -1", fw::PoissonPd, {{DistrX, "-1"}, {DistrLambda, "2"}}, 0, 0, "0"},
      {"Poisson ln Γ overflowing gives 0", fw::PoissonPd, {{DistrX, "1e99"}, {DistrLambda, "2"}}, 0, 0, "0"},
      {"Poisson λ holding an error value", fw::PoissonPd, {{DistrX, "1"}}, 3, 0xFF, nullptr},
      {"Poisson cumulative past its series",
       fw::PoissonCd,
       {{DistrX, "1e5"}, {DistrLambda, "1e5"}},
       11,
       0,
       nullptr},
      {"binomial cumulative past its fraction",
       fw::BinomialCd,
       {{DistrX, "5e7"}, {DistrTrials, "1e8"}, {DistrP, "0.5"}},
       11,
       0,
       nullptr},
  };
  std::vector<DistrRecord> records;
  std::vector<bool> parameters_kept;
  DistrMachine machine;
  // All cases run in one firmware job. The records are collected there and only checked once the
  // machine has idled.
  ASSERT_TRUE(machine.Run([&] {
    for (const WorkerCase& c : cases) {
      WriteParameters(c.parameters);
      // This one case overwrites λ after the parameters are written, so the worker finds an error
      // value rather than a number in it.
      if (std::string(c.name) == "Poisson λ holding an error value") PutNumber(DistrLambda, ErrorValue(3));
      // A byte copy of the parameter block before the call lets the check below prove the worker
      // left every parameter as it was.
      std::vector<uint8_t> before(fw::DistrParams.Data(), fw::DistrParams.Data() + fw::DistrParams.Size());
      records.push_back(DistrMachine::Call(c.worker));
      parameters_kept.push_back(std::equal(before.begin(), before.end(), fw::DistrParams.Data()));
    }
  }));
  ASSERT_EQ(records.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ExpectRecord(records[i], cases[i].status, cases[i].r1, cases[i].result, cases[i].name);
    EXPECT_TRUE(parameters_kept[i]) << cases[i].name << ": the parameters are only read";
  }
}

// Ans and the result record after a run of the entry; the entry's record.
struct EntryOutcome {
  DistrRecord record;
  fw::BcdNumber ans{};
  fw::BcdNumber shown{};
};

// Ans is recalled from variable 0 into a 28-byte buffer, and only its first BcdBytes are kept. The
// number the display shows is copied from KEKKADATA.
EntryOutcome RunEntry(uint8_t type, const Parameters& parameters) {
  WriteParameters(parameters);
  fw::MODE_sub = type;
  std::array<uint8_t, 28> ans{};
  EntryOutcome outcome;
  outcome.record = DistrMachine::Call(fw::CalcDistribution);
  fw::RecallVariable(0, ans);
  std::copy_n(ans.begin(), fw::BcdBytes, outcome.ans.begin());
  std::copy_n(emu::KEKKADATA.Data(), fw::BcdBytes, outcome.shown.begin());
  return outcome;
}

// The order matters. The failures in runs 1 and 3 are compared with the successes just before them
// (runs 0 and 2), so an unchanged Ans and display shows that a failure wrote neither.
TEST(DistributionEntryTest, AnsAndTheDisplayChangeOnlyOnSuccess) {
  std::vector<EntryOutcome> outcomes;
  DistrMachine machine;
  ASSERT_TRUE(machine.Run([&] {
    outcomes.push_back(RunEntry(4, {{DistrX, "3"}, {DistrTrials, "10"}, {DistrP, "0.5"}}));
    outcomes.push_back(RunEntry(1, {{DistrSigma, "0"}}));
    // 0.24197072451914334979783 is the normal density at x = 1 with μ 0 and σ 1, which shows an
    // unknown type is handled as type 1.
    outcomes.push_back(RunEntry(9, {{DistrX, "1"}, {DistrSigma, "1"}}));  // any other type: the density
    outcomes.push_back(RunEntry(5, {{DistrTrials, "10"}, {DistrP, "1.5"}}));
  }));
  ASSERT_EQ(outcomes.size(), 4u);
  EXPECT_EQ(outcomes[0].record.status, 0);
  EXPECT_LE(AbsoluteError(outcomes[0].ans, "0.1171875"), 1e-20L);
  EXPECT_TRUE(SameNumber(outcomes[0].shown, outcomes[0].ans));
  EXPECT_EQ(outcomes[1].record.status, 8);
  EXPECT_TRUE(SameNumber(outcomes[1].record.value, ErrorValue(8)));
  EXPECT_TRUE(SameNumber(outcomes[1].ans, outcomes[0].ans)) << "Ans kept";
  EXPECT_TRUE(SameNumber(outcomes[1].shown, outcomes[0].shown));
  EXPECT_EQ(outcomes[2].record.status, 0);
  EXPECT_LE(AbsoluteError(outcomes[2].ans, "0.24197072451914334979783"), 1e-20L);
  EXPECT_EQ(outcomes[3].record.status, 8);
  EXPECT_TRUE(SameNumber(outcomes[3].ans, outcomes[2].ans));
}

// The cells are consecutive 14-byte numbers from the start of the list. Each row takes two of
// them, x then its result, so row i's result is cells[2i+1].
struct ListOutcome {
  DistrRecord record;
  std::vector<fw::BcdNumber> cells;  // x and result of each row, then the cell after the list
  fw::BcdNumber x{};
};

// Rows are 28 bytes apart, with x first. The two 7s at DistrResult act as markers: a run that
// writes past its last row changes them.
ListOutcome RunList(uint8_t type, uint8_t rows_used, const std::vector<std::string>& xs,
                    const Parameters& parameters) {
  WriteParameters(parameters);
  std::memset(fw::DistrList.Data(), 0, fw::DistrList.Size());
  PutNumber(fw::DistrResult.Address(), Num("7"));
  PutNumber(fw::DistrResult.Address() + fw::BcdBytes, Num("7"));
  for (std::size_t i = 0; i < xs.size(); ++i)
    PutNumber(static_cast<uint16_t>(fw::DistrList.Address() + 28 * i), Num(xs[i]));
  fw::MODE_sub = type;
  fw::xListLine = rows_used;
  ListOutcome outcome;
  outcome.record = DistrMachine::Call(fw::CalcDistributionList);
  // This reads every row's pair plus the two cells after the list.
  for (unsigned i = 0; i < 2u * fw::DistrListRows + 2; ++i)
    outcome.cells.push_back(NumberAt(static_cast<uint16_t>(fw::DistrList.Address() + 14 * i)));
  outcome.x = NumberAt(DistrX);
  return outcome;
}

// With N 10 and p 0.3, row x 0 gives 0.7^10 = 0.0282475249 and row x 1 gives 10 × 0.3 × 0.7^9 =
// 0.121060821.
TEST(DistributionListTest, RowsMarksAndTheBoundOfTheList) {
  const Parameters binomial = {{DistrTrials, "10"}, {DistrP, "0.3"}};
  std::vector<ListOutcome> outcomes;
  std::vector<fw::BcdNumber> answers;
  DistrMachine machine;
  ASSERT_TRUE(machine.Run([&] {
    // Row x 2.5 has its result cell marked with the error value 8, while the rows around it are
    // still computed and the entry reports 0.
    outcomes.push_back(RunList(4, 4, {"0", "1", "2.5", "2"}, binomial));
    // p 1.5 is refused for the whole list, with status 8 and no result cell written.
    outcomes.push_back(RunList(4, 3, {"0", "1", "2"}, {{DistrTrials, "10"}, {DistrP, "1.5"}}));
    // A row count of 0 computes nothing, even though the first x is set.
    outcomes.push_back(RunList(7, 0, {"1"}, {{DistrLambda, "2"}}));
    // The cleared rows have x 0, so each computed row holds e^-2 = 0.1353352832, the Poisson
    // density at 0 for λ 2. The test below expects 45 rows computed, the last result also in the
    // cell after the list, and the second 7 untouched.
    outcomes.push_back(RunList(6, 200, {}, {{DistrLambda, "2"}}));  // a damaged row count
    // Ans is read after all four lists; the check below expects it to still be 0.
    std::array<uint8_t, 28> ans{};
    fw::RecallVariable(0, ans);
    fw::BcdNumber a{};
    std::copy_n(ans.begin(), fw::BcdBytes, a.begin());
    answers.push_back(a);
  }));
  ASSERT_EQ(outcomes.size(), 4u);
  const ListOutcome& rows = outcomes[0];
  EXPECT_EQ(rows.record.status, 0);
  EXPECT_LE(AbsoluteError(rows.cells[1], "0.0282475249"), 1e-18L);
  EXPECT_LE(AbsoluteError(rows.cells[3], "0.121060821"), 1e-18L);
  EXPECT_TRUE(SameNumber(rows.cells[5], ErrorValue(8))) << "only the row is marked";
  EXPECT_LE(AbsoluteError(rows.cells[7], "0.2334744405"), 1e-18L);
  EXPECT_TRUE(SameNumber(rows.x, Num("2"))) << "x ends as the last row's";
  EXPECT_TRUE(SameNumber(answers[0], Num("0"))) << "the list stores nothing into Ans";

  const ListOutcome& shared = outcomes[1];
  EXPECT_EQ(shared.record.status, 8);
  EXPECT_TRUE(SameNumber(shared.cells[1], Num("0"))) << "nothing written";
  EXPECT_TRUE(SameNumber(shared.cells[3], Num("0")));

  const ListOutcome& empty = outcomes[2];
  EXPECT_EQ(empty.record.status, 0);
  EXPECT_TRUE(SameNumber(empty.cells[1], Num("0"))) << "nothing computed";

  const ListOutcome& damaged = outcomes[3];
  EXPECT_EQ(damaged.record.status, 0);
  EXPECT_LE(AbsoluteError(damaged.cells[2 * 44 + 1], "0.13533528323661269189"), 1e-20L) << "row 45 computed";
  EXPECT_LE(AbsoluteError(damaged.cells[2 * 45], "0.13533528323661269189"), 1e-20L)
      << "the result cell after the list holds the last row's result";
  EXPECT_TRUE(SameNumber(damaged.cells[2 * 45 + 1], Num("7"))) << "no 46th row";
}

// The kernels' own edges, called through their registers.
TEST(DistributionKernelTest, LogGammaRegionsAndConvergenceTests) {
  // er0 keeps the ER0 that a routine returns, which is where ErfRegion's answer is read.
  struct Outcome {
    DistrRecord record;
    uint16_t er0 = 0;
  };
  std::vector<Outcome> outcomes;
  // The first operand goes at Scratch and the second at Scratch+0x20, with ER0 and ER2 pointing at
  // them. The result is read back from Scratch.
  const auto on = [](void (*routine)(), const std::string& x, const std::string& second = "0") {
    PutNumber(Scratch, Num(x));
    PutNumber(Scratch + 0x20, Num(second));
    emu::Regs.SetER(0, Scratch);
    emu::Regs.SetER(2, Scratch + 0x20);
    Outcome o{DistrMachine::Call(routine, Scratch), 0};
    o.er0 = emu::Regs.ER(0);
    return o;
  };
  DistrMachine machine;
  ASSERT_TRUE(machine.Run([&] {
    // ln Γ(3) = ln 2 = 0.693….
    outcomes.push_back(on(fw::LnGamma, "3"));
    // 51 is answered as ln 50!.
    outcomes.push_back(on(fw::LnGamma, "51"));
    // At 52 the value is checked only to within 1e-5 of ln 51!, and must differ from it in its
    // digits.
    outcomes.push_back(on(fw::LnGamma, "52"));
    outcomes.push_back(on(fw::LnGamma, "2.5"));  // under 3 and none of 0.5, 1, 2
    outcomes.push_back(on(fw::LnGamma, "0"));
    // ln Γ(0.5) = ln √π = 0.5723649….
    outcomes.push_back(on(fw::LnGamma, "0.5"));
    // Γ(3)Γ(4)/Γ(7) = 2 × 6 / 720 = 1/60, so the result is ln(1/60) = -4.0943….
    outcomes.push_back(on(fw::LnBeta, "3", "4"));  // ln(1/60)
    outcomes.push_back(on(fw::BcdLog1p, "-0.5"));
    // ErfRegion's answer in ER0 is 0 for 0.5, 1 for 0.51 and 0xFFFF for -0.51.
    outcomes.push_back(on(fw::ErfRegion, "0.5"));
    outcomes.push_back(on(fw::ErfRegion, "0.51"));
    outcomes.push_back(on(fw::ErfRegion, "-0.51"));
    // With 1.0000003 the gap from 1 is 3e-7, which is not above 3e-7, so status 1. With 0.99999969
    // the gap is 3.1e-7, so status 0.
    outcomes.push_back(on(fw::RatioConverged, "1.0000003", "3e-7"));
    outcomes.push_back(on(fw::RatioConverged, "0.99999969", "3e-7"));
    // |u| <= |v| w with w stacked.
    PutNumber(Scratch + 0x40, Num("3e-7"));
    // With v = -1, u = -3e-7 gives |u| = 3e-7 ≤ 3e-7 and status 1, while 3.1e-7 exceeds the bound
    // and gives status 0.
    for (const char* u : {"-3e-7", "3.1e-7"}) {
      PutNumber(Scratch, Num(u));
      PutNumber(Scratch + 0x20, Num("-1"));
      Outcome o;
      o.record.status =
          fw::distr::CallWithStacked(fw::SeriesConverged, Scratch, Scratch + 0x20, Scratch + 0x40);
      outcomes.push_back(o);
    }
  }));
  ASSERT_EQ(outcomes.size(), 15u);
  EXPECT_LE(AbsoluteError(outcomes[0].record.value, "0.69314718055994530941723"), 1e-22L);
  EXPECT_LE(AbsoluteError(outcomes[1].record.value, "148.47776695177303206754"), 1e-18L) << "ln 50!";
  EXPECT_LE(AbsoluteError(outcomes[2].record.value, "152.40959258449735783918"), 1e-5L)
      << "Stirling's, near ln 51!";
  EXPECT_FALSE(SameNumber(outcomes[2].record.value, Num("152.40959258449735783918"))) << "not the table";
  EXPECT_EQ(outcomes[3].record.status, 8);
  EXPECT_TRUE(SameNumber(outcomes[3].record.value, Num("2.5"))) << "operand kept";
  EXPECT_EQ(outcomes[4].record.status, 8);
  EXPECT_LE(AbsoluteError(outcomes[5].record.value, "0.57236494292470008707171"), 1e-22L);
  EXPECT_LE(AbsoluteError(outcomes[6].record.value, "-4.0943445622221006848"), 1e-18L);
  EXPECT_LE(AbsoluteError(outcomes[7].record.value, "-0.69314718055994530941723"), 1e-20L);
  EXPECT_EQ(outcomes[8].er0, 0);
  EXPECT_EQ(outcomes[9].er0, 1);
  EXPECT_EQ(outcomes[10].er0, 0xFFFF);
  EXPECT_EQ(outcomes[11].record.status, 1);
  EXPECT_EQ(outcomes[12].record.status, 0);
  EXPECT_EQ(outcomes[13].record.status, 1);
  EXPECT_EQ(outcomes[14].record.status, 0);
}

// The kernels' register contracts: the rational evaluator's block in the caller's frame, and
// the third operand stacked.
TEST(DistributionKernelTest, RationalEvaluatorAndStackedOperands) {
  // RationalEval works in this block. The test reads its result from the third number, Block + 2 ×
  // BcdBytes.
  constexpr uint16_t Block = Scratch + 0x40;  // four numbers
  uint8_t rational_status = 0xEE;
  uint16_t er14 = 0;
  fw::BcdNumber rational{};
  DistrRecord beta;
  DistrRecord gamma;
  DistrRecord beta_refused;
  DistrMachine machine;
  ASSERT_TRUE(machine.Run([&] {
    PutNumber(Scratch, Num("0.25"));
    // R4 is set to 2 and must come back as 2. ER6 points at the coefficient table, ER8 at the
    // block and ER10 at the operand 0.25, while ER14's 0x1234 checks that ER14 is preserved.
    emu::Regs.R[4] = 2;
    emu::Regs.SetER(6, fw::distr::ConstantAt(&fw::ErfSmallCoefficients.numerator));
    emu::Regs.SetER(8, Block);
    emu::Regs.SetER(10, Scratch);
    emu::Regs.SetER(14, 0x1234);
    const uint16_t sp = emu::Regs.SP;
    fw::RationalEval();
    // The status counts only when SP and R4 were kept; otherwise 0xEE makes the check fail.
    rational_status = emu::Regs.SP == sp && emu::Regs.R[4] == 2 ? emu::Regs.R[0] : 0xEE;
    er14 = emu::Regs.ER(14);
    rational = NumberAt(Block + 2 * fw::BcdBytes);

    // The routine gets x at Scratch, a at +0x10 and the third operand at +0x20 through
    // CallWithStacked. Its result is read back from Scratch, and an SP that moved turns the status
    // into 0xEE.
    const auto stacked = [](void (*routine)(), const char* x, const char* a, const char* third) {
      PutNumber(Scratch, Num(x));
      PutNumber(Scratch + 0x10, Num(a));
      PutNumber(Scratch + 0x20, Num(third));
      const uint16_t sp = emu::Regs.SP;
      DistrRecord r;
      r.status = fw::distr::CallWithStacked(routine, Scratch, Scratch + 0x10, Scratch + 0x20);
      if (emu::Regs.SP != sp) r.status = 0xEE;
      r.value = NumberAt(Scratch);
      return r;
    };
    // I_0.3(2, 3) = 6(0.09)(0.49) + 4(0.027)(0.7) + 0.0081 = 0.2646 + 0.0756 + 0.0081 = 0.3483.
    beta = stacked(fw::BetaI, "0.3", "2", "3");
    gamma = stacked(fw::GammaQ, "2", "1", "3e-7");
    // x 1.5 lies outside [0, 1], so the routine returns status 8 and the 1.5 at Scratch stays.
    beta_refused = stacked(fw::BetaI, "1.5", "2", "3");
  }));
  EXPECT_EQ(rational_status, 0);
  EXPECT_EQ(er14, 0x1234);
  EXPECT_LE(AbsoluteError(rational, "1.04099982504364727085599594469"), 1e-21L);
  EXPECT_EQ(beta.status, 0);
  EXPECT_LE(AbsoluteError(beta.value, "0.3483"), 1e-6L) << "I_0.3(2, 3)";
  EXPECT_EQ(gamma.status, 0);
  EXPECT_LE(AbsoluteError(gamma.value, "0.13533528323661269189"), 1e-6L) << "Q(1, 2) = e^-2";
  EXPECT_EQ(beta_refused.status, 8);
  EXPECT_TRUE(SameNumber(beta_refused.value, Num("1.5"))) << "nothing stored";
}

// ---- The break key, answered by the real service thread --------------------------------

TEST(DistributionBreakTest, AcDuringAFractionBreaksItOff) {
  DistrRecord record;
  uint16_t last_key = 0;
  DistrMachine machine;
  // The AC is queued before the start, so the first break poll inside the cumulative binomial for
  // N 1000 finds it.
  ASSERT_TRUE(machine.RunWithAcQueued([&] {
    WriteParameters({{DistrX, "400"}, {DistrTrials, "1000"}, {DistrP, "0.41"}});
    record = DistrMachine::Call(fw::BinomialCd);
    last_key = fw::LastKey;
  }));
  // A break leaves status 1, the error value 0xF1 in the result, and LastKey 0x1004.
  EXPECT_EQ(record.status, 1);
  EXPECT_TRUE(SameNumber(record.value, ErrorValue(1)));
  EXPECT_EQ(last_key, 0x1004);
}

// When Erfc is broken off, its operand at Scratch is still 2, with nothing written over it.
TEST(DistributionBreakTest, BrokenErfcLeavesItsOperand) {
  DistrRecord record;
  DistrMachine machine;
  ASSERT_TRUE(machine.RunWithAcQueued([&] {
    PutNumber(Scratch, Num("2"));
    emu::Regs.SetER(0, Scratch);
    record = DistrMachine::Call(fw::Erfc, Scratch);
  }));
  EXPECT_EQ(record.status, 1);
  EXPECT_TRUE(SameNumber(record.value, Num("2")));
}

TEST(DistributionBreakTest, AcDuringAListEndsIt) {
  DistrRecord record;
  fw::BcdNumber first_result{};
  DistrMachine machine;
  ASSERT_TRUE(machine.RunWithAcQueued([&] {
    WriteParameters({{DistrLambda, "2"}});
    std::memset(fw::DistrList.Data(), 0, fw::DistrList.Size());
    // Type 6 is the Poisson density over three rows of x 0. The queued AC stops it before the
    // first result cell, which stays at the 0 from the clear.
    fw::MODE_sub = 6;
    fw::xListLine = 3;
    record = DistrMachine::Call(fw::CalcDistributionList);
    first_result = NumberAt(fw::DistrList.Address() + 14);
  }));
  EXPECT_EQ(record.status, 1);
  EXPECT_TRUE(SameNumber(first_result, Num("0"))) << "broken before the first row";
}

}  // namespace

// The equation executive on coefficients put where the coefficient screen leaves them:
// the named cases of its stages, and random polynomials and systems against
// tests/oracle/equation_roots.py (mpmath.polyroots at 50 digits, Python fractions).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/eval/matrix/equation_executive.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The value CallCompareOperandCopies returns when the two numbers are equal.
constexpr uint8_t kEqual = 0x01;

// Solutions are read from matrix block 3 in 56-byte rows whose 14-byte parts start with the real
// part (0) and imaginary part (1); row 2's imaginary part is at block + 112 + 14.
uint16_t Solution(unsigned row, unsigned part) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(3) + 56 * row + 14 * part);
}

// Splits a comma list; underscores become spaces, so a mixed number written "1_1/2" reaches
// ExactValue as "1 1/2".
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    std::replace(item.begin(), item.end(), '_', ' ');
    items.push_back(item);
  }
  return items;
}

class EquationExecutiveTest : public EvalTest {
 protected:
  // Also called explicitly at the start of each table row, so every case starts from zeroed matrix
  // blocks, equation mode and both setup flags cleared.
  void SetUp() override {
    EvalTest::SetUp();
    // The ten cleared blocks include block 3, so a solution row a case does not write reads as
    // zero rather than a root from the previous case.
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(0) - emu::RamStart], 0, 10 * fw::MatrixBlockBytes);
    fw::MODE_Main = fw::ModeEquation;
    fw::IsSetupEqnComplexResult = 0;
    fw::IsSetup2D = 0;
  }

  // A polynomial's coefficients, highest power first; the fifth in slot 1.
  static void Polynomial(const std::vector<std::string>& coefficients) {
    for (unsigned k = 0; k < coefficients.size(); ++k) {
      // The first four coefficients sit 14 bytes apart from MatrixElementArea; only a quartic's
      // fifth, index 4, goes to 0xBB48.
      const auto at = static_cast<uint16_t>(k == 4 ? 0xBB48 : fw::MatrixElementArea + 14 * k);
      PutNumber(at, ExactValue(coefficients[k]));
    }
    // Three coefficients give 4, four give 5, five give 6; the systems test sets n - 1 instead (1
    // to 3 for 2 to 4 unknowns), so the two ranges do not meet.
    fw::MODE_sub = static_cast<uint8_t>(coefficients.size() + 1);
  }

  static uint8_t Execute() {
    const uint16_t sp = emu::Regs.SP;
    fw::ExecuteCalculation();
    // Every exit of ExecuteCalculation, error statuses included, must leave SP where it was.
    EXPECT_EQ(emu::Regs.SP, sp);
    return emu::Regs.R[0];
  }
};

::testing::AssertionResult Equals(uint16_t address, const std::string& expected) {
  const BcdNumber actual = NumberAt(address);
  // Equality is decided by the engine's own comparison of the two numbers.
  const BcdNumber want = ExactValue(expected);
  if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected";
}

// One named polynomial: its coefficients, whether complex results are enabled, the expected status
// and Siml_AnsType, and the roots row by row.
struct NamedCase {
  const char* what;
  std::vector<std::string> coefficients;
  bool complex;
  uint8_t status;
  std::vector<std::pair<std::string, std::string>> roots;  // in the rows' order
  uint8_t ans_type;
  long double tolerance = 0;  // 0: exactly
};

::testing::AssertionResult Near(uint16_t address, const std::string& expected, long double tolerance) {
  // A tolerance of 0 means an exact comparison through Equals.
  if (tolerance == 0) return Equals(address, expected);
  BcdNumber difference = NumberAt(address);
  const BcdNumber want = ExactValue(expected);
  // The difference is taken with the engine's subtraction before conversion, so the error is
  // measured on the stored digits.
  emu::CallBcdSubAlt(difference.data(), want.data());
  const long double error = std::fabs(Approximate(DecimalFromNumber(difference)));
  // A difference whose first byte is 0xF0 or above fails whatever the converted error says.
  if (difference[0] < 0xF0 && error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << BcdText(NumberAt(address)) << " where " << expected << " within " << tolerance << " was expected";
}

TEST_F(EquationExecutiveTest, NamedPolynomials) {
  // "x2+1 real" expects no roots and Siml_AnsType 4; a zero leading coefficient ends with status
  // 3; a repeated root is listed once, e.g. x2+2x+1 fills only the row for -1.
  const NamedCase cases[] = {
      {"x2-3x+2", {"1", "-3", "2"}, false, 0, {{"2", "0"}, {"1", "0"}}, 0},
      {"x2+2x+1", {"1", "2", "1"}, false, 0, {{"-1", "0"}}, 0},
      {"x2+1 complex", {"1", "0", "1"}, true, 0, {{"0", "1"}, {"0", "-1"}}, 0},
      {"x2+1 real", {"1", "0", "1"}, false, 0, {}, 4},
      {"0x2+x+1", {"0", "1", "1"}, false, 3, {}, 0},
      {"x3-7x+6", {"1", "0", "-7", "6"}, false, 0, {{"-3", "0"}, {"2", "0"}, {"1", "0"}}, 0, 1e-21L},
      {"x3-6x2+11x-6", {"1", "-6", "11", "-6"}, false, 0, {{"1", "0"}, {"3", "0"}, {"2", "0"}}, 0, 1e-21L},
      {"x3-1 real", {"1", "0", "0", "-1"}, false, 0, {{"1", "0"}}, 0},
      {"x3=0", {"1", "0", "0", "0"}, false, 0, {{"0", "0"}}, 0},
      {"x2=0", {"1", "0", "0"}, false, 0, {{"0", "0"}}, 0},
      {"x3+2x2", {"1", "2", "0", "0"}, false, 0, {{"-2", "0"}, {"0", "0"}}, 0},
      {"(x-1)^2(x+2)", {"1", "0", "-3", "2"}, false, 0, {{"-2", "0"}, {"1", "0"}}, 0},
      {"x4-5x2+4",
       {"1", "0", "-5", "0", "4"},
       false,
       0,
       {{"2", "0"}, {"1", "0"}, {"-1", "0"}, {"-2", "0"}},
       0},
      {"(x-1)^4", {"1", "-4", "6", "-4", "1"}, false, 0, {{"1", "0"}}, 0},
      {"x4-x real", {"1", "0", "0", "-1", "0"}, false, 0, {{"1", "0"}, {"0", "0"}}, 0},
      {"(x-1)^3(x+3)", {"1", "0", "-6", "8", "-3"}, false, 0, {{"1", "0"}, {"-3", "0"}}, 0},
      {"(x2-2)^2",
       {"1", "0", "-4", "0", "4"},
       false,
       0,
       {{"1.4142135623730950488017", "0"}, {"-1.4142135623730950488017", "0"}},
       0,
       1e-21L},
      {"(x2+1)^2 complex", {"1", "0", "2", "0", "1"}, true, 0, {{"0", "1"}, {"0", "-1"}}, 0},
      {"(x2+1)^2 real", {"1", "0", "2", "0", "1"}, false, 0, {}, 4},
      {"(x-1)^2(x-2)(x-3)",
       {"1", "-7", "17", "-17", "6"},
       false,
       0,
       {{"3", "0"}, {"2", "0"}, {"1", "0"}},
       0,
       1e-20L},
      {"(x-1)^2(x2+1)",
       {"1", "-2", "2", "-2", "1"},
       true,
       0,
       {{"1", "0"}, {"0", "1"}, {"0", "-1"}},
       0,
       1e-20L},
      {"(x-1)^2(x2+1) real", {"1", "-2", "2", "-2", "1"}, false, 0, {{"1", "0"}}, 0, 1e-20L},
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fw::IsSetupEqnComplexResult = c.complex ? 1 : 0;
    Polynomial(c.coefficients);
    const uint8_t status = Execute();
    EXPECT_EQ(status, c.status);
    // Rows are checked only when both statuses are 0; a mismatch has already been reported above.
    if (status != 0 || c.status != 0) continue;
    EXPECT_EQ(fw::Siml_AnsType, c.ans_type);
    // Only as many rows as there are listed roots are inspected.
    for (unsigned i = 0; i < c.roots.size(); ++i) {
      EXPECT_TRUE(Near(Solution(i, 0), c.roots[i].first, c.tolerance)) << "root " << i;
      EXPECT_TRUE(Near(Solution(i, 1), c.roots[i].second, c.tolerance)) << "root " << i;
    }
  }
}

TEST_F(EquationExecutiveTest, RandomPolynomialsAgainstTheOracle) {
  // Each row has four fields: the complex flag, the comma-separated coefficients, then "none" or
  // semicolon-separated re:im:tolerance roots; the fourth is not read here.
  const auto rows = ReadOracleTable("equation_roots.txt");
  // Keeps an empty or cut-short table from passing without testing anything.
  ASSERT_GT(rows.size(), 80u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 4u) << row.line;
    SetUp();
    fw::IsSetupEqnComplexResult = static_cast<uint8_t>(std::stoi(f[0]));
    Polynomial(Items(f[1]));
    ASSERT_EQ(Execute(), 0) << row.line;
    if (f[2] == "none") {
      EXPECT_EQ(fw::Siml_AnsType, 4) << row.line;
      continue;
    }
    // Row order is not checked here: each expected root claims the first unclaimed row that
    // matches it within its tolerance, one flag for each of the four rows a quartic can fill.
    std::vector<bool> taken(4, false);
    std::stringstream roots(f[2]);
    std::string root;
    while (std::getline(roots, root, ';')) {
      // The root is split at its two colons into the real part, the imaginary part and the
      // tolerance.
      const auto first = root.find(':');
      const auto second = root.find(':', first + 1);
      const std::string re = root.substr(0, first);
      const std::string im = root.substr(first + 1, second - first - 1);
      const long double tolerance = std::stold(root.substr(second + 1));
      bool found = false;
      for (unsigned i = 0; i < 4 && !found; ++i) {
        if (taken[i] || !Near(Solution(i, 0), re, tolerance) || !Near(Solution(i, 1), im, tolerance))
          continue;
        taken[i] = true;
        found = true;
      }
      EXPECT_TRUE(found) << "root " << re << " " << im << " of " << row.line
                         << "\n rows: " << BcdText(NumberAt(Solution(0, 0))) << " "
                         << BcdText(NumberAt(Solution(0, 1))) << ", " << BcdText(NumberAt(Solution(1, 0)))
                         << " " << BcdText(NumberAt(Solution(1, 1))) << ", "
                         << BcdText(NumberAt(Solution(2, 0))) << " " << BcdText(NumberAt(Solution(2, 1)))
                         << ", " << BcdText(NumberAt(Solution(3, 0))) << " "
                         << BcdText(NumberAt(Solution(3, 1)));
    }
  }
}

// The trigonometric form of the cubic computes in radians whatever the angle setting.
TEST_F(EquationExecutiveTest, TrigonometricRowsDoNotDependOnTheAngleUnit) {
  std::vector<uint8_t> first;
  for (uint8_t unit : {4, 5, 6}) {
    SetUp();
    fw::SETUP_ANGLE = unit;
    Polynomial({"1", "0", "-7", "6"});
    ASSERT_EQ(Execute(), 0);
    // Whole-block bytes are compared, so even differences smaller than any tolerance would show.
    const uint8_t* rows = &emu::EmuRam[fw::MatrixBlockOf(3) - emu::RamStart];
    std::vector<uint8_t> bytes(rows, rows + fw::MatrixBlockBytes);
    if (first.empty())
      first = bytes;
    else
      EXPECT_EQ(bytes, first) << "SETUP_ANGLE " << int{unit};
  }
}

// On the natural display roots stay exact root forms: compared with the engine's own
// square roots of the same numbers.
TEST_F(EquationExecutiveTest, ExactRootFormsOnTheNaturalDisplay) {
  // Computes (√radicand + add) / divide_by with the firmware's own root, exact addition and exact
  // division, so the expected value has the same form the executive should produce; ("5", "1",
  // "2") gives (√5 + 1)/2.
  auto engine_value = [](const char* radicand, const char* add, const char* divide_by) {
    BcdNumber x = Num(radicand);
    PutNumber(NumberAddressA, x);
    emu::Regs.SetER(0, NumberAddressA);
    fw::BcdRootSign();
    x = NumberAt(NumberAddressA);
    const BcdNumber a = ExactValue(add);
    emu::CallBcdAddExact(x.data(), a.data());
    const BcdNumber d = ExactValue(divide_by);
    emu::CallBcdExactDivCheck(x.data(), d.data());
    return x;
  };
  auto same = [](uint16_t at, BcdNumber expected) {
    const BcdNumber actual = NumberAt(at);
    // Value alone is not enough: the first byte's high nibble must also be 8.
    EXPECT_EQ(actual[0] >> 4, 0x8) << BcdText(actual);
    EXPECT_TRUE(SameNumber(actual, expected));
  };
  SetUp();
  fw::IsSetup2D = 1;
  Polynomial({"1", "0", "-2"});
  ASSERT_EQ(Execute(), 0);
  // x² - 2 has roots √2 in row 0 and -√2 in row 1, the latter built by dividing by -1.
  same(Solution(0, 0), engine_value("2", "0", "1"));
  same(Solution(1, 0), engine_value("2", "0", "-1"));

  SetUp();
  fw::IsSetup2D = 1;
  Polynomial({"1", "-1", "-1"});
  ASSERT_EQ(Execute(), 0);
  same(Solution(0, 0), engine_value("5", "1", "2"));
  BcdNumber other = engine_value("5", "-1", "2");
  emu::CallBcdNegate(other.data());  // (1 - sqrt 5) / 2
  same(Solution(1, 0), other);

  // (x^2 - 2)^2: the two double roots through the kernel, exactly.
  SetUp();
  fw::IsSetup2D = 1;
  Polynomial({"1", "0", "-4", "0", "4"});
  ASSERT_EQ(Execute(), 0);
  same(Solution(0, 0), engine_value("2", "0", "1"));
  same(Solution(1, 0), engine_value("2", "0", "-1"));

  SetUp();
  fw::IsSetup2D = 1;
  fw::IsSetupEqnComplexResult = 1;
  // x³ - 1 with complex results: 1, then -1/2 ± (√3/2)i; the real parts are exact fractions, the
  // imaginary parts root forms.
  Polynomial({"1", "0", "0", "-1"});
  ASSERT_EQ(Execute(), 0);
  EXPECT_TRUE(Equals(Solution(0, 0), "1"));
  EXPECT_TRUE(Equals(Solution(1, 0), "-1/2"));
  EXPECT_TRUE(Equals(Solution(2, 0), "-1/2"));
  same(Solution(1, 1), engine_value("3", "0", "2"));
  BcdNumber minus = engine_value("3", "0", "-2");
  same(Solution(2, 1), minus);
}

// AC during the calculation ends it with 1.
TEST_F(EquationExecutiveTest, BreakEndsWithOne) {
  // Asks the fixture's host for a break at the first poll.
  host_->BreakAtPoll(1);
  Polynomial({"1", "-3", "2"});
  EXPECT_EQ(Execute(), 1);
}

TEST_F(EquationExecutiveTest, ResolventRootChoiceAndTheWorkAreaClear) {
  // Writes one resolvent root record: records are 56 bytes apart from 0xBFA8, the real part first
  // and the imaginary part 14 bytes after it.
  auto put = [](unsigned record, const char* re, const char* im) {
    PutNumber(static_cast<uint16_t>(0xBFA8 + 56 * record), Num(re));
    PutNumber(static_cast<uint16_t>(0xBFA8 + 56 * record + 14), Num(im));
  };
  // Only record 2 is real: it is taken.
  put(0, "1", "2");
  put(1, "1", "-2");
  put(2, "5", "0");
  // R0 gives the number of records to choose from.
  emu::Regs.R[0] = 3;
  fw::ExecSelectRootRecord();
  // ER0 returns the chosen record's address: record 2 is 0xBFA8 + 2 × 56.
  EXPECT_EQ(emu::Regs.ER(0), 0xBFA8 + 112);
  // Three real roots: the ordering puts the largest at 0xBED6.
  put(0, "-3", "0");
  put(1, "7", "0");
  put(2, "2", "0");
  emu::Regs.R[0] = 3;
  const uint16_t sp = emu::Regs.SP;
  fw::ExecSelectRootRecord();
  EXPECT_EQ(emu::Regs.ER(0), 0xBED6);
  // -3, the smallest, sits 28 bytes after 7.
  EXPECT_TRUE(Equals(0xBED6, "7"));
  EXPECT_TRUE(Equals(0xBED6 + 28, "-3"));
  EXPECT_EQ(emu::Regs.SP, sp);
  // Two: the larger.
  emu::Regs.R[0] = 2;
  // Only the first two records, -3 and 7, are counted here, and 7 is taken.
  fw::ExecSelectRootRecord();
  EXPECT_TRUE(Equals(emu::Regs.ER(0), "7"));
  // The clear starts at STACK1: the byte before it and the byte after STACK2 stay.
  std::memset(&emu::EmuRam[0xBEA8 - emu::RamStart], 0x5A, 32 + 448 + 1);
  fw::ClearWorkArea448();
  EXPECT_EQ(emu::EmuRam[0xBEC7 - emu::RamStart], 0x5A);
  EXPECT_EQ(emu::EmuRam[0xBEC8 - emu::RamStart], 0);
  EXPECT_EQ(emu::EmuRam[0xBEC8 + 447 - emu::RamStart], 0);
  EXPECT_EQ(emu::EmuRam[0xBEC8 + 448 - emu::RamStart], 0x5A);
}

// The systems of tests/oracle/linear_systems.py typed into the coefficient grid.
TEST_F(EquationExecutiveTest, SystemsAgainstTheOracle) {
  const auto rows = ReadOracleTable("linear_systems.txt");
  int solved = 0;
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // Only "solve" rows with two or more unknowns are typed in; one-unknown rows are skipped.
    if (f[0] != "solve" || f[1] == "1") continue;
    SetUp();
    const auto n = static_cast<unsigned>(std::stoi(f[1]));
    const auto a = Items(f[2]);
    const auto b = Items(f[3]);
    for (unsigned i = 0; i < a.size(); ++i)
      PutNumber(static_cast<uint16_t>(fw::MatrixElementArea + 56 * (i / n) + 14 * (i % n)), ExactValue(a[i]));
    for (unsigned i = 0; i < n; ++i) {
      // Each constant takes column n of its row, except with four unknowns, where that would be a
      // fifth element; there the constants run from 0xBB48 in 14-byte steps.
      const auto at =
          static_cast<uint16_t>(n == 4 ? 0xBB48 + 14 * i : fw::MatrixElementArea + 56 * i + 14 * n);
      PutNumber(at, ExactValue(b[i]));
    }
    fw::MODE_sub = static_cast<uint8_t>(n - 1);
    const uint8_t status = Execute();
    // Singular systems must end with status 3.
    if (f[4] == "singular") {
      EXPECT_EQ(status, 3) << row.line;
      continue;
    }
    ASSERT_EQ(status, 0) << row.line;
    ++solved;
    const auto x = Items(f[4]);
    const long double tolerance = std::stold(f[5]);
    for (unsigned i = 0; i < n; ++i)
      EXPECT_TRUE(Near(Solution(i, 0), x[i], tolerance)) << row.line << " x" << i;
    // The solution block's record must report n rows.
    EXPECT_EQ(fw::MatKanriAll[3].bGyou, n);
  }
  // Ensures enough rows were actually solved, not just skipped or found singular.
  EXPECT_GT(solved, 15);
}

}  // namespace

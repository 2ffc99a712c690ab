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
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/matrix/break_host.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

constexpr uint8_t kEqual = 0x01;

uint16_t Solution(unsigned row, unsigned part) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(3) + 56 * row + 14 * part);
}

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
  void SetUp() override {
    EvalTest::SetUp();
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(0) - emu::RamStart], 0, 10 * fw::MatrixBlockBytes);
    fw::MODE_Main = fw::ModeEquation;
    fw::IsSetupEqnComplexResult = 0;
    fw::IsSetup2D = 0;
  }

  // A polynomial's coefficients, highest power first; the fifth in slot 1.
  static void Polynomial(const std::vector<std::string>& coefficients) {
    for (unsigned k = 0; k < coefficients.size(); ++k) {
      const auto at = static_cast<uint16_t>(k == 4 ? 0xBB48 : fw::MatrixElementArea + 14 * k);
      PutNumber(at, ExactValue(coefficients[k]));
    }
    fw::MODE_sub = static_cast<uint8_t>(coefficients.size() + 1);
  }

  static uint8_t Execute() {
    const uint16_t sp = emu::Regs.SP;
    fw::ExecuteCalculation();
    EXPECT_EQ(emu::Regs.SP, sp);
    return emu::Regs.R[0];
  }
};

::testing::AssertionResult Equals(uint16_t address, const std::string& expected) {
  const BcdNumber actual = NumberAt(address);
  const BcdNumber want = ExactValue(expected);
  if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected";
}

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
  if (tolerance == 0) return Equals(address, expected);
  BcdNumber difference = NumberAt(address);
  const BcdNumber want = ExactValue(expected);
  emu::CallBcdSubAlt(difference.data(), want.data());
  const long double error = std::fabs(Approximate(DecimalFromNumber(difference)));
  if (difference[0] < 0xF0 && error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(NumberAt(address)) << " where " << expected << " within "
                                       << tolerance << " was expected";
}

TEST_F(EquationExecutiveTest, NamedPolynomials) {
  BreakHost host;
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
      {"x4-5x2+4", {"1", "0", "-5", "0", "4"}, false, 0, {{"2", "0"}, {"1", "0"}, {"-1", "0"}, {"-2", "0"}}, 0},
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
  };
  for (const NamedCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fw::IsSetupEqnComplexResult = c.complex ? 1 : 0;
    Polynomial(c.coefficients);
    const uint8_t status = Execute();
    EXPECT_EQ(status, c.status);
    if (status != 0 || c.status != 0) continue;
    EXPECT_EQ(fw::Siml_AnsType, c.ans_type);
    for (unsigned i = 0; i < c.roots.size(); ++i) {
      EXPECT_TRUE(Near(Solution(i, 0), c.roots[i].first, c.tolerance)) << "root " << i;
      EXPECT_TRUE(Near(Solution(i, 1), c.roots[i].second, c.tolerance)) << "root " << i;
    }
  }
}

}  // namespace

// A stored number written into the input line for editing and confirmed as it stands gives
// back the same fourteen bytes, under every display setup: the tokens go through the
// calculation entry the value editors confirm with.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// A display setup the line must not depend on.
struct DisplaySetup {
  const char* name;
  uint8_t disp;
  uint8_t fig;
  uint8_t power_form;  // Setup_dispEXPI 0: the times-ten key types "x10^("
  uint8_t grouping;
  uint8_t mixed_fractions;
};

constexpr DisplaySetup kSetups[] = {
    {"Norm 1", 0, 0, 0, 0, 0}, {"Norm 2", 4, 0, 1, 0, 0},        {"Fix 2", 8, 2, 0, 0, 0},
    {"Sci 3", 9, 3, 1, 0, 0},  {"Fix 0 grouped", 8, 0, 0, 1, 0}, {"mixed fractions", 0, 0, 0, 0, 1},
};

class StoredNumberInputTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::IsSetupDOT = 1;
  }

  static void Apply(const DisplaySetup& setup) {
    fw::SETUP_DISP = setup.disp;
    fw::SETUP_FIG = setup.fig;
    fw::Setup_dispEXPI = setup.power_form;
    fw::IsSetupSeparationDisp = setup.grouping;
    fw::bSetDispType = 3;
    fw::IsSetupFRACabc = setup.mixed_fractions;
  }

  static std::vector<uint8_t> Tokens(const BcdNumber& number) {
    std::array<char, 200> text{};
    const std::size_t length = fw::FormatStoredNumberForInput(number, text);
    return std::vector<uint8_t>(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
};

TEST_F(StoredNumberInputTest, EveryStoredFormComesBackWhole) {
  // Lines as the keys type them; what the entry makes of each is the stored number.
  struct Typed {
    std::vector<uint8_t> line;
    uint8_t form;  // the flag nibble the entry gives it
  };
  const Typed typed[] = {
      {{0xC0, '3'}, 0},                                                   // -3
      {{'1', 0xC8, '3'}, fw::BcdFractionForm},                            // 1/3
      {{'1', 0x2D, 0xC0, '5'}, 0},                                        // 1E-5
      {{0xC0, '1', '.', '2', '3', 0x2D, '4', '5'}, 0},                    // -1.23E45
      {{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2'}, 0},  // twelve digits
      {{'2', '2', 0xC8, '7'}, fw::BcdFractionForm},                       // 3 1/7
      {{'1', '2', '3', 0xC8, '4', '5'}, fw::BcdFractionForm},             // 2 11/15
      {{'1', 0xA9, '3'}, 0},                                              // 23 digits
      {{0x22, 0xA9, '7'}, 0},                                             // pi/7: 23 digits
      {{'2', 0xA9, '3', 0xA8, '1', 0x2D, 0xC0, '5', '0'}, 0},             // 23 digits, small
      {{'9', '.', '8', '7', '6', '5', '4', '3', '2', '1', 0x2D, '9', '9'}, 0},
      {{0xC0, '0', '.', '0', '0', '1', '2', '3', '4', '5'}, 0},
      {{'0'}, 0},
      {{'1', '.', '5', 0xDC}, fw::BcdCarriedMark},               // 1.5 degrees
      {{0x60, '1', 0xA9, '7', 0xD0, 0xDC}, fw::BcdCarriedMark},  // (1/7) degrees
  };
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsSetup2D = 0;
  for (const DisplaySetup& setup : kSetups) {
    Apply(setup);
    for (const Typed& t : typed) {
      const ScanOutcome stored = RunCalcEntry(t.line, "typed");
      ASSERT_EQ(stored.status, 0);
      BcdNumber number{};
      std::copy_n(stored.record.begin(), fw::BcdBytes, number.begin());
      ASSERT_EQ(fw::BcdFlagNibble(number[0]), t.form) << BcdText(number);
      const std::vector<uint8_t> tokens = Tokens(number);
      const std::string context = BcdText(number) + " under " + setup.name;
      ASSERT_FALSE(tokens.empty()) << context;
      const ScanOutcome outcome = RunCalcEntry(tokens, context);
      ASSERT_EQ(outcome.status, 0) << context;
      BcdNumber back{};
      std::copy_n(outcome.record.begin(), fw::BcdBytes, back.begin());
      EXPECT_TRUE(SameNumber(back, number)) << context;
    }
  }
}

TEST_F(StoredNumberInputTest, TheLineReadsAsTheNumberIsTyped) {
  // Negative with the sign token, the exponent as the literal's mark, a whole number written
  // out to its last digit, an exact fraction as a fraction; the setup leaves them alike.
  struct Case {
    BcdNumber number;
    std::vector<uint8_t> tokens;
  };
  const Case cases[] = {
      {Num("-3"), {0xC0, '3'}},
      {Num("1e-5"), {'1', 0x2D, 0xC0, '5'}},
      {Num("-1.23e45"), {0xC0, '1', '.', '2', '3', 0x2D, '4', '5'}},
      {Num("123456789012"), {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', '1', '2'}},
      {Num("1e10"), {'1', 0x2D, '1', '0'}},
      {Num("0.0125"), {'0', '.', '0', '1', '2', '5'}},
      {Num("0"), {'0'}},
      {Fraction("-1 2/3"), {0xC0, '5', 0xC8, '3'}},
  };
  for (const DisplaySetup& setup : kSetups) {
    Apply(setup);
    for (const Case& c : cases)
      EXPECT_EQ(Tokens(c.number), c.tokens) << BcdText(c.number) << " " << setup.name;
  }
  EXPECT_TRUE(Tokens(Hex("F3 00 00 00 00 00 00 00 00 00 00 00 00 00")).empty()) << "a special value";
  EXPECT_TRUE(Tokens(Hex("82 00 00 00 00 00 00 00 00 00 00 00 00 00")).empty()) << "a root form";
}

TEST_F(StoredNumberInputTest, TheInputLineTakesTheTokensInPlaceOfWhatItHeld) {
  std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0x31);
  EXPECT_EQ(fw::LoadNumberIntoInputLine(Num("-2.5")), 4u);
  const std::vector<uint8_t> line(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + emu::INPUTBUFTOP.Size());
  std::vector<uint8_t> expected(emu::INPUTBUFTOP.Size(), 0);
  expected[0] = 0xC0;
  expected[1] = '2';
  expected[2] = '.';
  expected[3] = '5';
  EXPECT_EQ(line, expected);
}

}  // namespace

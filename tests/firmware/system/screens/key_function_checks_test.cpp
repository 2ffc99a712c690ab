// When the key functions are refused, and which conversions the result-format list offers
// for the result on record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_visibility.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::Fraction;
using dorvelle::test::MachineTest;
using dorvelle::test::Num;

// Each case sets the mode, screen and input states, the sheet byte at 0xC5C4 and the tool in
// APPWORK[0], then asks about arguments 0 and 1 separately. Typing in base-N blocks only 0, a
// pending outcome bit blocks only 1, and tool 3 blocks both where tool 10 blocks neither.
TEST_F(MachineTest, KeyFunctionsAreRefusedWhereTheScreenCannotTakeThem) {
  struct Case {
    const char* what;
    uint8_t mode, sub, state_disp, input, input_sub, sheet_fill, tool;
    bool blocked_plain, blocked_format;
  };
  const Case cases[] = {
      {"a result shown", 0xC1, 0, fw::DispCalculation, fw::InputResultShown, fw::InputSubNone, 0, 0, false,
       false},
      {"typing", 0xC1, 0, fw::DispCalculation, fw::InputTyping, fw::InputSubNone, 0, 0, true, true},
      {"typing in base-N", 0x02, 1, fw::DispCalculation, fw::InputTyping, fw::InputSubNone, 0, 0, true,
       false},
      {"pending value", 0xC1, 0, fw::DispCalculation, fw::InputResultShown, fw::InputSubOutcomeBit, 0, 0,
       false, true},
      {"equation, polynomial line", 0x45, 8, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 0, 0,
       true, true},
      {"equation, other", 0x45, 2, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 0, 0, false,
       false},
      {"table definition", 0x88, 0, fw::DispForm, fw::InputCleared, fw::InputSubNone, 0, 0, true, true},
      {"table list", 0x88, 0, fw::DispList, fw::InputCleared, fw::InputSubNone, 0, 0, false, false},
      {"sheet filling", 0x0D, 0, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 2, 0, true, true},
      {"sheet", 0x0D, 0, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 0, 0, false, false},
      {"distribution value view", 0x0C, 0, fw::DispValueView, fw::InputCleared, fw::InputSubNone, 0, 0, true,
       true},
      {"Reri Zaz tool 10", 0x4F, 0, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 0, 10, false,
       false},
      {"Reri Zaz tool 3", 0x4F, 0, fw::DispCalculation, fw::InputCleared, fw::InputSubNone, 0, 3, true, true},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::StateDisp = c.state_disp;
    fw::StateInput = c.input;
    fw::StateInputSub = c.input_sub;
    emu::RamU8{0xC5C4} = c.sheet_fill;
    emu::APPWORK[0] = c.tool;
    // Held at 1 in every row, so it plays no part in the differences between cases.
    fw::IsSetupSS_ShowCellNumber = 1;
    EXPECT_EQ(fw::IsKeyFunctionBlocked(0), c.blocked_plain) << c.what;
    EXPECT_EQ(fw::IsKeyFunctionBlocked(1), c.blocked_format) << c.what;
  }
}

// SetResult writes the real part and then the imaginary part back to back into KEKKADATA. Offered
// reads IsItemShown for the six conditions in list order into a string such as "100011".
class ResultItemsTest : public MachineTest {
 protected:
  static void SetResult(const fw::BcdNumber& real, const fw::BcdNumber& imaginary) {
    std::memcpy(emu::KEKKADATA.Data(), real.data(), fw::BcdBytes);
    std::memcpy(emu::KEKKADATA.Data() + fw::BcdBytes, imaginary.data(), fw::BcdBytes);
  }
  // The result-format list's items in order, as shown (1) or hidden (0).
  static std::string Offered() {
    std::string shown;
    for (uint8_t condition : {0x20, 0x22, 0x23, 0x24, 0x26, 0x28})
      shown += fw::IsItemShown(condition) ? '1' : '0';
    return shown;
  }
};

TEST_F(ResultItemsTest, TheConversionsFollowTheResult) {
  struct Case {
    const char* what;
    uint8_t mode;
    fw::BcdNumber real, imaginary;
    // 0x20 factors, 0x22/0x23 complex forms, 0x24 fraction, 0x26 and 0x28 real forms; '?'
    // where the answer rests on the recognition of decimals as fractions
    const char* offered;
  };
  // The whole number 12 shows the factors and both real forms; 1 drops the factors. 2/3 adds the
  // fraction item. A real fraction in 0xC4 still shows both complex forms.
  const Case cases[] = {
      {"a whole number", 0xC1, Num("12"), Num("0"), "100011"},
      {"one", 0xC1, Num("1"), Num("0"), "000011"},
      {"two thirds", 0xC1, Fraction("2/3"), Num("0"), "000111"},
      {"minus two thirds", 0xC1, Fraction("-2/3"), Num("0"), "00011?"},
      {"a decimal", 0xC1, Num("3.14159265358979"), Num("0"), "00?011"},
      {"a complex result", 0xC4, Num("1"), Num("2"), "01100?"},
      {"a real fraction in 0xC4", 0xC4, Fraction("3/2"), Num("0"), "011101"},
  };
  // Complex results shown as a+bi: the stored form, so no polar conversion comes first.
  fw::IsSetupComplexDisp = 1;
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    SetResult(c.real, c.imaginary);
    const std::string offered = Offered();
    // Each offered string must hold at least six characters; '?' positions are skipped, not
    // compared.
    for (std::size_t i = 0; i < offered.size(); ++i) {
      if (c.offered[i] != '?') { EXPECT_EQ(offered[i], c.offered[i]) << c.what << ", item " << i; }
    }
  }
  // No ENG lock may be on for the factors; the items are always shown with it off.
  fw::MODE_Main = fw::ModeCalculation;
  // The same 12 that showed its factors in the table must hide them once ENG display and
  // bSetDispType are set.
  SetResult(Num("12"), Num("0"));
  fw::IsSetupENGDisp = 1;
  fw::bSetDispType = 1;
  EXPECT_EQ(Offered()[0], '0');
}

TEST_F(ResultItemsTest, TheMatrixEquationAsksItsValues) {
  fw::MODE_Main = fw::ModeInequality;
  fw::MODE_sub = 2;
  fw::StateDisp = fw::DispCalculation;
  // The bytes at +32 and +33 and the 14-byte values from +46 are the parts of the record the
  // checks use.
  const uint16_t record = 0xBEA8;
  emu::RamU8{static_cast<uint16_t>(record + 32)} = 0;
  emu::RamU8{static_cast<uint16_t>(record + 33)} = 2;
  const fw::BcdNumber values[] = {Num("4"), Fraction("1/4")};
  for (int i = 0; i < 2; ++i)
    std::memcpy(emu::EmuHostAddress(static_cast<uint16_t>(record + 46 + 14 * i)), values[i].data(), 14);
  // With two values true but with one (the 4 alone) false, so the 1/4 in second place is what
  // makes it true.
  EXPECT_TRUE(fw::AnyMode4BValueFlag20());
  EXPECT_TRUE(fw::IsItemShown(0x24));
  EXPECT_FALSE(fw::IsItemShown(0x26)) << "in the entry state";
  emu::RamU8{static_cast<uint16_t>(record + 33)} = 1;
  EXPECT_FALSE(fw::AnyMode4BValueFlag20());
  emu::RamU8{static_cast<uint16_t>(record + 33)} = 2;
  emu::RamU8{static_cast<uint16_t>(record + 32)} = 1;
  EXPECT_FALSE(fw::AnyMode4BValueFlag20()) << "kinds 1 and 2 are not asked";
  emu::RamU8{static_cast<uint16_t>(record + 32)} = 0;
  emu::RamU8{static_cast<uint16_t>(record + 33)} = 255;
  // The 5 replaces the 1/4 at +46 + 14, so only bytes read past that point could turn the answer
  // true.
  std::memcpy(emu::EmuHostAddress(static_cast<uint16_t>(record + 60)), Num("5").data(), 14);
  EXPECT_FALSE(fw::AnyMode4BValueFlag20()) << "a count past the work area stops at its end";
}

}  // namespace

// The ratio calculation on its own: both variants, the order of the two operations at the
// edges of the exponent range, errors, and what it leaves in RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/ratio_calculation.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

constexpr uint16_t kResetArea = 0xBEC8;

class RatioCalculationTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeRatio;
    fw::StateDisp = fw::DispRatioEditor;
    fw::IsSetup2D = 1;
    fw::Sikisyori1 = 0;
  }
  uint8_t Run(uint8_t variant, const char* v1, const char* v2, const char* v3) {
    fw::MODE_sub = variant;
    PutNumber(0xBA68, ExactValue(v1));
    PutNumber(0xBA76, ExactValue(v2));
    PutNumber(0xBA84, ExactValue(v3));
    std::memset(&emu::EmuRam[kResetArea - emu::RamStart], 0x55, 280);
    fw::ExecuteTwoTemplateCalc();
    return emu::Regs.R[0];
  }
  fw::BcdNumber X() const {
    fw::BcdNumber x;
    std::memcpy(x.data(), emu::KEKKADATA.Data(), fw::BcdBytes);
    return x;
  }
  // The mode's history lies at the start of the area (and tidies the rest of its 400 bytes
  // itself): the one entry just appended, then zeros up to `bytes`.
  bool AreaZeroed(unsigned bytes) const {
    const uint8_t* area = &emu::EmuRam[kResetArea - emu::RamStart];
    if (fw::HistoryBuffer().data() != area) return false;
    const uint8_t shown = fw::StateDisp;
    fw::StateDisp = fw::DispCalculation;
    const bool one_entry = fw::CurrentEntryIndex() == 1;
    fw::StateDisp = shown;
    if (!one_entry) return false;
    for (unsigned i = 2 * fw::BcdBytes + 8; i < bytes; ++i)
      if (area[i] != 0) return false;
    return true;
  }
};

TEST_F(RatioCalculationTest, MissingPlaces) {
  struct Case {
    uint8_t variant;
    const char *v1, *v2, *v3, *x;
  };
  // X = A·D/B (variant 1) or B·C/A (variant 2), the expected values by hand.
  const Case cases[] = {
      {2, "2", "3", "4", "6"},
      {1, "2", "3", "9", "6"},
      {2, "3", "7", "1", "2 1/3"},
      {1, "1/2", "1/3", "1/5", "3/10"},
      {2, "1e60", "1e60", "1e60", "1e60"},      // 60, 60: divided first
      {2, "1e-50", "1e-50", "1e-50", "1e-50"},  // -50, -50: divided first
      {2, "1e10", "1e50", "1e50", "1e90"},      // 50, 50: divided first
      {2, "1", "1e49", "1e50", "1e99"},         // 49, 50: multiplied first
  };
  for (const Case& c : cases) {
    SetUp();
    fw::StateInput = fw::InputResultShown;
    emu::INPUTBUFTOP.Data()[0] = 0x31;
    ASSERT_EQ(Run(c.variant, c.v1, c.v2, c.v3), 0) << c.x;
    EXPECT_TRUE(SameNumber(X(), ExactValue(c.x))) << c.x;
    fw::BcdNumber imaginary;
    std::memcpy(imaginary.data(), emu::KEKKADATA.Data() + fw::BcdBytes, fw::BcdBytes);
    EXPECT_EQ(imaginary, fw::BcdNumber{}) << c.x;
    EXPECT_TRUE(AreaZeroed(270)) << c.x;
    EXPECT_EQ(fw::StateInput, fw::InputCleared) << c.x;
    EXPECT_EQ(emu::INPUTBUFTOP.Data()[0], 0) << c.x;
    EXPECT_TRUE(SameNumber(NumberAt(0xBA68), ExactValue(c.v1))) << "inputs unchanged";
    EXPECT_TRUE(SameNumber(NumberAt(0xBA76), ExactValue(c.v2)));
    EXPECT_TRUE(SameNumber(NumberAt(0xBA84), ExactValue(c.v3)));
  }
}

TEST_F(RatioCalculationTest, DecimalsWithinTheEnginesPrecision) {
  // 1.234 : 5.678 = X : 9.1011, X = 1.234 * 9.1011 / 5.678 (Python fractions, 30 digits).
  ASSERT_EQ(Run(1, "1.234", "5.678", "9.1011"), 0);
  const char* expected = "1.977942479746389573793589292";
  EXPECT_LE(AbsoluteError(X(), expected), 3e-22L * 1.978L);
}

TEST_F(RatioCalculationTest, ErrorsStoreNothing) {
  struct Case {
    uint8_t variant;
    const char *v1, *v2, *v3;
  };
  const Case cases[] = {
      {1, "0", "3", "9"},           // a zero factor
      {2, "2", "3", "0"},           // a zero factor
      {1, "2", "0", "9"},           // a zero divisor
      {2, "0", "3", "4"},           // a zero divisor
      {2, "1e20", "1e60", "1e40"},  // 60, 40: multiplied first, out of range
      {1, "1e-60", "1e60", "1e-50"},
  };
  for (const Case& c : cases) {
    SetUp();
    std::memset(emu::KEKKADATA.Data(), 0x77, 28);
    fw::StateInput = fw::InputResultShown;
    EXPECT_EQ(Run(c.variant, c.v1, c.v2, c.v3), 3) << c.v1 << " " << c.v2 << " " << c.v3;
    EXPECT_EQ(emu::KEKKADATA.Data()[0], 0x77);
    EXPECT_EQ(fw::StateInput, fw::InputResultShown);
    EXPECT_EQ(emu::EmuRam[kResetArea - emu::RamStart], 0x55);
    EXPECT_TRUE(SameNumber(NumberAt(0xBA68), ExactValue(c.v1)));
  }
}

}  // namespace

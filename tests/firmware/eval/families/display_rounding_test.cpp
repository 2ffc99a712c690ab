// What the rounding routines promise beyond the values of the oracle table: the neighbour
// value that survives, and the error value left as it is.
#include <gtest/gtest.h>

#include "firmware/eval/values/display_rounding.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/register_file.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

class DisplayRoundingTest : public EvalTest {
 protected:
  // Each test starts from SETUP_DISP 8 and SETUP_FIG 2, the format under which 1.23456 rounds to
  // 1.23.
  void SetUp() override {
    EvalTest::SetUp();
    fw::SETUP_DISP = 8;
    fw::SETUP_FIG = 2;
  }
};

TEST_F(DisplayRoundingTest, TheNeighbourSurvivesWholeInEveryMode) {
  for (const uint8_t mode : {0xC1, 0xC4}) {
    fw::MODE_Main = mode;
    PutSlot(0, Num("1.23456"));
    PutSlotPair(1, PairValue("-7.25,3.5"));
    // SP is saved so the check below proves the routine leaves the emulated stack as it found it.
    const uint16_t sp = emu::Regs.SP;
    // ER0 carries the address of the slot to round; the pair in slot 1 lies next to it and must
    // come back unchanged.
    emu::Regs.SetER(0, SlotAddress(0));
    fw::RoundToDisplayFormatKeepNext();
    EXPECT_EQ(emu::Regs.R[0], 0);
    EXPECT_EQ(emu::Regs.SP, sp);
    EXPECT_TRUE(SameNumber(Slot(0), Num("1.23")));
    const CalcPair neighbour = SlotPair(1);
    EXPECT_TRUE(SameNumber(neighbour.real, Num("-7.25")));
    EXPECT_TRUE(SameNumber(neighbour.imaginary, Num("3.5")));
  }
}

TEST_F(DisplayRoundingTest, AnErrorValueIsRefusedUntouched) {
  const fw::BcdNumber error = Num("special:F3");
  PutSlot(0, error);
  emu::Regs.SetER(0, SlotAddress(0));
  emu::Regs.SetER(12, SlotAddress(0));
  fw::RoundToDisplayFormat();
  // R0 returns 3 for this error value and the slot keeps its bytes.
  EXPECT_EQ(emu::Regs.R[0], 3);
  EXPECT_TRUE(SameNumber(Slot(0), error));
}

TEST_F(DisplayRoundingTest, AnErrorInTheImaginaryPartLeavesTheRealPartUnrounded) {
  fw::MODE_Main = fw::ModeComplex;
  PutSlotPair(0, {Num("1.23456"), Num("special:F3")});
  emu::Regs.SetER(0, SlotAddress(0));
  emu::Regs.SetER(12, SlotAddress(0));
  fw::RoundComplexToDisplayFormat();
  EXPECT_EQ(emu::Regs.R[0], 3);
  // The real part is compared with its unrounded input: once the imaginary part is refused,
  // nothing is written back.
  EXPECT_TRUE(SameNumber(Slot(0), Num("1.23456")));
}

}  // namespace

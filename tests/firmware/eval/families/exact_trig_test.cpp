// The exact trigonometric handlers called as the cubic-root steps call them: the angle
// unit comes in R2 and wins over the setting.
#include <gtest/gtest.h>

#include "firmware/eval/values/exact_trig.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/register_file.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

class ExactTrigTest : public EvalTest {};

TEST_F(ExactTrigTest, TheAngleUnitInR2WinsOverTheSetting) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsSetup2D = 0;
  struct Case {
    void (*handler)();
    uint8_t unit;  // R2
    const char* argument;
    const char* result;
  };
  const Case cases[] = {
      {fw::EvalSin, 5, "0.52359877559829887307711", "0.5"},                      // pi/6 radians
      {fw::EvalCos, 6, "50", "0.70710678118654752440084"},                       // 50 grads
      {fw::EvalTan, 5, "1.0471975511965977461542", "1.7320508075688772935274"},  // pi/3 radians
      {fw::EvalSin, 0, "30", "0.5"},                                             // 0: the setting (degrees)
  };
  for (const Case& c : cases) {
    fw::SETUP_ANGLE = 4;
    PutSlot(0, Num(c.argument));
    emu::Regs.SetER(0, SlotAddress(0));
    emu::Regs.SetER(12, SlotAddress(0));
    emu::Regs.R[2] = c.unit;
    const uint16_t sp = emu::Regs.SP;
    c.handler();
    EXPECT_EQ(emu::Regs.R[0], 0) << c.argument;
    EXPECT_EQ(emu::Regs.SP, sp) << c.argument;
    EXPECT_TRUE(SameNumber(Slot(0), Num(c.result))) << c.argument;
  }
}

}  // namespace

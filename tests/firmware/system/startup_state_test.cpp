// The start-up reset of the system state, the check of the stored settings and the
// contrast screen.
#include "firmware/system/calc/startup_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::MachineTest;

// An area of size 0 also counts as all zero.
bool AllZero(const emu::RamArea& area) {
  return std::all_of(area.Data(), area.Data() + area.Size(), [](uint8_t b) { return b == 0; });
}

class StartupStateTest : public MachineTest {};

// ValidateSettings keeps a stored contrast from 9 to 27 and puts anything else back to 18. Only
// when it does so is Contrast_for_QR also set to 18; otherwise it keeps 22. Whatever the contrast,
// SETupAPO 2, IsSetupENGDisp and SETUP_Language 3 come back as 0, and IsSetupDOT comes back as 1.
TEST_F(StartupStateTest, ContrastOutsideItsRangeComesBack) {
  struct Case {
    uint8_t stored, expected;
  };
  // 8 and 28 lie just outside 9 to 27 and come back as 18, while 9 and 27 are kept.
  const Case cases[] = {{8, 18}, {9, 9}, {27, 27}, {28, 18}, {0, 18}, {255, 18}};
  for (const Case& c : cases) {
    fw::Contrast = c.stored;
    fw::Contrast_for_QR = 22;
    fw::SETupAPO = 2;
    fw::IsSetupENGDisp = 1;
    fw::IsSetupDOT = 0;
    fw::SETUP_Language = 3;
    fw::ValidateSettings();
    EXPECT_EQ(fw::Contrast, c.expected) << int{c.stored};
    EXPECT_EQ(fw::Contrast_for_QR, c.expected == c.stored ? 22 : 18) << int{c.stored};
    EXPECT_EQ(fw::SETupAPO, 0);
    EXPECT_EQ(fw::IsSetupENGDisp, 0);
    EXPECT_EQ(fw::IsSetupDOT, 1);
    EXPECT_EQ(fw::SETUP_Language, 0);
  }
  // SETupAPO 1 survives the check, unlike the 2 used in the loop.
  fw::SETupAPO = 1;
  fw::ValidateSettings();
  EXPECT_EQ(fw::SETupAPO, 1);
}

// StateMain 0, 1 and 2 survive InitSystemState, while 3 and 0x80 go to 0; NowKeyCode ends at
// 0xFC26 in every case.
TEST_F(StartupStateTest, RestartKeepsOnlyTheMenuSteps) {
  struct Case {
    uint8_t state_main, expected;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{0x80, 0}}) {
    fw::StateMain = c.state_main;
    fw::InitSystemState();
    EXPECT_EQ(fw::StateMain, c.expected) << int{c.state_main};
    EXPECT_EQ(fw::NowKeyCode, 0xFC26);
  }
}

// For each mode, InitSystemState zeroes TBL_FX_KEEP, TBL_GX_KEEP, INPUTBUFTOP and CALCBUFTOP and
// resets the input, verify and row variables. MULTIREPBUFTOP is cleared for 0xC1, 0xC4 and 0x02
// but kept for 0x45, while OBCD_RE and MODE_Main stay as set.
TEST_F(StartupStateTest, WhatARestartClears) {
  struct Case {
    uint8_t mode;
    bool history_cleared;
  };
  for (const Case& c : {Case{0xC1, true}, Case{0xC4, true}, Case{0x02, true}, Case{0x45, false}}) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    emu::TBL_FX_KEEP[0] = 0x31;
    emu::TBL_GX_KEEP[5] = 0x32;
    emu::INPUTBUFTOP[0] = 0x33;
    emu::CALCBUFTOP[0] = 0x34;
    emu::MULTIREPBUFTOP[10] = 0x35;
    emu::OBCD_RE[0] = 0x12;  // Ans survives
    fw::KEY_MODIFY = 0x81;
    fw::StateInput = fw::InputResultShown;
    fw::Sikisyori1 = 1;
    fw::IsVerify = 1;
    fw::bCurGyou = 4;
    fw::InitSystemState();
    EXPECT_TRUE(AllZero(emu::TBL_FX_KEEP));
    EXPECT_TRUE(AllZero(emu::TBL_GX_KEEP));
    EXPECT_TRUE(AllZero(emu::INPUTBUFTOP));
    EXPECT_TRUE(AllZero(emu::CALCBUFTOP));
    EXPECT_EQ(AllZero(emu::MULTIREPBUFTOP), c.history_cleared) << std::hex << int{c.mode};
    EXPECT_EQ(emu::OBCD_RE[0], 0x12);
    EXPECT_EQ(fw::KEY_MODIFY, 0x80);
    EXPECT_EQ(fw::StateInput, fw::InputCleared);
    EXPECT_EQ(fw::Sikisyori1, 0);
    EXPECT_EQ(fw::IsVerify, 0);
    EXPECT_EQ(fw::bCurGyou, 1);
    EXPECT_EQ(fw::StateDisp, fw::DispCalculation);
    EXPECT_EQ(fw::MODE_Main, c.mode);
  }
  // With Mode_OnCHK set, InitSystemState leaves MODE_Main at ModeEquation and Mode_OnCHK at 0.
  fw::Mode_OnCHK = 0x45;
  fw::InitSystemState();
  EXPECT_EQ(fw::MODE_Main, fw::ModeEquation);
  EXPECT_EQ(fw::Mode_OnCHK, 0);
}

// The contrast screen runs on the machine: each arrow key moves Contrast by one and it
// stops at 27 and 9.
void ContrastForever() {
  // Used as the firmware main, so RunContrastScreen is entered again whenever it returns and key
  // presses keep reaching it.
  for (;;) fw::RunContrastScreen();
}

// From 25, one right press gives 26 and three more stop at 27. Twenty left presses from 26 stop at
// 9, and one right press from there gives 10. The presses of a step are sent back to back, and
// only the Contrast after WaitUntilIdle is checked.
TEST(ContrastScreenTest, StopsAtBothEnds) {
  MachineHarness machine;
  fw::Contrast = 25;
  machine.UseFirmwareMain(ContrastForever);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  struct Step {
    const char* key;
    int presses;
    uint32_t contrast;
  };
  const Step steps[] = {{"→", 1, 26}, {"→", 3, 27}, {"←", 1, 26}, {"←", 20, 9}, {"→", 1, 10}};
  for (const Step& s : steps) {
    for (int i = 0; i < s.presses; ++i) machine.Press(s.key);
    ASSERT_TRUE(machine.WaitUntilIdle());
    EXPECT_EQ(machine.Variable("Contrast"), s.contrast) << s.key;
  }
}

}  // namespace

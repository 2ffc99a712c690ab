// The firmware's main routine on the running machine, up to its first key waits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_main.h"
#include "runtime/link_state.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// A RAM image whose signature holds, as a saved memory file would leave it.
void SignedRam() {
  emu::RamReset();
  fw::StateMain = 0;
}

TEST(FirmwareStartTest, RamWithoutSignatureIsResetAndTheModeLoopWaitsForKeys) {
  MachineHarness machine;
  emu::EmuRam[0x300] = 0x99;  // a variable of some earlier run
  for (int i = 0; i < 15; ++i) emu::RAM_CHECK_ADR[i] = static_cast<uint8_t>(15 - i);
  emu::RAM_CHECK_ADR[14] = 0;  // 15, 14, ..., 2, 0
  fw::IsTestMode = 1;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle()) << machine.ScreenArt();
  EXPECT_TRUE(emu::RamSignatureHolds());
  EXPECT_EQ(emu::EmuRam[0x300], 0);
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
  EXPECT_EQ(machine.Variable("Contrast"), 18u);
  // The mode menu's key wait holds IsWriteVRAM at 0 while it waits, so the reset's value of
  // it is checked where RamReset runs alone (firmware_main_test).
  EXPECT_EQ(machine.Variable("IsTestMode"), 0u);
  EXPECT_EQ(std::string(emu::ModelTag.begin(), emu::ModelTag.end()), "DRV035");
  EXPECT_EQ(std::string(emu::EditionTag.begin(), emu::EditionTag.end()), "F1");

  // Each pass of the mode loop waits for a key.
  const int waits = machine.KeyWaits();
  machine.Press(11);
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press(12);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.KeyWaits(), waits + 2);
}

TEST(FirmwareStartTest, RamWithItsSignatureIsKept) {
  MachineHarness machine;
  SignedRam();
  fw::Contrast = 9;
  fw::MODE_Main = fw::ModeComplex;
  emu::EmuRam[0xA00] = 0x99;  // the statistics data survive a restart
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::EmuRam[0xA00], 0x99);
  EXPECT_EQ(machine.Variable("Contrast"), 9u);
  EXPECT_EQ(machine.Variable("StateMain"), 0u);
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeComplex);
}

TEST(FirmwareStartTest, IconNumberAndMenuPageFollowTheModeTable) {
  struct Case {
    uint8_t mode;
    uint8_t icon_no;
    uint8_t page;
  };
  const Case cases[] = {
      {0x4F, 10, 2}, {0x88, 5, 1}, {0x07, 8, 2},   {0x4A, 9, 2},
      {0xC1, 0, 0},  {0x0D, 3, 1}, {0x06, 77, 24},  // not in the table: the stale row stays, 77 / 3 - 1
  };
  MachineHarness machine;
  for (const Case& c : cases) {
    SignedRam();
    fw::MODE_Main = c.mode;
    fw::IconNo = 77;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle()) << std::hex << int{c.mode};
    EXPECT_EQ(machine.Variable("IconNo"), c.icon_no) << std::hex << int{c.mode};
    EXPECT_EQ(machine.Variable("IconMenuPage"), c.page) << std::hex << int{c.mode};
    machine.Stop();
  }
}

TEST(FirmwareStartTest, SpreadsheetClearsItsCellsOnlyOnTheFirstRunAfterStart) {
  MachineHarness machine;
  SignedRam();
  fw::MODE_Main = fw::ModeSpreadsheet;
  const emu::RamU8 start_byte{0xC5C6};
  std::memset(&emu::EmuRam[0xC3FC - 0x9000], 0x55, 470);
  std::memset(emu::APPWORK.Data(), 0x66, 2381);
  fw::bCurGyou = 7;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(start_byte, 1);
  EXPECT_EQ(emu::EmuRam[0xC3FC - 0x9000], 0);
  EXPECT_EQ(emu::EmuRam[0xC3FC + 469 - 0x9000], 0);
  EXPECT_EQ(emu::APPWORK[0], 0);
  EXPECT_EQ(emu::APPWORK[2379], 0);
  EXPECT_EQ(emu::APPWORK[2380], 0x66) << "only the value area";
  EXPECT_EQ(machine.Variable("bCurGyou"), 1u);

  // Later runs of the spreadsheet keep what its cells hold.
  emu::EmuRam[0xC3FC - 0x9000] = 0x77;
  machine.Press(11);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::EmuRam[0xC3FC - 0x9000], 0x77);
}

TEST(FirmwareStartTest, ModeCasesPrepareTheirScreens) {
  MachineHarness machine;

  SignedRam();
  fw::MODE_Main = fw::ModeGraph;
  emu::TBL_FX_KEEP[0] = 0x31;
  emu::RamU16{0xBB02} = 1;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::RamU16{0xBB02}, 0) << "f(x) does not survive a restart";
  EXPECT_EQ(emu::RamU16{0xBB04}, 0);
  machine.Stop();

  SignedRam();
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::TableCalculating = 1;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("StateDispSub"), 0x05u);
  EXPECT_EQ(machine.Variable("TableCalculating"), 0u);
  machine.Stop();

  SignedRam();
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 0;
  fw::AppDataHojiState = 1;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  // The statistics option list comes first; its first item opens the one-variable list.
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("MODE_sub"), 1u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("AppDataHojiState"), 0u);
  machine.Stop();

  SignedRam();
  fw::MODE_Main = fw::ModeRatio;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("StateMain"), 3u) << "the ratio application chooses its variant first";
}

TEST(FirmwareStartTest, StopAtAKeyWaitEndsTheFirmwareWithTheFlagDown) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::WaitFlag(), 1);
  machine.Stop();
  EXPECT_EQ(emu::WaitFlag(), 0);
  EXPECT_EQ(emu::StoppedFlag(), 1);
}

}  // namespace

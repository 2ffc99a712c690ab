// The calculation survives a stop: its memory saved into the user folder and loaded into a
// cleared RAM brings back the mode, the settings and Ans without the mode menu, with an
// empty line and no stored functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data_areas.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "front/storage/user_memory_store.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"
#include "tests/support/temporary_user_folders.h"

namespace {

class CalculationPersistenceTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  // The stopped machine's memory saved, the RAM wiped and the file loaded back into it, and
  // the machine started again on what came back.
  static void RestartFromTheMemoryFile(dorvelle::test::MachineHarness& machine) {
    SaveUserMemory();
    std::fill(emu::EmuRam.begin(), emu::EmuRam.end(), 0);
    ASSERT_TRUE(LoadUserMemory());
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
  }
};

TEST_F(CalculationPersistenceTest, AStoppedCalculationStartsAgainWhereItWas) {
  dorvelle::test::MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
  machine.Stop();

  // What the settings menu and a calculation leave: radians, Fix 3, an answer, a line and
  // the stored functions.
  fw::SETUP_ANGLE = 5;
  fw::SETUP_DISP = 8;
  fw::SETUP_FIG = 3;
  const fw::BcdNumber answer = dorvelle::test::Num("12");
  std::memcpy(emu::OBCD_RE.Data(), answer.data(), answer.size());
  emu::INPUTBUFTOP[0] = 0x31;
  emu::TBL_FX_KEEP[0] = 0x47;
  emu::TBL_GX_KEEP[0] = 0x47;
  RestartFromTheMemoryFile(machine);
  EXPECT_EQ(machine.Variable("StateMain"), 0u) << "no mode menu";
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
  EXPECT_EQ(machine.Variable("SETUP_ANGLE"), 5u);
  EXPECT_EQ(machine.Variable("SETUP_DISP"), 8u);
  EXPECT_EQ(machine.Variable("SETUP_FIG"), 3u);
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::NumberAt(emu::OBCD_RE.Address()), answer));
  EXPECT_EQ(emu::INPUTBUFTOP[0], 0);
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0);
  EXPECT_EQ(emu::TBL_GX_KEEP[0], 0);
}

TEST_F(CalculationPersistenceTest, SettingsChosenOnTheMenusAndTheAnswerComeBackAfterAStop) {
  dorvelle::test::MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  // Radians, then Fix 3, then sin 1 in them.
  dorvelle::test::TypeKeys(machine, "SETTINGS OK ↓ OK ↓ OK AC SETTINGS OK ↓ ↓ OK OK ↓ ↓ ↓ OK AC sin 1 ) =");
  ASSERT_EQ(machine.ReportText(), "0.841");
  machine.Stop();
  RestartFromTheMemoryFile(machine);
  EXPECT_EQ(machine.Variable("StateMain"), 0u) << "no mode menu";
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
  EXPECT_TRUE(machine.InputLine().empty());
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0);
  EXPECT_EQ(emu::TBL_GX_KEEP[0], 0);
  const std::string sin1 = "8.41470984807896506652502321630e-1";  // mpmath, 30 digits
  EXPECT_TRUE(dorvelle::test::SameLeadingDigits(machine.Ans().real, sin1, 19));
  dorvelle::test::TypeKeys(machine, "sin 1 ) =");
  EXPECT_EQ(machine.ReportText(), "0.841");
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
}

// What a restart keeps of the applications, by keys: the variables and every application's
// stored data come back; the functions, the spreadsheet and the line are cleared at every
// start.
TEST_F(CalculationPersistenceTest,
       ARestartKeepsTheVariablesAndTheApplicationsDataButNotTheFunctionsOrTheSheet) {
  dorvelle::test::MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  dorvelle::test::TypeKeys(machine, "7 EXE VARIABLE OK OK");             // A = 7
  dorvelle::test::TypeKeys(machine, "FUNCTION ↓ ↓ OK x + 1 EXE");        // f(x) = x + 1
  dorvelle::test::TypeKeys(machine, "HOME → OK OK 5 OK");                // statistics: x1 = 5
  dorvelle::test::TypeKeys(machine, "HOME → OK ↓ ↓ ↓ OK SHIFT - 1 OK");  // normal cumulative: Inf = -1
  dorvelle::test::TypeKeys(machine, "HOME → OK 5 OK");                   // the spreadsheet: A1 = 5
  ASSERT_NE(emu::TBL_FX_KEEP[0], 0);
  ASSERT_NE(fw::GetCellValue(1, 1), nullptr);
  machine.Stop();
  // The graph's view window and the vectors, as their screens would have left them.
  const fw::BcdNumber xmin = dorvelle::test::Num("-7");
  const fw::BcdNumber element = dorvelle::test::Num("3");
  std::memcpy(fw::GraphRecordNumberArea(fw::GraphRecordNumber::Xmin).Data(), xmin.data(), xmin.size());
  std::memcpy(fw::APPDATA_VECT.Data(), element.data(), element.size());
  RestartFromTheMemoryFile(machine);
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeSpreadsheet) << "back in the spreadsheet";
  EXPECT_TRUE(dorvelle::test::SameNumber(
      dorvelle::test::NumberAt(fw::GraphRecordNumberArea(fw::GraphRecordNumber::Xmin).Address()), xmin));
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::NumberAt(fw::APPDATA_VECT.Address()), element));
  EXPECT_EQ(fw::GetCellValue(1, 1), nullptr) << "its cells are cleared";
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0);
  EXPECT_TRUE(dorvelle::test::SameNumber(
      dorvelle::test::NumberAt(fw::VariableSlotRe(fw::VariableSlot::A).Address()), dorvelle::test::Num("7")));
  dorvelle::test::TypeKeys(machine, "HOME ← ← OK OK");
  EXPECT_EQ(machine.Variable("xListLine"), 1u);
  EXPECT_TRUE(
      dorvelle::test::SameNumber(dorvelle::test::NumberAt(emu::APPWORK.Address()), dorvelle::test::Num("5")));
  dorvelle::test::TypeKeys(machine, "HOME → OK ↓ ↓ ↓ OK");
  const std::string minus_one = {'\x60', '1'};  // the display's minus
  EXPECT_EQ(machine.ReportText(), minus_one) << "Inf, under the cursor";
}

}  // namespace

// The list editor's keys in the distribution list, run on the firmware thread by itself.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "firmware/apps/mode_handlers.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

struct Left {
  bool returned = false;
  uint16_t key = 0;
  uint8_t disp = fw::DispNone;
  uint8_t main = 0;
};
Left Result;

void DistributionListThenWait() {
  fw::MODE_Main = fw::ModeDistribution;
  fw::StateDisp = fw::DispList;
  fw::StateMain = 3;
  fw::RunListEditor();
  Result = {true, fw::NowKeyCode, fw::StateDisp, fw::StateMain};
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

class DistributionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result = {};
    fw::EditorCursorHome();
    machine_.UseFirmwareMain(DistributionListThenWait);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  MachineHarness machine_;
};

TEST_F(DistributionListTest, ResultsColumnEmptyListAndAc) {
  // The execute key on an empty list does nothing.
  TypeKeys(machine_, "OK");
  EXPECT_FALSE(Result.returned);
  // A value goes into column 1; typing in the results column is ignored.
  TypeKeys(machine_, "4 OK");
  ASSERT_EQ(machine_.Variable("xListLine"), 1u);
  EXPECT_TRUE(dorvelle::test::SameNumber(
      [] {
        fw::BcdNumber n;
        std::memcpy(n.data(), emu::APPWORK.Data(), fw::BcdBytes);
        return n;
      }(),
      dorvelle::test::Num("4")));
  fw::StateInput = fw::InputListResults;  // the results are shown: the cursor may go into their column
  TypeKeys(machine_, "↑ → 7");
  EXPECT_EQ(machine_.Variable("bCurRetu"), 2u);
  EXPECT_EQ(machine_.Variable("StateInput"), fw::InputListResults) << "no entry began, the results stay";
  // AC puts the cursor back on the first cell.
  TypeKeys(machine_, "AC");
  EXPECT_EQ(machine_.Variable("StateInput"), fw::InputResultShown);
  EXPECT_EQ(machine_.Variable("bCurRetu"), 1u);
  EXPECT_EQ(machine_.Variable("bCurGyou"), 1u);
  EXPECT_FALSE(Result.returned);
  // DEL takes the row out and the cursor to column 1.
  TypeKeys(machine_, "DEL");
  EXPECT_EQ(machine_.Variable("xListLine"), 0u);
  EXPECT_EQ(machine_.Variable("bCurRetu"), 1u);
  // BACK leaves the list.
  TypeKeys(machine_, "BACK");
  EXPECT_TRUE(Result.returned);
  EXPECT_EQ(Result.key, 0xFC46);
  EXPECT_EQ(Result.disp, fw::DispCalculation);
  EXPECT_EQ(Result.main, 0);
}

}  // namespace

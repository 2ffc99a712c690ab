// The vector application's TOOLS menu: defining a vector by keys on the running calculator,
// the slot chooser's lines, and copying the edited vector.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

constexpr int kRight = 75, kDown = 64;

void Keys(MachineHarness& machine, std::initializer_list<int> numbers) {
  for (int n : numbers) {
    machine.Press(n);
    ASSERT_TRUE(machine.WaitUntilIdle()) << n;
  }
}
void Keys(MachineHarness& machine, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    machine.Press(n);
    ASSERT_TRUE(machine.WaitUntilIdle()) << n;
  }
}

TEST(VectorOptionsOnMachineTest, ToolsDefinesAnUndefinedVectorByKeys) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 8; ++i) Keys(machine, {kRight});
  Keys(machine, {"OK"});
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeVector);
  std::memset(emu::APPWORK.Data(), 0x33, 224);  // slot A holds leftovers
  Keys(machine, {"TOOLS"});                     // the slot chooser at once: A is on line 1
  Keys(machine, {"OK"});                        // A is undefined: the dimension screen, 2
  EXPECT_EQ(machine.Variable("MODE_sub"), 0u);
  Keys(machine, {"OK"});  // row 2: the dimension list
  Keys(machine, {kDown});
  Keys(machine, {"OK"});  // 3, and the cursor on the confirm row
  Keys(machine, {"OK"});
  EXPECT_EQ(fw::MatKanriAll[0].bGyou, 1);
  EXPECT_EQ(fw::MatKanriAll[0].bRetu, 3);
  EXPECT_EQ(std::vector<uint8_t>(emu::APPWORK.Data(), emu::APPWORK.Data() + 224),
            std::vector<uint8_t>(224, 0));
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispVector);
  EXPECT_EQ(machine.Variable("MODE_sub"), 0u);
  EXPECT_EQ(machine.Variable("bCurRetu"), 1u);
}

std::atomic<int> NextCall{0};  // 1 the chooser, 2 the option list, 3 the chooser entry
std::mutex Lock;
std::vector<int> Results;

void OptionsWhenAsked() {
  for (;;) {
    const int call = NextCall.exchange(0);
    if (call == 0) {
      fw::ReadKey();
      continue;
    }
    int result = 0;
    if (call == 1) {
      uint16_t code = 0xED0A;
      result = fw::ChooseMatrixSlot(code);
      result = result << 16 | code;
    } else {
      result = fw::RunMatrixOptionMenu(call == 2 ? 0xEB23 : 0xED0A);
    }
    std::lock_guard lock(Lock);
    Results.push_back(result);
  }
}

class VectorOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(Lock);
      Results.clear();
    }
    fw::MODE_Main = fw::ModeVector;
    fw::MatKanriAll[0].bGyou = 1;
    fw::MatKanriAll[0].bRetu = 3;
    machine_.UseFirmwareMain(OptionsWhenAsked);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  std::vector<int> Run(int call, std::initializer_list<const char*> names,
                       std::initializer_list<int> numbers = {}) {
    // A call is started by a key read between calls; call 0 only types into what is open.
    if (call != 0) {
      NextCall = call;
      machine_.Press("1");
      EXPECT_TRUE(machine_.WaitUntilIdle());
    }
    for (int n : numbers) {
      machine_.Press(n);
      EXPECT_TRUE(machine_.WaitUntilIdle());
    }
    for (const char* n : names) {
      machine_.Press(n);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << n;
    }
    std::lock_guard lock(Lock);
    return Results;
  }
  MachineHarness machine_;
};

TEST_F(VectorOptionsTest, ChooserShowsEachSlotAndWraps) {
  Run(1, {});
  const emu::PixelBuffer shown = machine_.Pixels();
  // Up from line 1 wraps to 4, down from 4 to 1; OK answers 3 with vector A.
  Run(0, {"HOME"});  // HOME ends the chooser with 4 (no key moved it)
  Run(1, {"OK"}, {64, 64, 64, 64});
  Run(1, {"BACK"});
  std::vector<int> results;
  {
    std::lock_guard lock(Lock);
    results = Results;
  }
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0] >> 16, 4);
  EXPECT_EQ(results[1], 3 << 16 | 0xED14);
  EXPECT_EQ(results[2], 1 << 16 | 0xEE01);

  machine_.Stop();
  fw::ShowFourLineScreen("VctA:3", "VctB:\x05\x58", "VctC:\x05\x58", "VctD:\x05\x58", 1);
  const fw::PagePlanes page = fw::SecondPage();
  for (int y = 1; y < 64; ++y)
    for (int x = 0; x < 192; ++x) {
      const int expected = ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) +
                           2 * ((page.plane2[y * 24 + x / 8] >> (7 - x % 8)) & 1);
      ASSERT_EQ(shown[y * emu::PixelStride + x] & 3, expected) << x << "," << y;
    }
}

TEST_F(VectorOptionsTest, CopyIntoAnotherSlotAndIntoItself) {
  fw::StateDisp = fw::DispVector;
  fw::MODE_sub = 0;
  fw::bCurRetu = 3;
  for (int i = 0; i < 224; ++i) emu::APPWORK[i] = static_cast<uint8_t>(i);
  Run(2, {"OK"});           // the copy list
  Run(0, {"OK"}, {kDown});  // into B
  EXPECT_EQ(fw::MatKanriAll[1].bGyou, 1);
  EXPECT_EQ(fw::MatKanriAll[1].bRetu, 3);
  EXPECT_EQ(std::memcmp(emu::APPWORK.Data(), emu::APPWORK.Data() + 224, 224), 0);
  EXPECT_EQ(fw::MODE_sub, 1);
  EXPECT_EQ(fw::bCurRetu, 1);
  // B into itself: only the cursor goes home.
  fw::bCurRetu = 2;
  fw::MatKanriAll[1].bRetu = 2;
  Run(2, {"OK"});
  Run(0, {"OK"}, {kDown});
  EXPECT_EQ(fw::MatKanriAll[1].bRetu, 2);
  EXPECT_EQ(fw::bCurRetu, 1);
  std::lock_guard lock(Lock);
  EXPECT_EQ(Results, (std::vector<int>{0, 0}));
}

TEST_F(VectorOptionsTest, DefinedVectorKeptOrDefinedAnewAndAcLeavesItAsItWas) {
  fw::StateDisp = fw::DispCalculation;
  std::memset(emu::APPWORK.Data(), 0x11, 224);
  Run(3, {"OK", "OK"});  // A is defined: keep it
  EXPECT_EQ(fw::StateDisp, fw::DispVector);
  EXPECT_EQ(fw::MatKanriAll[0].bRetu, 3);
  EXPECT_EQ(emu::APPWORK[0], 0x11);
  fw::StateDisp = fw::DispCalculation;
  Run(3, {"OK"});
  Run(0, {"OK"}, {kDown});  // define anew: the dimension screen, 2
  Run(0, {"AC"});           // left: nothing changed
  EXPECT_EQ(fw::MatKanriAll[0].bRetu, 3);
  EXPECT_EQ(emu::APPWORK[0], 0x11);
  std::vector<int> results;
  {
    std::lock_guard lock(Lock);
    results = Results;
  }
  ASSERT_GE(results.size(), 2u);
  EXPECT_EQ(results[0], 0xFF);
}

}  // namespace

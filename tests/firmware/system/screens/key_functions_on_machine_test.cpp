// The key functions run from GetKey on the headless machine: what the catalogue, the
// tools, function and result-format menus hand back to the screen that read the key.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// Codes is filled by the firmware thread in GetKeysForever and emptied by the test thread in Type,
// so both take CodesLock.
std::mutex CodesLock;
std::vector<uint16_t> Codes;

// Runs in place of the firmware's main loop and never returns: every code GetKey hands back is
// recorded, including 0.
void GetKeysForever() {
  for (;;) {
    const uint16_t code = fw::GetKey(0);
    std::lock_guard lock(CodesLock);
    Codes.push_back(code);
  }
}

class KeyFunctionsOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(CodesLock);
      Codes.clear();
    }
    fw::ResetAllSettings();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    fw::StateInput = fw::InputResultShown;  // a result is shown
    fw::IsSetup2D = 0;
    machine_.UseFirmwareMain(GetKeysForever);
    machine_.Start();
    // ASSERT stops SetUp, and with it the test, if the machine never settles.
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  // The codes GetKey answered while the keys were typed.
  std::vector<uint16_t> Type(std::initializer_list<std::string_view> keys) {
    // Waiting for idle after each key keeps the codes in key order and ties a stalled key to its
    // name.
    for (std::string_view key : keys) {
      machine_.Press(key);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    std::lock_guard lock(CodesLock);
    std::vector<uint16_t> taken;
    // The swap leaves Codes empty, so each call returns only its own codes; Answer{0} means GetKey
    // answered 0 exactly once.
    taken.swap(Codes);
    return taken;
  }

  MachineHarness machine_;
};

using Answer = std::vector<uint16_t>;

TEST_F(KeyFunctionsOnMachineTest, TheCatalogueHandsBackTheChosenToken) {
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t verify;
    std::initializer_list<std::string_view> keys;
    uint16_t code;
  };
  // The mode and IsVerify decide the first catalogue entry: the same "OK", "OK" gives 0x0020 in
  // 0xC4 and 0x00A5 in 0xC1 with verify on.
  const Case cases[] = {
      {"sin, in trigonometry", 0xC1, 0, {"CATALOG", "↓", "↓", "↓", "↓", "OK", "OK"}, 0x0077},
      {"the complex numbers come first in 0xC4", 0xC4, 0, {"CATALOG", "OK", "OK"}, 0x0020},
      {"the relations come first with verify on", 0xC1, 1, {"CATALOG", "OK", "OK"}, 0x00A5},
      {"a conversion symbol", 0xC1, 0, {"CATALOG", "↑", "↑", "OK", "OK", "OK"}, 0xFE14},
      {"HOME", 0xC1, 0, {"CATALOG", "→", "HOME"}, 0xFC24},
      {"AC", 0xC1, 0, {"CATALOG", "AC"}, 0},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::IsVerify = c.verify;
    EXPECT_EQ(Type(c.keys), Answer{c.code}) << c.what;
  }
}

TEST_F(KeyFunctionsOnMachineTest, ToolsSetSimplificationAndVerify) {
  // Simplification, manual: the screen is rebuilt when the menu is left.
  EXPECT_EQ(Type({"TOOLS", "OK", "↓", "OK", "AC"}), Answer{0xFC25});
  EXPECT_EQ(fw::IsSetupSimpMAN, 1);
  EXPECT_EQ(Type({"TOOLS", "OK", "OK", "BACK", "BACK"}), Answer{0xFC25});
  EXPECT_EQ(fw::IsSetupSimpMAN, 0);
  // Verify on, in 0xC4 the only item; then verify off in 0xC1.
  fw::MODE_Main = fw::ModeComplex;
  EXPECT_EQ(Type({"TOOLS", "OK"}), Answer{0xFC25});
  EXPECT_EQ(fw::IsVerify, 1);
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateInput = fw::InputResultShown;
  EXPECT_EQ(Type({"TOOLS", "OK"}), Answer{0xFC25});
  EXPECT_EQ(fw::IsVerify, 0);
  EXPECT_EQ(Type({"TOOLS", "HOME"}), Answer{0xFC24});
  EXPECT_EQ(Type({"TOOLS", "AC"}), Answer{0});
}

TEST_F(KeyFunctionsOnMachineTest, FunctionMenuHandsBackFOrG) {
  // The first two function items hand back 0x0095 and 0x0096.
  EXPECT_EQ(Type({"FUNCTION", "OK"}), Answer{0x0095});
  EXPECT_EQ(Type({"FUNCTION", "↓", "OK"}), Answer{0x0096});
  fw::bSetDispType = 5;
  // The definition left with BACK: the calculation screen comes back and is redrawn.
  EXPECT_EQ(Type({"FUNCTION", "↓", "↓", "OK", "BACK"}), Answer{0xFC42});
  EXPECT_EQ(fw::bSetDispType, 5);
}

TEST_F(KeyFunctionsOnMachineTest, FormatMenuChoosesTheConversion) {
  // A 2/3 result with a zero imaginary part is on record for the format menu.
  std::memcpy(emu::KEKKADATA.Data(), dorvelle::test::Fraction("2/3").data(), 14);
  std::memset(emu::KEKKADATA.Data() + 14, 0, 14);
  fw::ENGminmax = 1;
  // Decimal: the second row.
  EXPECT_EQ(Type({"S<>D", "↓", "OK"}), Answer{0xFC38});
  EXPECT_EQ(fw::StateConve, 10);
  EXPECT_EQ(fw::ENGminmax, 0);
  // The fraction row of a fraction result.
  EXPECT_EQ(Type({"S<>D", "OK"}), Answer{0xFC38});
  EXPECT_EQ(fw::StateConve, 0x0D);
  EXPECT_EQ(Type({"S<>D", "HOME"}), Answer{0xFC24});
  EXPECT_EQ(Type({"S<>D", "AC"}), Answer{0});
  // Refused while typing; in base-N the key steps the base without a menu.
  fw::StateInput = fw::InputTyping;
  EXPECT_EQ(Type({"S<>D"}), Answer{0});
  fw::StateInput = fw::InputResultShown;
  fw::MODE_Main = fw::ModeBaseN;
  struct Base {
    uint8_t sub;
    uint16_t key;
  };
  // Each base-N sub maps to its own code, for example sub 1 to 0xFC33 and sub 15 to 0xFC32, with
  // no menu shown.
  for (const Base b : {Base{1, 0xFC33}, Base{9, 0xFC35}, Base{15, 0xFC32}, Base{7, 0xFC34}}) {
    fw::MODE_sub = b.sub;
    EXPECT_EQ(Type({"S<>D"}), Answer{b.key}) << int{b.sub};
  }
}

TEST_F(KeyFunctionsOnMachineTest, EachApplicationOpensItsToolsMenu) {
  struct Case {
    const char* what;
    uint8_t mode, sub, state_disp;
    std::initializer_list<std::string_view> keys;
    uint16_t code;
  };
  const Case cases[] = {
      {"equation, simultaneous: verify on", 0x45, 1, fw::DispCalculation, {"TOOLS", "OK"}, 0xFC25},
      {"equation, 3 unknowns: no tools", 0x45, 3, fw::DispCalculation, {"TOOLS"}, 0},
      {"equation, quadratic: complex roots on",
       0x45,
       4,
       fw::DispCalculation,
       {"TOOLS", "OK", "OK", "HOME"},
       0xFC24},
      {"distribution list: insert a row", 0x0C, 0, fw::DispList, {"TOOLS", "OK", "OK"}, 0},
      {"distribution value view: no tools", 0x0C, 0, fw::DispValueView, {"TOOLS"}, 0},
      {"sheet: a command key", 0x0D, 0, fw::DispCalculation, {"TOOLS", "OK"}, 0xFC43},
      {"sheet: AC", 0x0D, 0, fw::DispCalculation, {"TOOLS", "AC"}, 0xFC26},
      {"Reri Zaz: start afresh", 0x4F, 0, fw::DispCalculation, {"TOOLS", "↓", "OK"}, 0},
      {"graph: the view window, left unchanged", 0x09, 0, fw::DispCalculation, {"TOOLS", "OK", "BACK"}, 0},
      {"table: recalculate", 0x88, 0, fw::DispCalculation, {"TOOLS", "↓", "↓", "↓", "↓", "OK"}, 0},
      {"statistics: a regression type",
       0x03,
       2,
       fw::DispCalculation,
       {"TOOLS", "↓", "↓", "OK", "↓", "OK"},
       0},
      {"vector: its own menu, the slot chooser left with AC",
       0x07,
       0,
       fw::DispCalculation,
       {"TOOLS", "AC"},
       0},
  };
  // Mode, screen and input state are set before every case, and so are IsVerify, bCurRetu and
  // APPWORK[0], so no case inherits what the one before it changed.
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::StateDisp = c.state_disp;
    fw::StateInput = fw::InputResultShown;
    fw::IsVerify = 0;
    fw::bCurRetu = 2;
    emu::APPWORK[0] = 9;
    EXPECT_EQ(Type(c.keys), Answer{c.code}) << c.what;
  }
}

TEST_F(KeyFunctionsOnMachineTest, ToolsItemsChangeTheirApplicationsState) {
  // Sets up the application and types the keys but ignores the codes; only the state the items
  // leave is checked.
  const auto run = [&](uint8_t mode, uint8_t sub, uint8_t state_disp,
                       std::initializer_list<std::string_view> keys) {
    fw::MODE_Main = mode;
    fw::MODE_sub = sub;
    fw::StateDisp = state_disp;
    fw::StateInput = fw::InputResultShown;
    emu::APPWORK[0] = 9;
    Type(keys);
  };
  run(0x45, 1, fw::DispCalculation, {"TOOLS", "OK"});
  EXPECT_EQ(fw::IsVerify, 1);
  fw::IsVerify = 0;
  fw::IsSetupEqnComplexResult = 0;
  run(0x45, 4, fw::DispCalculation, {"TOOLS", "OK", "OK", "HOME"});
  EXPECT_EQ(fw::IsSetupEqnComplexResult, 1);
  fw::bCurRetu = 2;
  run(0x0C, 0, fw::DispList, {"TOOLS", "OK", "OK"});
  // Inserting a distribution row moves bCurRetu from 2 back to 1.
  EXPECT_EQ(fw::bCurRetu, 1) << "the cursor to the first column";
  emu::RamU16{0xC034} = 0;
  run(0x4F, 0, fw::DispCalculation, {"TOOLS", "↓", "OK"});
  EXPECT_EQ(emu::RamU16{0xC034}, 2);
  run(0x88, 0, fw::DispCalculation, {"TOOLS", "↓", "↓", "↓", "↓", "OK"});
  EXPECT_EQ(fw::StateDisp, fw::DispList) << "back to the table's list";
  run(0x03, 2, fw::DispCalculation, {"TOOLS", "↓", "↓", "OK", "↓", "OK"});
  EXPECT_EQ(fw::MODE_sub, 3) << "the second type of the list";
  EXPECT_EQ(fw::StateDisp, fw::DispCalculation);
  // Recalling or in the table's cursor, the tools stay closed without natural input.
  fw::TableCursor = 1;
  fw::MODE_Main = fw::ModeCalculation;
  EXPECT_EQ(Type({"TOOLS"}), Answer{0});
  fw::TableCursor = 0;
}

}  // namespace

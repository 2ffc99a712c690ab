// SelectFromList opened on the firmware thread: the result and code each way of leaving
// gives, and the cursor keys of plain lists and grids, checked by the item they choose.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_select.h"
#include "runtime/ram_variable.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

struct Outcome {
  uint8_t result;
  uint16_t code;
  uint16_t now_key;
  uint8_t write_page;
  uint8_t repeat;
};

std::mutex OutcomesLock;
std::vector<Outcome> Outcomes;
std::atomic<uint16_t> NextList{0};

// Opens the list the test names, once; between lists it waits for a key.
void SelectWhenAsked() {
  for (;;) {
    uint16_t code = NextList.exchange(0);
    if (code == 0) {
      fw::ReadKey();
      continue;
    }
    const uint8_t result = fw::SelectFromList(code);
    std::lock_guard lock(OutcomesLock);
    Outcomes.push_back({result, code, fw::NowKeyCode, fw::IsWriteVRAM, fw::IsRepeatKey});
  }
}

constexpr uint16_t Untouched = 0x5A5A;

class ListResultsOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(OutcomesLock);
      Outcomes.clear();
    }
    fw::ResetAllSettings();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    fw::IsSetup2D = 0;
    fw::Contrast = 18;
    machine_.UseFirmwareMain(SelectWhenAsked);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  // Opens `list` (a key wakes the firmware) and types `keys`; the outcome of the call, or
  // none while the list is still shown.
  std::vector<Outcome> Run(uint16_t list, std::initializer_list<std::string_view> keys) {
    fw::NowKeyCode = Untouched;
    NextList = list;
    machine_.Press("1");
    EXPECT_TRUE(machine_.WaitUntilIdle());
    for (std::string_view key : keys) {
      machine_.Press(key);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    std::lock_guard lock(OutcomesLock);
    std::vector<Outcome> taken;
    taken.swap(Outcomes);
    return taken;
  }

  // The code the keys choose in `list`, confirmed with OK.
  uint16_t Chosen(uint16_t list, std::initializer_list<std::string_view> keys) {
    std::vector<std::string_view> all(keys);
    fw::NowKeyCode = Untouched;
    NextList = list;
    machine_.Press("1");
    EXPECT_TRUE(machine_.WaitUntilIdle());
    for (std::string_view key : all) {
      machine_.Press(key);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    machine_.Press("OK");
    EXPECT_TRUE(machine_.WaitUntilIdle());
    std::lock_guard lock(OutcomesLock);
    const uint16_t code = Outcomes.size() == 1 && Outcomes[0].result == 2 ? Outcomes[0].code : 0;
    Outcomes.clear();
    return code;
  }

  MachineHarness machine_;
};

TEST_F(ListResultsOnMachineTest, EachWayOfLeavingGivesItsResultAndCode) {
  struct Case {
    const char* what;
    uint16_t list;
    std::initializer_list<std::string_view> keys;
    uint8_t result;
    uint16_t code;
    uint16_t now_key;
  };
  const Case cases[] = {
      {"no item visible", 0xEB3B, {}, 0, 0xEB3B, Untouched},
      {"BACK, parent 0xEE01", 0xEB1F, {"BACK"}, 0, 0xEB1F, 0xFC40},
      {"left, parent 0xEE07", 0xEB21, {"←"}, 0, 0xEB21, 0xFC40},
      {"left ignored at 0xEE01", 0xEB1F, {"←", "HOME"}, 4, 0xEB1F, 0xFC24},
      {"BACK, parent 0xEE05", 0xEB44, {"BACK"}, 0, 0xEE05, 0},
      {"BACK, parent 0xEE06", 0xEB77, {"BACK"}, 4, 0xEB77, 0xFC24},
      {"a token", 0xEB05, {"OK"}, 2, 0x0077, 0x0077},
      {"right on a token does nothing", 0xEB05, {"→", "↓", "OK"}, 2, 0x0078, 0x0078},
      {"an option", 0xEB1F, {"↓", "OK"}, 3, 0xED02, 0},
      {"AC below 0xEB76", 0xEB1F, {"AC"}, 0, 0xEB1F, 0},
      {"AC ignored from 0xEB76", 0xEB77, {"AC", "HOME"}, 4, 0xEB77, 0xFC24},
      {"cancel", 0xEB6A, {"↓", "OK"}, 0, 0xEE0B, 0},
      {"a rebuild, then AC", 0xEB48, {"↓", "↓", "OK", "AC"}, 1, 0xEB48, 0xFC25},
      {"verify on", 0xEB34, {"↓", "OK"}, 1, 0xEC68, 0xFC25},
      {"a symbol", 0xEB1E, {"OK", "OK"}, 2, 0xFE14, 0},
      {"a symbol, moved to", 0xEB1E, {"↓", "→", "→", "OK"}, 2, 0xFE25, 0},
      {"BACK from a grid", 0xEB1E, {"OK", "BACK", "↓", "OK", "BACK", "BACK", "BACK"}, 0, 0xEE05, 0},
      {"AC from a grid", 0xEB1E, {"OK", "AC"}, 0, 0xEB1E, 0},
      {"HOME from a grid", 0xEB1E, {"OK", "HOME"}, 4, 0xEB1E, 0xFC24},
      {"contrast, then AC", 0xEB45, {"OK", "→", "BACK", "AC"}, 0, 0xEB45, 0},
      {"settings from an option list", 0xEB77, {"SETTINGS", "HOME"}, 4, 0xEB77, 0xFC24},
      {"settings left, list stays", 0xEB77, {"SETTINGS", "BACK", "↓", "OK"}, 3, 0xED15, 0},
      {"settings only from 0xEB77-0xEB86", 0xEB1F, {"SETTINGS", "↓", "OK"}, 3, 0xED02, 0},
      {"sub-list by right, back by left", 0xEB00, {"→", "←", "↓", "→", "OK"}, 2, 0x00D7, 0x00D7},
  };
  for (const Case& c : cases) {
    const uint8_t contrast = fw::Contrast;
    const auto outcomes = Run(c.list, c.keys);
    ASSERT_EQ(outcomes.size(), 1u) << c.what;
    EXPECT_EQ(outcomes[0].result, c.result) << c.what;
    EXPECT_EQ(outcomes[0].code, c.code) << c.what;
    EXPECT_EQ(outcomes[0].now_key, c.now_key) << c.what;
    if (c.now_key != Untouched) {
      EXPECT_EQ(outcomes[0].write_page, 1) << c.what;
      EXPECT_EQ(outcomes[0].repeat, 0) << c.what;
    }
    if (c.list == 0xEB45) { EXPECT_EQ(fw::Contrast, contrast + 1); }
    fw::IsVerify = 0;
    fw::IsSetup2D = 0;
  }
}

TEST_F(ListResultsOnMachineTest, PlainListKeysWrapPageAndStopTheRepeatAtTheEnds) {
  // 0xEB06: eleven tokens, four rows.
  struct Case {
    std::initializer_list<std::string_view> keys;
    uint16_t chosen;
  };
  const Case cases[] = {
      {{"↓"}, 0xE4},
      {{"↓", "↓", "↓", "↓", "↓", "↓", "↓", "↓", "↓", "↓", "↓"}, 0xE3},  // wrapped
      {{"↑"}, 0xDD},
      {{"↑", "↑"}, 0xDE},
      {{"PAGEDOWN"}, 0xE7},                          // a further full page
      {{"PAGEDOWN", "PAGEDOWN"}, 0xE0},              // the last full page
      {{"PAGEDOWN", "PAGEDOWN", "PAGEDOWN"}, 0xDD},  // the last item
      {{"↑", "PAGEUP"}, 0xE6},
      {{"↑", "PAGEUP", "PAGEUP"}, 0xE3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Chosen(0xEB06, c.keys), c.chosen) << *c.keys.begin() << " x" << c.keys.size();

  NextList = 0xEB06;
  machine_.Press("1");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  machine_.Press("↓");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOn) << "a held key goes on";
  machine_.Press("↑");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff) << "stops on the first item";
  machine_.Press("↑");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff) << "and when it wraps";
  machine_.Press("HOME");
  ASSERT_TRUE(machine_.WaitUntilIdle());
}

TEST_F(ListResultsOnMachineTest, GridKeysMoveByLineAndCellAndWrap) {
  // 0xEB09: fourteen cells in two columns, eight on the screen.
  constexpr uint16_t Cells[] = {0x0040, 0x004A, 0x0022, 0x0021, 0x0072, 0xFC53, 0xFC58,
                                0xFC54, 0xFC55, 0xFC52, 0x00C0, 0x002C, 0x0060, 0x00D0};
  struct Case {
    std::initializer_list<std::string_view> keys;
    int cell;
  };
  const Case cases[] = {
      {{"↓"}, 2},
      {{"↓", "↓", "↓", "↓", "↓", "↓"}, 12},
      {{"↓", "↓", "↓", "↓", "↓", "↓", "↓"}, 0},  // from the last line to the first
      {{"→", "↓", "↓", "↓", "↓", "↓", "↓", "↓"}, 1},
      {{"↑"}, 12},       // the last left-column cell
      {{"→", "↑"}, 13},  // from the second cell: the last cell
      {{"←"}, 13},
      {{"←", "→"}, 0},
      {{"→", "→", "→"}, 3},
      {{"↓", "↓", "↓", "↓", "↓", "↓", "←"}, 11},
      {{"PAGEDOWN"}, 6},  // the window that ends with the last line
      {{"PAGEDOWN", "PAGEDOWN"}, 13},
      {{"↑", "PAGEUP"}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Chosen(0xEB09, c.keys), Cells[c.cell]) << *c.keys.begin() << " x" << c.keys.size();
  }
}

TEST_F(ListResultsOnMachineTest, AHistoryLevelBringsTheCursorBackAfterADescent) {
  // Catalogue in the calculation mode: seven visible sub-lists. Down to the fifth
  // (trigonometry), in and out, and down once more: the sixth (conversions), a grid list.
  EXPECT_EQ(Chosen(0xEB00, {"↓", "↓", "↓", "↓", "OK", "BACK", "↓", "OK", "OK"}), 0xFE14);
}

TEST_F(ListResultsOnMachineTest, OptionListsOpenTheSettingsToolsAndQrScreensOfTheirOwn) {
  // TOOLS in the equation application's option lists opens its tools list: verify on.
  fw::MODE_Main = fw::ModeEquation;
  auto outcomes = Run(0xEB77, {"TOOLS", "OK", "HOME"});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].result, 4);
  EXPECT_EQ(fw::IsVerify, 1) << "the nested list's item was applied";
  fw::IsVerify = 0;
  // Not in another mode.
  fw::MODE_Main = fw::ModeCalculation;
  outcomes = Run(0xEB77, {"TOOLS", "OK"});
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].code, 0xED14);
  EXPECT_EQ(fw::IsVerify, 0);
  // The QR key of the settings lists names the list for the QR text.
  fw::QRinfo = 0;
  outcomes = Run(0xEB46, {"SHIFT", "x", "HOME"});
  EXPECT_EQ(fw::QRinfo, 0x46);
  fw::QRinfo = 0;
  outcomes = Run(0xEB1F, {"SHIFT", "x", "HOME"});
  EXPECT_EQ(fw::QRinfo, 0) << "not an option list";
}

TEST_F(ListResultsOnMachineTest, AnEmptyGraphFunctionGreysItsShowRow) {
  fw::MODE_Main = fw::ModeGraph;
  emu::RamU16{0xBB06} = 0;  // f(x), empty
  NextList = 0xEB51;
  machine_.Press("1");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  const emu::PixelBuffer pixels = machine_.Pixels();
  const auto levels = [&](int y0, int y1) {
    std::string seen;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 176; ++x) {
        const char c = " .o#"[pixels[y * emu::PixelStride + x] & 3];
        if (seen.find(c) == std::string::npos) seen += c;
      }
    return seen;
  };
  EXPECT_EQ(levels(1, 16).find('#'), std::string::npos) << "row 0 in grey";
  EXPECT_NE(levels(1, 16).find('o'), std::string::npos);
  EXPECT_NE(levels(17, 32).find('#'), std::string::npos) << "row 1 in black";
  machine_.Press("HOME");
  ASSERT_TRUE(machine_.WaitUntilIdle());
}

}  // namespace

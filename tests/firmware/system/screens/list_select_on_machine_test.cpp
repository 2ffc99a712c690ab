// The selection engine on the headless machine: the settings menu through GetKey, and any
// list opened on the firmware thread, checked against its captions drawn on a scratch
// page and against the results the callers act on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;

// What the firmware thread saw, handed to the test while the machine idles.
struct Outcome {
  uint16_t value;  // GetKey's code, or SelectFromList's result
  uint16_t code;   // the list code afterwards
  uint16_t now_key;
  uint8_t state_main = fw::StateMain;
  uint8_t write_page = fw::IsWriteVRAM;
};
std::mutex OutcomesLock;
std::vector<Outcome> Outcomes;

void Record(Outcome outcome) {
  std::lock_guard lock(OutcomesLock);
  Outcomes.push_back(outcome);
}

std::vector<Outcome> TakeOutcomes() {
  std::lock_guard lock(OutcomesLock);
  std::vector<Outcome> taken;
  taken.swap(Outcomes);
  return taken;
}

void GetKeysForever() {
  for (;;) Record({fw::GetKey(0), 0, fw::NowKeyCode});
}

// One row of a list as the test expects it.
struct Row {
  int item;          // index into the list's items
  bool marked;       // the choice prefix in force (setup lists)
  std::string tail;  // drawn at x 143 (":") and 154 (the digits), e.g. "3"
};

class ListSelectOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeOutcomes();
    fw::ResetAllSettings();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    fw::StateInput = fw::InputTyping;
    fw::IsSetup2D = 0;
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
    fw::Contrast = 18;
  }

  void Start(void (*routine)()) {
    machine_.UseFirmwareMain(routine);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  void Type(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      machine_.Press(name);
      ASSERT_TRUE(machine_.WaitUntilIdle()) << name;
    }
  }

  // The screen of list `code` with `rows` from its first row and the cursor on row
  // `cursor`, drawn here on the first page from the captions. Columns 0-187: the scroll
  // bar is not part of it.
  static std::string Expected(uint16_t code, const std::vector<Row>& rows, int cursor, int titles = 0) {
    const fw::MenuList* list = fw::FindMenuList(code);
    const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
    const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
    fw::IsWriteVRAM = 1;
    fw::ClearVramPage();
    fw::bFontSize = 14;
    fw::GradationType = 3;
    for (int t = 0; t < static_cast<int>(rows.size()); ++t) {
      const fw::MenuItem& item = list->items[rows[t].item];
      std::string text;
      if (t >= titles && fw::SetupLists.Holds(code)) text = rows[t].marked ? "\xF0\x38" : "\xF0\x37";
      text += item.caption;
      fw::DrawMessageText(0, 16 * t + 2, text);
      if (!rows[t].tail.empty()) {
        fw::DrawString(143, 16 * t + 2, ":");
        fw::DrawString(154, 16 * t + 2, rows[t].tail);
      }
      if (fw::IsMenuListCode(item.code)) {
        fw::GradationType = 2;
        fw::DrawGlyph(176, 16 * t + 2, 0xF017);
        fw::GradationType = 3;
      }
    }
    fw::bWriteType = 3;
    fw::FillRect(0, 16 * cursor + 1, 188, 15, 1);
    fw::bWriteType = 0;
    std::string art;
    for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y, 0, 188) + "\n";
    std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
    std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
    fw::IsWriteVRAM = write;
    fw::bFontSize = font;
    fw::GradationType = grey;
    return art;
  }

  // A grid list: cells from `first_cell` in two columns, the cursor on slot `cursor`.
  static std::string ExpectedGrid(uint16_t code, int first_cell, int cells, int cursor) {
    const fw::MenuList* list = fw::FindMenuList(code);
    const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
    const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
    fw::IsWriteVRAM = 1;
    fw::ClearVramPage();
    fw::bFontSize = 14;
    fw::GradationType = 3;
    for (int slot = 0; slot < cells; ++slot)
      fw::DrawMessageText(99 * (slot & 1), 16 * (slot / 2) + 2, list->items[first_cell + slot].caption);
    fw::bWriteType = 3;
    fw::FillRect(99 * (cursor & 1), 16 * (cursor / 2) + 1, 89, 15, 1);
    fw::bWriteType = 0;
    std::string art;
    for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y, 0, 188) + "\n";
    std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
    std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
    fw::IsWriteVRAM = write;
    fw::bFontSize = font;
    fw::GradationType = grey;
    return art;
  }

  std::string Shown() const {
    std::string art;
    const emu::PixelBuffer pixels = machine_.Pixels();
    for (int y = 1; y < 64; ++y) {
      for (int x = 0; x < 188; ++x) art += " .o#"[pixels[y * emu::PixelStride + x] & 3];
      art += "\n";
    }
    return art;
  }

  // Plain rows: items `first` on, none marked.
  static std::vector<Row> Plain(std::initializer_list<int> items) {
    std::vector<Row> rows;
    for (int i : items) rows.push_back({i, false, ""});
    return rows;
  }

  MachineHarness machine_;
};

TEST_F(ListSelectOnMachineTest, SettingsSetRadiansAndFixThreeByKeys) {
  Start(GetKeysForever);
  const uint8_t state_main = fw::StateMain;
  Type({"SETTINGS"});
  EXPECT_EQ(Shown(), Expected(0xEB44, Plain({0, 1, 2, 3}), 0));
  Type({"OK"});
  EXPECT_EQ(Shown(), Expected(0xEB46, Plain({0, 1, 2, 3}), 0));
  Type({"↓", "OK"});
  EXPECT_EQ(Shown(), Expected(0xEB67, {{0, true, ""}, {1, false, ""}, {2, false, ""}}, 0));
  Type({"↓", "OK"});
  EXPECT_EQ(fw::SETUP_ANGLE, 5) << "radians";
  EXPECT_EQ(Shown(), Expected(0xEB67, {{0, false, ""}, {1, true, ""}, {2, false, ""}}, 1));

  // Back to the calculation settings with the cursor where it was, then the format list.
  Type({"BACK"});
  EXPECT_EQ(Shown(), Expected(0xEB46, Plain({0, 1, 2, 3}), 1));
  Type({"↓", "OK"});
  EXPECT_EQ(Shown(), Expected(0xEB60, {{0, false, ""}, {1, false, ""}, {2, true, "1"}}, 0));
  Type({"OK", "↓", "↓", "↓"});
  EXPECT_EQ(Shown(), Expected(0xEB6D, Plain({0, 1, 2, 3}), 3));
  Type({"OK"});
  EXPECT_EQ(fw::SETUP_DISP, 8);
  EXPECT_EQ(fw::SETUP_FIG, 3);
  EXPECT_EQ(Shown(), Expected(0xEB60, {{0, true, "3"}, {1, false, ""}, {2, false, ""}}, 0))
      << "back on the format list, Fix marked with its digits";

  // Sci 0 is the last item of its list, reached by wrapping upwards; it shows 10 digits.
  Type({"↓", "OK", "↑"});
  EXPECT_EQ(Shown(), Expected(0xEB6E, Plain({6, 7, 8, 9}), 3));
  Type({"OK"});
  EXPECT_EQ(fw::SETUP_DISP, 9);
  EXPECT_EQ(fw::SETUP_FIG, 0);
  EXPECT_EQ(Shown(), Expected(0xEB60, {{0, false, ""}, {1, true, "10"}, {2, false, ""}}, 1));

  TakeOutcomes();
  Type({"AC"});
  const auto outcomes = TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value, 0) << "AC leaves; nothing asked for a rebuild";
  EXPECT_EQ(outcomes[0].state_main, state_main) << "restored";
  EXPECT_EQ(outcomes[0].write_page, 1);
}

TEST_F(ListSelectOnMachineTest, TitleRowsAreNeverSelectedAndWrapStopsTheRepeat) {
  Start(GetKeysForever);
  // Calculation settings, digit separator: a title row and two choices.
  Type({"SETTINGS", "OK", "↓", "↓", "↓", "↓", "OK"});
  const std::vector<Row> rows = {{0, false, ""}, {1, false, ""}, {2, true, ""}};
  EXPECT_EQ(Shown(), Expected(0xEB64, rows, 1, 1));
  Type({"↓"});
  EXPECT_EQ(Shown(), Expected(0xEB64, rows, 2, 1));
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff) << "on the last item";
  Type({"↓"});
  EXPECT_EQ(Shown(), Expected(0xEB64, rows, 1, 1)) << "wrapped to the first choice, not the title";
  Type({"↑"});
  EXPECT_EQ(Shown(), Expected(0xEB64, rows, 2, 1));
  Type({"OK"});
  EXPECT_EQ(fw::IsSetupSeparationDisp, 0);
}

TEST_F(ListSelectOnMachineTest, ResetsRunFromTheirConfirmationLists) {
  Start(GetKeysForever);
  std::fill_n(emu::OBCD_RE.Data(), 308, 0x44);
  fw::SETUP_ANGLE = 5;
  fw::IsSetupFRACabc = 1;
  // Reset, variables: two title rows, the reset and cancel.
  Type({"SETTINGS", "↓", "↓", "OK", "↓", "OK"});
  EXPECT_EQ(Shown(), Expected(0xEB6B, Plain({0, 1, 2, 3}), 2, 2));
  TakeOutcomes();
  Type({"OK"});
  auto outcomes = TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value, 0) << "leaves as AC";
  EXPECT_EQ(emu::OBCD_RE[0], 0);
  EXPECT_EQ(emu::OBCD_IM[153], 0);
  EXPECT_EQ(fw::SETUP_ANGLE, 5);
  EXPECT_EQ(fw::IsSetupFRACabc, 0);

  // Reset, setup: degrees again, and HOME for the caller.
  Type({"SETTINGS", "↓", "↓", "OK", "OK", "OK"});
  outcomes = TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value, 0xFC24);
  EXPECT_EQ(fw::SETUP_ANGLE, 4);

  // Cancel leaves as AC and changes nothing.
  fw::SETUP_ANGLE = 6;
  Type({"SETTINGS", "↓", "↓", "OK", "↓", "↓", "OK", "↓", "OK"});
  outcomes = TakeOutcomes();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].value, 0);
  EXPECT_EQ(fw::SETUP_ANGLE, 6);
}

TEST_F(ListSelectOnMachineTest, EverySettingsListShowsItsCaptionsAndTheChoiceInForce) {
  Start(GetKeysForever);
  struct Case {
    uint16_t list;
    std::initializer_list<std::string_view> keys;  // after SETTINGS
    std::vector<Row> rows;
    int cursor;
    int titles;
  };
  const auto marked = [](int count, int mark) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) rows.push_back({i, i == mark, ""});
    return rows;
  };
  const Case cases[] = {
      {0xEB48, {"OK", "OK"}, marked(4, 2), 0, 0},
      {0xEB63, {"OK", "↓", "↓", "↓", "OK"}, marked(2, 0), 0, 0},
      {0xEB66, {"OK", "↓", "↓", "↓", "↓", "↓", "OK"}, marked(3, 1), 1, 1},
      {0xEB6F, {"OK", "↓", "↓", "OK", "↓", "↓", "OK"}, marked(2, -1), 0, 0},
      {0xEB45, {"↓", "OK"}, Plain({0, 1, 2, 3}), 0, 0},
      {0xEB5E, {"↓", "OK", "↓", "OK"}, marked(2, 0), 0, 0},
      {0xEB5F, {"↓", "OK", "↓", "↓", "OK"}, marked(2, 0), 0, 0},
      {0xEB5D, {"↓", "OK", "↓", "↓", "↓", "OK"}, marked(2, 1), 0, 0},
      {0xEB69, {"↓", "↓", "OK"}, Plain({0, 1, 2}), 0, 0},
      {0xEB6A, {"↓", "↓", "OK", "OK"}, Plain({0, 1, 2, 3}), 2, 2},
      {0xEB6C, {"↓", "↓", "OK", "↓", "↓", "OK"}, Plain({0, 1, 2, 3}), 2, 2},
  };
  for (const Case& c : cases) {
    Type({"SETTINGS"});
    for (std::string_view key : c.keys) Type({key});
    EXPECT_EQ(Shown(), Expected(c.list, c.rows, c.cursor, c.titles)) << std::hex << c.list;
    Type({"HOME"});
  }
}

TEST_F(ListSelectOnMachineTest, KeyFunctionListsShowTheItemsTheStateAllows) {
  Start(GetKeysForever);
  fw::StateInput = fw::InputResultShown;
  struct Case {
    uint8_t mode;
    const char* key;
    uint16_t list;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      // The catalogue in 0xC1: its first four visible lists; in 0xC4 the complex numbers first.
      {0xC1, "CATALOG", 0xEB00, Plain({6, 7, 8, 9})},
      {0xC4, "CATALOG", 0xEB00, Plain({1, 6, 7, 8})},
      // Tools: simplification and verify on (no natural input).
      {0xC1, "TOOLS", 0xEB34, Plain({1, 2})},
      {0xC4, "TOOLS", 0xEB35, Plain({1})},
      {0xC1, "FUNCTION", 0xEB73, Plain({0, 1, 2, 3})},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    Type({c.key});
    EXPECT_EQ(Shown(), Expected(c.list, c.rows, 0)) << c.key << " in " << std::hex << int{c.mode};
    Type({"HOME"});
  }

  // S<>D with 2/3 on record: the fraction and decimal rows, the fraction conversion
  // (0x24), then the real-result rows (0x26, 0x28); the last shows after a scroll.
  fw::MODE_Main = fw::ModeCalculation;
  std::copy_n(dorvelle::test::Fraction("2/3").begin(), 14, emu::KEKKADATA.Data());
  std::fill_n(emu::KEKKADATA.Data() + 14, 14, 0);
  Type({"S<>D"});
  EXPECT_EQ(Shown(), Expected(0xEB74, Plain({0, 1, 5, 7}), 0));
  Type({"↑"});
  EXPECT_EQ(Shown(), Expected(0xEB74, Plain({1, 5, 7, 9}), 3));
  Type({"HOME"});
}

TEST_F(ListSelectOnMachineTest, CatalogueListsShowTheirRowsAndGrids) {
  Start(GetKeysForever);
  fw::StateInput = fw::InputResultShown;
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t verify;
    std::initializer_list<std::string_view> keys;  // after CATALOG
    uint16_t list;
    std::vector<Row> rows;
    int cursor;
  };
  const Case cases[] = {
      // On a fresh line of 0xC1 every item of these lists shows.
      {"analysis", 0xC1, 0, {"OK"}, 0xEB01, Plain({0, 1, 2, 3}), 0},
      {"probability", 0xC1, 0, {"↓", "OK"}, 0xEB03, Plain({0, 1, 2, 3}), 0},
      {"numeric", 0xC1, 0, {"↓", "↓", "OK", "↑"}, 0xEB02, Plain({3, 4, 5, 6}), 3},
      {"angles", 0xC1, 0, {"↓", "↓", "↓", "OK"}, 0xEB04, Plain({0, 1, 2, 3}), 0},
      {"trigonometry", 0xC1, 0, {"↓", "↓", "↓", "↓", "OK"}, 0xEB05, Plain({0, 1, 2, 3}), 0},
      {"conversions", 0xC1, 0, {"↑", "↑", "OK"}, 0xEB1E, Plain({0, 1}), 0},
      {"complex numbers", 0xC4, 0, {"OK"}, 0xEB0A, Plain({0, 1, 2, 3}), 0},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::IsVerify = c.verify;
    Type({"CATALOG"});
    for (std::string_view key : c.keys) Type({key});
    EXPECT_EQ(Shown(), Expected(c.list, c.rows, c.cursor)) << c.what;
    Type({"HOME"});
  }

  // The grids: the other functions (fourteen cells, eight shown), the relations with verify
  // on, and the symbols of the conversion list.
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsVerify = 0;
  Type({"CATALOG", "↑", "OK"});
  EXPECT_EQ(Shown(), ExpectedGrid(0xEB09, 0, 8, 0));
  Type({"↑"});
  EXPECT_EQ(Shown(), ExpectedGrid(0xEB09, 6, 8, 6)) << "the last left cell, the window at the end";
  Type({"HOME"});
  fw::IsVerify = 1;
  Type({"CATALOG", "OK"});
  EXPECT_EQ(Shown(), ExpectedGrid(0xEB17, 0, 6, 0));
  Type({"HOME"});
  fw::IsVerify = 0;

  // The statistics catalogue comes first in the statistics mode; one variable shows the
  // 0x11 item of 0xEB0E, two variables the 0x10 item and 0xEB0F; both end with 0xEB10.
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 1;
  Type({"CATALOG", "OK"});
  EXPECT_EQ(Shown(), Expected(0xEB0B, Plain({0, 1, 2, 5}), 0));
  Type({"HOME"});
  fw::MODE_sub = 2;
  Type({"CATALOG", "OK"});
  EXPECT_EQ(Shown(), Expected(0xEB0B, Plain({0, 1, 3, 4}), 0));
  Type({"HOME"});
}

}  // namespace

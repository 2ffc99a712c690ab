// The input line in linear form on the headless machine: a firmware main fills the input
// buffer and the state, lays the line out and waits for a key; the screen is compared with
// one drawn directly from the rows the line must make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/linear_layout.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_harness.h"

namespace {

// A row of the expected screen: DrawString writes text at x, y.
struct Row {
  int x, y;
  std::string text;
};

// Reads bCursorX, bCursorY, bDispLocateY and ExpYsize from the machine. The defaulted == lets
// EXPECT_EQ compare whole placements.
struct Placement {
  uint32_t cursor_x, cursor_y, locate_y, exp_y;
  bool operator==(const Placement&) const = default;
};

// Lets gtest print a placement by its fields when a comparison fails.
void PrintTo(const Placement& p, std::ostream* os) {
  *os << "cursor (" << p.cursor_x << ", " << p.cursor_y << ") first row " << p.locate_y << " below "
      << p.exp_y;
}

// The values most cases share are the defaults: the calculation mode, a line being edited
// (StateInput 1) from x 0, no variable recalled and no table cursor.
struct Scenario {
  const char* name;
  std::string tokens;
  uint8_t font;
  uint8_t mode = fw::ModeCalculation;
  uint8_t recall = 0;  // gRclStrSW: the edited variable's letter comes first
  uint8_t table_cursor = 0;
  uint8_t state_disp = fw::DispCalculation;
  uint8_t state_input = fw::InputTyping;
  uint8_t locate_x = 0;
  // The cursor has no default, so every scenario must set it.
  uint8_t cursor;
  std::vector<Row> rows;  // what must show, row 0 aside
  bool row0_kept = true;  // the page is not cleared: the indicator row stays
  Placement placement;    // where the cursor and the line end up
};

// What the firmware main runs: the layout, or the expected rows drawn directly.
Scenario g_scenario;
// LayoutMain takes no arguments, so the scenario and the choice of branch reach it through these
// globals, set before each run.
bool g_draw_expected = false;

// Posts a key-wait request to the mailbox and lets 4000 ticks pass. The loop in LayoutMain repeats
// this, which is where the machine goes idle.
void WaitForKey() {
  *emu::MailboxRefs.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000);
}

// Both branches first clear both pages, draw row 0's indicators and set the font. The two screens
// can then differ only in what each branch draws after that.
void LayoutMain() {
  const Scenario& s = g_scenario;
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  fw::ClearVram(fw::ClearBothPagesAndLcd);
  fw::MODE_Main = s.mode;
  fw::SETUP_ANGLE = 5;
  fw::DrawStatusIndicators();  // row 0, which the rows and the scrolls leave alone
  fw::bFontSize = s.font;
  if (g_draw_expected) {
    // The expected screen drops row 0 only when the scenario says the layout clears the page.
    if (!s.row0_kept) fw::ClearVram(fw::ClearFirstPage);
    for (const Row& row : s.rows) fw::DrawString(row.x, row.y, row.text);
  } else {
    fw::gRclStrSW = s.recall;
    fw::TableCursor = s.table_cursor;
    fw::StateDisp = s.state_disp;
    fw::StateInput = s.state_input;
    fw::StateInputSub = fw::InputSubRelayoutBit;
    fw::bDispLocateX = s.locate_x;
    fw::bDispLocateY = 1;
    fw::bCursolPos = s.cursor;
    // Zero-filling first puts a terminator right after the copied tokens.
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    std::copy(s.tokens.begin(), s.tokens.end(), emu::INPUTBUFTOP.Data());
    fw::LayoutLinearInput(1);
  }
  fw::VramToLcd(0);
  for (;;) WaitForKey();
}

// Gives n digits cycling 1 to 9 and then 0, so Digits(12) is "123456789012". Rows of different
// lengths therefore show distinct text.
std::string Digits(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += static_cast<char>('0' + (i + 1) % 10);
  return text;
}

// Takes the half-open range from..to, so Part(d40, 32, 40) is the last 8 characters.
std::string Part(const std::string& text, int from, int to) {
  return text.substr(from, to - from);
}

struct Shown {
  std::string screen;
  Placement placement;
};

// Runs the firmware main on a fresh machine until it waits for a key.
Shown RunMain(bool draw_expected) {
  // Each run builds a fresh harness, so the layout and expected runs do not share state.
  g_draw_expected = draw_expected;
  dorvelle::test::MachineHarness machine;
  machine.UseFirmwareMain(LayoutMain);
  machine.Start();
  EXPECT_TRUE(machine.WaitUntilIdle());
  // The leading newline puts the art on its own line in failure output. Its first art line then
  // follows at offset 1, which the row-0 check reads.
  return {"\n" + machine.ScreenArt(),
          {machine.Variable("bCursorX"), machine.Variable("bCursorY"), machine.Variable("bDispLocateY"),
           machine.Variable("ExpYsize")}};
}

TEST(LinearLayoutOnMachineTest, RowsWrapScrollAndPlaceTheCursor) {
  const std::string d40 = Digits(40), d80 = Digits(80), d120 = Digits(120);
  // The rows below expect token 0x77 to draw as four characters, split across the row end after
  // the 15 digits.
  const std::string sine = Digits(15) +
                           "\x77"
                           "2\xD0";
  // The small font is 6 pixels wide and 10 high, so 40 digits make rows at y 1 and 11, and cursor
  // 35 is column 3 at x 18. The large font is 11 by 14, so cursor 80 after the letter is column 5
  // from x 22, at 77. With the table cursor, rows of 12 from x 55 put cursor 119 at 55 + 11 * 11 =
  // 176. exp_y is one row below the last row. With the cursor on the first row, eight rows of 17
  // give exp_y 1 + 8 * 14 = 113, though only four show.
  const Scenario scenarios[] = {
      {.name = "40 characters, small font from x 0: rows of 32",
       .tokens = d40,
       .font = fw::kFontSmall9,
       .cursor = 35,
       .rows = {{0, 1, Part(d40, 0, 32)}, {0, 11, Part(d40, 32, 40)}},
       .placement = {.cursor_x = 18, .cursor_y = 11, .locate_y = 1, .exp_y = 21}},
      {.name = "80 characters, small font after the edited variable's letter: rows of 30",
       .tokens = d80,
       .font = fw::kFontSmall9,
       .recall = 1,
       .cursor = 80,
       .rows = {{0, 1, "A="},
                {12, 1, Part(d80, 0, 30)},
                {12, 11, Part(d80, 30, 60)},
                {12, 21, Part(d80, 60, 80)}},
       .placement = {.cursor_x = 132, .cursor_y = 21, .locate_y = 1, .exp_y = 31}},
      {.name = "120 characters, small font in the table: rows of 27",
       .tokens = d120,
       .font = fw::kFontSmall9,
       .mode = fw::ModeFunctionTable,
       .cursor = 0,
       .rows = {{30, 1, Part(d120, 0, 27)},
                {30, 11, Part(d120, 27, 54)},
                {30, 21, Part(d120, 54, 81)},
                {30, 31, Part(d120, 81, 108)},
                {30, 41, Part(d120, 108, 120)}},
       .placement = {.cursor_x = 30, .cursor_y = 1, .locate_y = 1, .exp_y = 51}},
      {.name = "40 characters, large font from x 0: rows of 17",
       .tokens = d40,
       .font = fw::kFontLarge,
       .cursor = 17,
       .rows = {{0, 1, Part(d40, 0, 17)}, {0, 15, Part(d40, 17, 34)}, {0, 29, Part(d40, 34, 40)}},
       .placement = {.cursor_x = 0, .cursor_y = 15, .locate_y = 1, .exp_y = 43}},
      {.name = "80 characters, large font after the edited variable's letter: two rows and the letter scroll "
               "away",
       .tokens = d80,
       .font = fw::kFontLarge,
       .recall = 1,
       .cursor = 80,
       .rows = {{22, 1, Part(d80, 30, 45)},
                {22, 15, Part(d80, 45, 60)},
                {22, 29, Part(d80, 60, 75)},
                {22, 43, Part(d80, 75, 80)}},
       .placement = {.cursor_x = 77, .cursor_y = 43, .locate_y = 1, .exp_y = 57}},
      {.name = "120 characters, large font with the table cursor: rows of 12, six scroll away",
       .tokens = d120,
       .font = fw::kFontLarge,
       .table_cursor = 1,
       .cursor = 119,
       .rows = {{55, 1, Part(d120, 72, 84)},
                {55, 15, Part(d120, 84, 96)},
                {55, 29, Part(d120, 96, 108)},
                {55, 43, Part(d120, 108, 120)}},
       .placement = {.cursor_x = 176, .cursor_y = 43, .locate_y = 1, .exp_y = 57}},
      {.name = "cursor on the first row: the page does not scroll it away",
       .tokens = d120,
       .font = fw::kFontLarge,
       .cursor = 0,
       .rows = {{0, 1, Part(d120, 0, 17)},
                {0, 15, Part(d120, 17, 34)},
                {0, 29, Part(d120, 34, 51)},
                {0, 43, Part(d120, 51, 68)}},
       .placement = {.cursor_x = 0, .cursor_y = 1, .locate_y = 1, .exp_y = 113}},
      {.name = "base-n mode: a fresh line starts at y 15",
       .tokens = d40,
       .font = fw::kFontSmall9,
       .mode = fw::ModeBaseN,
       .state_input = fw::InputBrowsingBit | fw::InputTyping,
       .cursor = 40,
       .rows = {{0, 15, Part(d40, 0, 32)}, {0, 25, Part(d40, 32, 40)}},
       .row0_kept = false,
       .placement = {.cursor_x = 48, .cursor_y = 25, .locate_y = 15, .exp_y = 35}},
      {.name = "cursor on a function split over two rows: its first character's cell",
       .tokens = sine,
       .font = fw::kFontLarge,
       .cursor = 15,
       .rows = {{0, 1, Digits(15) + "si"}, {0, 15, "n(2)"}},
       .placement = {.cursor_x = 165, .cursor_y = 1, .locate_y = 1, .exp_y = 29}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    g_scenario = s;
    const Shown laid_out = RunMain(false);
    // The layout must produce exactly the screen drawn directly from the scenario's rows.
    EXPECT_EQ(laid_out.screen, RunMain(true).screen);
    // A screen that begins with two newlines has an empty first line of art. That must happen
    // exactly when the scenario does not keep row 0.
    EXPECT_EQ(laid_out.screen.substr(0, 2) != "\n\n", s.row0_kept);
    EXPECT_EQ(laid_out.placement, s.placement);
  }
}

}  // namespace

// Editors stay on the screen while one of their values is typed, in both input styles; the
// table's range screen gives BACK back to the list; the list's frequency header sits inside
// its column. By keys on the real firmware thread, checked on the screen.
#include <gtest/gtest.h>

#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/machine_link.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr int PageWidth = 192;
constexpr int PageRows = 64;

struct Editor {
  const char* name;
  const char* enter;  // from the mode menu to the editor, its cursor on a field
  uint8_t disp;       // StateDisp of the editor
  int entry_top;      // first row of the area the typed line takes
  int entry_rows;     // rows of that area
  int entry_right;    // last column of that area (a scroll bar may lie beyond)
  int margin;         // first column of the typed value
  const char* first;  // the first key typed
  int ink;            // the first dark column of its glyph, from the margin
};

// The field rows (a range or parameter row: 15 rows from one above the row at 16 × field + 2)
// put the value after the label, at 77 with the large multi-line font; under a grid the
// line takes the bottom rows 50-63 from the left edge. The large 7 starts two columns into
// its cell, the = of a formula three.
constexpr Editor Editors[] = {
    {"statistics list, one variable", "→ OK OK 5 OK", fw::DispList, 50, 14, 191, 0, "7", 2},
    {"normal distribution's lower bound", "→ → OK ↓ ↓ ↓ OK", fw::DispValueView, 17, 15, 187, 77, "7", 2},
    {"equation coefficients", "↓ ↓ OK OK OK", fw::DispCoefficientEditor, 50, 14, 191, 0, "7", 2},
    {"spreadsheet cell", "→ → → OK", fw::DispSheet, 50, 14, 191, 0, "7", 2},
    {"spreadsheet formula", "→ → → OK", fw::DispSheet, 50, 14, 191, 0, "SHIFT (", 3},
    {"table range's start", "↓ → → OK TOOLS OK", fw::DispForm, 17, 15, 187, 77, "7", 2},
    {"graph view window's x min", "→ → → → OK TOOLS OK ↓", fw::DispForm, 17, 15, 187, 77, "7", 2},
    {"vector elements", "← ← ← OK TOOLS OK OK ↓ OK OK", fw::DispVector, 50, 14, 191, 0, "7", 2},
};

bool Dark(const emu::PixelBuffer& pixels, int x, int y) {
  return (pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) != 0;
}

// The pixels of a rectangle as text: what the screen shows there, for a readable failure.
std::string Area(const MachineHarness& machine, int x0, int x1, int y0, int y1) {
  const emu::PixelBuffer pixels = machine.Pixels();
  std::string art;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x)
      art += "0123"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += '\n';
  }
  return art;
}

// The leftmost dark column of the rectangle, -1 when it is blank.
int LeftmostInk(const MachineHarness& machine, int x0, int x1, int y0, int y1) {
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y)
      if (Dark(pixels, x, y)) return x;
  return -1;
}

// What must not change while a value is typed: every row above the entry area, the
// label left of the value and every row below it; a field's editor takes its scroll bar
// away while the value is typed.
struct EditorPicture {
  std::string above;
  std::string label;
  std::string below;
};

EditorPicture Picture(const MachineHarness& machine, const Editor& e) {
  const int last = e.entry_top + e.entry_rows - 1;
  return {Area(machine, 0, e.entry_right, 1, e.entry_top - 1),
          e.margin > 0 ? Area(machine, 0, e.margin - 1, e.entry_top, last) : "",
          last < PageRows - 1 ? Area(machine, 0, e.entry_right, last + 1, PageRows - 1) : ""};
}

void ExpectEditorKept(const EditorPicture& before, const EditorPicture& now, const char* when) {
  EXPECT_EQ(now.above, before.above) << when << ": the rows above the entry area";
  EXPECT_EQ(now.label, before.label) << when << ": the label left of the value";
  EXPECT_EQ(now.below, before.below) << when << ": the rows below the entry area";
}

TEST(EditorEntryOnMachine, EachEditorStaysShownWhileItsValueIsTypedAndAfterAc) {
  for (const uint8_t natural : {1, 0}) {
    for (const Editor& e : Editors) {
      SCOPED_TRACE(std::string(e.name) + (natural != 0 ? ", natural input" : ", linear input"));
      MachineHarness machine;
      machine.Start();
      ASSERT_TRUE(machine.WaitUntilIdle());
      fw::IsSetup2D = natural;
      TypeKeys(machine, e.enter);
      ASSERT_EQ(machine.Variable("StateDisp"), e.disp);
      ASSERT_EQ(machine.Variable("SETUP_MultiLineFontSize"), 14u);
      const EditorPicture before = Picture(machine, e);
      ASSERT_NE(before.above.find('3'), std::string::npos) << "the editor is drawn";
      const int last = e.entry_top + e.entry_rows - 1;

      TypeKeys(machine, e.first);
      ASSERT_EQ(machine.Variable("StateInput"), fw::InputTyping) << "typing";
      ExpectEditorKept(before, Picture(machine, e), "after the first key");
      EXPECT_EQ(LeftmostInk(machine, e.margin, e.entry_right, e.entry_top, last), e.margin + e.ink)
          << Area(machine, 0, e.entry_right, e.entry_top, last);

      TypeKeys(machine, "8");
      ExpectEditorKept(before, Picture(machine, e), "after the second key");

      TypeKeys(machine, "AC");
      EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping) << "still typing, on an empty line";
      EXPECT_TRUE(machine.InputLine().empty());
      ExpectEditorKept(before, Picture(machine, e), "after AC");
      EXPECT_EQ(LeftmostInk(machine, e.margin + 4, e.entry_right, e.entry_top, last), -1)
          << "only the cursor is left of the value\n"
          << Area(machine, 0, e.entry_right, e.entry_top, last);
    }
  }
}

TEST(EditorEntryOnMachine, BackOnTheTableRangeScreenShowsTheTableAgain) {
  for (const char* leave : {"BACK", "AC"}) {
    SCOPED_TRACE(leave);
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "↓ → → OK");
    ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeFunctionTable);
    const std::string list = machine.ScreenArt();
    TypeKeys(machine, "TOOLS OK");
    ASSERT_EQ(machine.Variable("StateDisp"), fw::DispForm) << "the range screen";
    ASSERT_NE(machine.ScreenArt(), list);

    TypeKeys(machine, leave);
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeFunctionTable);
    EXPECT_EQ(machine.Variable("StateMain"), 0u) << "not the mode menu";
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
    EXPECT_EQ(machine.ScreenArt(), list);
    // The list still takes its keys: an x typed into the first row.
    TypeKeys(machine, "3 OK");
    EXPECT_EQ(machine.Variable("xListLine"), 1u);
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeFunctionTable);
  }
}

// The frequency header lies between the grey grid lines of its column, centred: as many
// blank columns left of its ink as right of it, give or take the glyphs' own blank column.
TEST(EditorEntryOnMachine, TheFrequencyHeaderIsCentredInItsColumn) {
  const struct {
    const char* type_keys;
    int left_line, right_line;
  } cases[] = {{"OK", 61, 103}, {"↓ OK", 103, 145}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type_keys);
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, "→ OK");
    TypeKeys(machine, c.type_keys);
    ASSERT_EQ(machine.Variable("StateDisp"), fw::DispList);
    ASSERT_EQ(machine.Variable("IsFrequency"), 1u);
    const emu::PixelBuffer pixels = machine.Pixels();
    int left = -1;
    int right = -1;
    for (int y = 2; y < 10; ++y) {
      for (int x = 0; x < PageWidth; ++x) {
        if ((pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) != 3) continue;
        if (x > c.left_line && (left < 0 || x < left)) left = x;
        if (x > c.left_line && x < c.right_line + 6) right = std::max(right, x);
      }
      for (const int line : {c.left_line, c.right_line})
        EXPECT_EQ(pixels[static_cast<std::size_t>(y * emu::PixelStride + line)] & 3, 2) << "line " << line;
    }
    ASSERT_GE(left, 0) << "the header is drawn";
    EXPECT_LT(right, c.right_line);
    const int blank_left = left - c.left_line - 1;
    const int blank_right = c.right_line - right - 1;
    EXPECT_LE(std::abs(blank_left - blank_right), 2) << left << ".." << right;
  }
}

}  // namespace

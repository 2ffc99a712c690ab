// A value shown is a value kept: every value editor, by keys on the real firmware thread,
// stores what is typed, draws it as characters (a minus as a minus), and when it is opened
// and confirmed without a change keeps the same fourteen bytes, in Norm 1 and in Fix 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/apps/stat_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/glyph_cells.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;
using fw::BcdNumber;

// ---- Reading a text back from the screen ---------------------------------------------

// Where a text is drawn: its first cell's corner, or the right end of its last cell.
struct TextAt {
  int x;
  int y;
  uint8_t font;
  bool right_aligned;
};

// The characters a number's text is drawn with, and how the reading writes them: the minus
// 0x60 as "-", the times-ten glyph as "E" followed by the exponent's sign and digits.
struct ReadableGlyph {
  uint16_t code;
  char shown;
};
constexpr ReadableGlyph kGlyphs[] = {
    {'0', '0'},  {'1', '1'},  {'2', '2'},  {'3', '3'},  {'4', '4'},  {'5', '5'},  {'6', '6'},
    {'7', '7'},  {'8', '8'},  {'9', '9'},  {'.', '.'},  {0x60, '-'}, {0x90, 'E'}, {0x91, '+'},
    {0x92, '-'}, {0xA0, '0'}, {0xA1, '1'}, {0xA2, '2'}, {0xA3, '3'}, {0xA4, '4'}, {0xA5, '5'},
    {0xA6, '6'}, {0xA7, '7'}, {0xA8, '8'}, {0xA9, '9'}, {'(', '('},  {')', ')'},
};

bool Dark(const emu::PixelBuffer& pixels, int x, int y) {
  return (pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) == 3;
}

// Whether the cell at (x, y) shows `cell`, as drawn or inverted under a cursor bar.
bool Shows(const emu::PixelBuffer& pixels, int x, int y, const fw::GlyphCell& cell) {
  if (cell.rows == 0 || x < 0 || x + cell.width > 192) return false;
  bool plain = true;
  bool inverted = true;
  for (int r = 0; r < cell.rows && y + r < 64; ++r) {
    for (int c = 0; c < cell.width; ++c) {
      const bool ink = ((cell.bits[static_cast<std::size_t>(r)] >> (cell.width - 1 - c)) & 1) != 0;
      const bool dark = Dark(pixels, x + c, y + r);
      plain = plain && dark == ink;
      inverted = inverted && dark != ink;
    }
  }
  return plain || inverted;
}

// The rest of a text from the pen at x: the first reading of the cells that ends on a
// blank cell, trying every glyph that fits at each step in an ordinary cell and in the
// narrow one (an exponent's tens digit in the large font); "?" marks a cell no glyph shows.
std::string ReadFrom(const emu::PixelBuffer& pixels, int x, int y, bool right_aligned) {
  const fw::GlyphCell blank = fw::ComposeGlyphCell(' ');
  const int blank_at = right_aligned ? x - blank.width : x;
  if (blank_at < 0 || blank_at + blank.width > 192 || Shows(pixels, blank_at, y, blank)) return "";
  for (const bool narrow : {false, true}) {
    for (const ReadableGlyph& glyph : kGlyphs) {
      const fw::GlyphCell cell = fw::ComposeGlyphCell(glyph.code, narrow);
      const int at = right_aligned ? x - cell.width : x;
      if (!Shows(pixels, at, y, cell)) continue;
      const std::string rest = ReadFrom(pixels, right_aligned ? at : at + cell.width, y, right_aligned);
      if (rest.find('?') != std::string::npos) continue;
      return right_aligned ? rest + glyph.shown : glyph.shown + rest;
    }
  }
  return "?";
}

// The text drawn in `font` whose cells start at x (or, `right_aligned`, end at x) on row y.
// A right-aligned line is placed by the width of ordinary cells, so that one with a narrow
// cell ends that much short of x: the first end from x leftwards that reads whole is taken.
std::string ReadText(const MachineHarness& machine, const TextAt& where) {
  constexpr int kNarrowShortfall = 11 - fw::kNarrowCellWidth;
  const uint8_t kept_font = fw::bFontSize;
  fw::bFontSize = where.font;
  const emu::PixelBuffer pixels = machine.Pixels();
  std::string text = ReadFrom(pixels, where.x, where.y, where.right_aligned);
  for (int end = where.x - 1;
       where.right_aligned && text.find('?') != std::string::npos && end >= where.x - kNarrowShortfall;
       --end) {
    text = ReadFrom(pixels, end, where.y, true);
  }
  fw::bFontSize = kept_font;
  return text;
}

// ---- The editors ------------------------------------------------------------------------

// The values typed, by their keys, and the number the entry makes of them.
enum Value { MinusThree, OneThird, TenToMinusFive, Huge, TwelveDigits, ValueCount };
struct Typed {
  const char* keys;
  const char* number;
};
constexpr Typed kValues[ValueCount] = {
    {"SHIFT - 3", "-3"},
    {"1 ÷ 3", "0.33333333333333333333333"},
    {"1 ×10 SHIFT - 5", "1e-5"},
    {"SHIFT - 1 . 2 3 ×10 4 5", "-1.23e45"},
    {"1 2 3 4 5 6 7 8 9 0 1 2", "123456789012"},
};
constexpr unsigned All = (1u << ValueCount) - 1;
constexpr unsigned Only(std::initializer_list<Value> values) {
  unsigned mask = 0;
  for (const Value v : values) mask |= 1u << v;
  return mask;
}

// The texts an editor draws for the values in Norm 1 and in Fix 2, as ReadText writes them:
// "E" for the times-ten glyph, the exponent's sign and digits after it.
struct ShownTexts {
  const char* norm1[ValueCount];
  const char* fix2[ValueCount];
};
// Six characters, the short form whatever the display setup.
constexpr ShownTexts kSixCharacters = {{"-3", "0.3333", "1E-5", "-1E+45", "1E+11"},
                                       {"-3", "0.3333", "1E-5", "-1E+45", "1E+11"}};
constexpr ShownTexts kTenCharacters = {{"-3", "0.33333333", "1E-5", "-1.23E+45", "1.2345E+11"},
                                       {"-3", "0.33333333", "1E-5", "-1.23E+45", "1.2345E+11"}};
// The value line under a cell: the display setup's form (Fix 2 keeps no sign for a value
// that rounds to zero).
constexpr ShownTexts kValueLine = {{"-3", "0.3333333333", "1E-5", "-1.23E+45", "1.23456789E+11"},
                                   {"-3.00", "0.33", "0.00", "-1.23E+45", "1.23456789E+11"}};

struct Editor {
  const char* name;
  const char* open;    // from the mode menu to the editor
  const char* start;   // from there to the field, ready to type into it
  const char* show;    // after the value is confirmed: to where the value is drawn
  const char* reopen;  // from there: open the field and confirm it unchanged; null: typing is
                       // the only way into the field
  uint16_t address;    // of the field's number
  TextAt text;
  const ShownTexts* shown;
  unsigned values;  // those the field's range takes
};

constexpr TextAt kFieldRow0{77, 2, fw::kFontLarge, false};
constexpr TextAt kFieldRow1{77, 18, fw::kFontLarge, false};
constexpr TextAt kBottomLine{192, 50, fw::kFontLarge, true};
constexpr TextAt kListBottomLine{192, 56, fw::kFontSmall7, true};
constexpr TextAt kVariableARow{12, 2, fw::kFontSmall9, false};

// The number line's view of the line x = 5, then its window settings.
#define NUMBER_LINE_WINDOW "← OK ↓ ↓ OK OK ↓ ↓ OK 5 OK OK ↓ ↓ OK TOOLS OK"

// The table range, the distribution form and the variable editor open an empty line: a
// confirm without a change stores nothing there.
const Editor kEditors[] = {
    {"number line centre", NUMBER_LINE_WINDOW " ↓", "", "", "↑ OK OK ↑",
     fw::line_result_data.center.Address(), kFieldRow1, &kSixCharacters,
     Only({MinusThree, OneThird, TenToMinusFive})},
    {"number line graduation", NUMBER_LINE_WINDOW, "", "", "↑ OK OK ↑",
     fw::line_result_data.scaleSize.Address(), kFieldRow0, &kSixCharacters, Only({OneThird, TenToMinusFive})},
    {"graph Xmin", "→ → → → OK TOOLS OK ↓", "", "", "↑ OK OK ↑", fw::graph_xmin.Address(), kFieldRow1,
     &kSixCharacters, All},
    {"table range start", "↓ → → OK TOOLS OK", "", "↑", "OK OK BACK", fw::TableStart.Address(), kFieldRow1,
     &kTenCharacters, All},
    {"distribution lower bound", "→ → OK ↓ ↓ ↓ OK", "", "↑", "OK OK BACK", fw::DistrLower, kFieldRow1,
     &kSixCharacters, All},
    {"statistics cell", "→ OK OK", "", "↑", nullptr, fw::StatList.Address(), kListBottomLine, &kValueLine,
     All},
    {"equation coefficient", "↓ ↓ OK OK OK", "", "←", nullptr, fw::MatVctEqnStart, kBottomLine, &kValueLine,
     All},
    {"ratio term", "← ← OK OK", "", "PAGEUP", nullptr, emu::APPWORK.Address(), kBottomLine, &kValueLine, All},
    {"vector element", "← ← ← OK TOOLS OK OK ↓ OK OK", "", "↑", nullptr, fw::MatrixSlotA, kBottomLine,
     &kValueLine, All},
    {"sheet cell", "→ → → OK", "", "↑", "OK OK ↑", fw::SheetData, kBottomLine, &kValueLine, All},
    {"variable A", "OK VARIABLE", "OK ↓ OK", "", "OK ↓ OK OK BACK",
     fw::VariableSlotRe(fw::VariableSlot::A).Address(), kVariableARow, &kTenCharacters, All},
};

BcdNumber Stored(uint16_t address) {
  BcdNumber number;
  std::memcpy(number.data(), emu::EmuHostAddress(address), fw::BcdBytes);
  return number;
}

BcdNumber Result() {
  return Stored(emu::KEKKADATA.Address());
}

struct DisplaySetting {
  const char* name;
  const char* keys;  // from the mode menu back to it
  bool fix2;
};
constexpr DisplaySetting kSettings[] = {
    {"Norm 1", "", false},
    {"Fix 2", "OK SETTINGS OK ↓ ↓ OK OK ↓ ↓ OK AC HOME", true},
};

void StartIn(MachineHarness& machine, const DisplaySetting& setting) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, setting.keys);
  ASSERT_EQ(fw::SETUP_DISP, setting.fix2 ? 8 : 0);
  ASSERT_EQ(fw::SETUP_FIG, setting.fix2 ? 2 : 0);
}

TEST(ValueEditorsRoundTrip, EveryEditorStoresDrawsAndKeepsTheValueTyped) {
  for (const DisplaySetting& setting : kSettings) {
    for (const Editor& editor : kEditors) {
      SCOPED_TRACE(std::string(editor.name) + " in " + setting.name);
      MachineHarness machine;
      StartIn(machine, setting);
      TypeKeys(machine, editor.open);
      for (int v = 0; v < ValueCount; ++v) {
        if ((editor.values & (1u << v)) == 0) continue;
        SCOPED_TRACE(kValues[v].keys);
        TypeKeys(machine, editor.start);
        TypeKeys(machine, kValues[v].keys);
        TypeKeys(machine, "OK");
        const BcdNumber typed = Stored(editor.address);
        EXPECT_TRUE(SameNumber(typed, Num(kValues[v].number)));

        TypeKeys(machine, editor.show);
        const ShownTexts& shown = *editor.shown;
        EXPECT_EQ(ReadText(machine, editor.text), setting.fix2 ? shown.fix2[v] : shown.norm1[v]);

        if (editor.reopen == nullptr) continue;
        TypeKeys(machine, editor.reopen);
        EXPECT_TRUE(SameNumber(Stored(editor.address), typed)) << "opened and confirmed unchanged";
      }
    }
  }
}

TEST(ValueEditorsRoundTrip, ConfirmingXdotUnchangedLeavesXmaxAtTheStandardPresetsTen) {
  for (const DisplaySetting& setting : kSettings) {
    SCOPED_TRACE(setting.name);
    MachineHarness machine;
    StartIn(machine, setting);
    TypeKeys(machine, "→ → → → OK TOOLS OK");
    TypeKeys(machine, "OK ↓ ↓ OK");  // the standard preset; the cursor steps to Xmin
    ASSERT_TRUE(SameNumber(Stored(fw::graph_xmax.Address()), Num("10")));
    const BcdNumber dot = Stored(fw::graph_dotx.Address());
    TypeKeys(machine, "↓ ↓ ↓ OK OK");  // Xdot, opened and confirmed
    EXPECT_TRUE(SameNumber(Stored(fw::graph_dotx.Address()), dot));
    EXPECT_TRUE(SameNumber(Stored(fw::graph_xmax.Address()), Num("10")));
  }
}

TEST(ValueEditorsRoundTrip, ReconfirmingACellLeavesTheFormulaOnItAsItWas) {
  for (const DisplaySetting& setting : kSettings) {
    SCOPED_TRACE(setting.name);
    MachineHarness machine;
    StartIn(machine, setting);
    // A1 = 1/3, A2 = 3 x A1.
    TypeKeys(machine, "→ → → OK 1 ÷ 3 OK SHIFT ( 3 × SHIFT 4 1 OK ↑");
    ASSERT_TRUE(SameNumber(Result(), Num("1"))) << "A2";
    TypeKeys(machine, "↑ OK OK");  // A1 opened and confirmed; the cursor steps to A2
    EXPECT_TRUE(SameNumber(Result(), Num("1"))) << "A2";
    EXPECT_TRUE(SameNumber(Stored(fw::SheetData), Num("0.33333333333333333333333"))) << "A1";
  }
}

}  // namespace

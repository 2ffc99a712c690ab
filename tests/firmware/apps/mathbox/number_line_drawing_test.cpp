// The number line's view in pixels: end marks, each kind of line against the window, and the
// axis with its ticks, labels, separator and the selected line's caption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::PixelLevel;
using dorvelle::test::RowArt;

// Returns RowArt of the first page for rows y0 to y1 - 1 and columns x0 to x1 - 1, one line of
// text per row.
std::string Art(int y0, int y1, int x0, int x1) {
  std::string art;
  for (int y = y0; y < y1; ++y) art += RowArt(fw::FirstPage(), y, x0, x1) + "\n";
  return art;
}

// The same 63-by-192 area that the on-machine tests read from the screen.
std::string Page() {
  return Art(1, 64, 0, 192);
}

// Writes the line the way SetLine does, then adds the BCD forms of a and b and records the line's
// address in pLines[index]. Index 0, 1 or 2 picks line A, B or C. b defaults to "0" for line types
// that use one bound.
void PutLine(int index, uint16_t type, const char* a, const char* b = "0") {
  const emu::RamArea lines[] = {fw::line_a, fw::line_b, fw::line_c};
  const emu::RamArea& line = lines[index];
  std::memset(line.Data(), 0, line.Size());
  line[fw::LineTypeOffset] = type & 0xFF;
  line[fw::LineTypeOffset + 1] = type >> 8;
  std::strcpy(reinterpret_cast<char*>(line.Data() + fw::LineDataAOffset), a);
  std::strcpy(reinterpret_cast<char*>(line.Data() + fw::LineDataBOffset), b);
  std::memcpy(line.Data() + fw::LineObcdAOffset, Num(a).data(), fw::BcdBytes);
  std::memcpy(line.Data() + fw::LineObcdBOffset, Num(b).data(), fw::BcdBytes);
  fw::line_result_data.pLines[index] = line.Address();
}

class NumberLineDrawingTest : public dorvelle::test::BcdTest {
 protected:
  // Sets the draw state each test starts from, clears the first page and zeroes line_result_data.
  // It marks every line undefined by writing 0xFF to its first two bytes, which the page tests
  // read as the 16-bit value 0xFFFF.
  void SetUp() override {
    BcdTest::SetUp();
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
    fw::bWriteType = 0;
    fw::bFontSize = fw::kFontLarge;
    fw::ClearVram(fw::ClearFirstPage);
    std::memset(fw::line_result_data.area.Data(), 0, fw::line_result_data.area.Size());
    for (const auto& line : {fw::line_a, fw::line_b, fw::line_c}) {
      line[0] = 0xFF;
      line[1] = 0xFF;
    }
  }
};

// The marks from their table, drawn over a light background so that the hollows show.
TEST_F(NumberLineDrawingTest, EndMarksHaveTheirShapes) {
  // Kinds 0 and 1 fill a 7-by-7 cell and kinds 2 and 3 a 9-by-9 cell; kinds 1 and 3 are hollow.
  // Kind 4 draws nothing over its 9-by-3 area.
  struct Case {
    uint8_t kind;
    std::string art;
  } cases[] = {
      {0, ".......\n"
          "..ooo..\n"
          ".ooooo.\n"
          ".ooooo.\n"
          ".ooooo.\n"
          "..ooo..\n"
          ".......\n"},
      {1, ".......\n"
          "..ooo..\n"
          ".o   o.\n"
          ".o   o.\n"
          ".o   o.\n"
          "..ooo..\n"
          ".......\n"},
      {2, ".........\n"
          "...ooo...\n"
          "..ooooo..\n"
          ".ooooooo.\n"
          ".ooooooo.\n"
          ".ooooooo.\n"
          "..ooooo..\n"
          "...ooo...\n"
          ".........\n"},
      {3, ".........\n"
          "...ooo...\n"
          "..ooooo..\n"
          ".ooo ooo.\n"
          ".oo   oo.\n"
          ".ooo ooo.\n"
          "..ooooo..\n"
          "...ooo...\n"
          ".........\n"},
      {4, ".........\n"
          ".........\n"
          ".........\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.kind});
    fw::ClearVram(fw::ClearFirstPage);
    fw::GradationType = 1;
    // The level-1 background makes a hollow show as a space (level 0) inside '.' (level 1). Kinds
    // 0 to 3 leave GradationType at 3, even though the mark was drawn with 2.
    fw::FillRect(40, 10, 12, 12, 1);
    fw::DrawEndMark(41, 11, c.kind, 2);
    if (c.kind < 4) {
      EXPECT_EQ(fw::GradationType, 3);
    }
    // The first newline gives the width, and the string length divided by width + 1 gives the
    // height. For example, kind 0's 56 characters over 8 per row give 7 rows.
    const int size = c.art.find('\n');
    EXPECT_EQ(Art(10, 10 + static_cast<int>(c.art.size()) / (size + 1), 40, 40 + size), c.art);
  }
}

// Each line type against bounds inside, left and right of the window -8 to 8 (graduation 1,
// columns 13 + 10 (v + 8)). The expected picture is built from what the table names: the
// arrow characters, the stroke from x1 to x2 and the end marks (column, closed).
TEST_F(NumberLineDrawingTest, EachLineTypeDrawsItsPartOfTheWindow) {
  // Columns follow 13 + 10 (v + 8) for the bounds traced here. For example, v = 1 lands on 103 and
  // v = 3 on 123, matching the type 5 case.
  struct Mark {
    int x;
    bool closed;
  };
  struct Case {
    uint16_t type;
    const char* a;
    const char* b;
    bool selected;
    bool left_arrow, right_arrow;
    int x1, x2;  // no stroke when x1 is 0
    std::vector<Mark> marks;
  } cases[] = {
      {0, "0", "0", false, true, false, 15, 93, {{93, false}}},
      {1, "-8", "0", false, false, false, 15, 13, {{13, true}}},  // a at the left end: no arrow
      {0, "9", "0", false, true, false, 15, 180, {}},
      {1, "-9", "0", false, false, false, 0, 0, {}},
      {2, "0", "0", false, false, false, 0, 0, {{93, true}}},
      {2, "9", "0", false, false, false, 0, 0, {}},
      {3, "-9", "0", false, false, true, 11, 177, {}},
      {4, "2", "0", false, false, true, 113, 177, {{113, true}}},
      {3, "7.1", "0", true, false, true, 163, 177, {{163, false}}},  // a tenth right of a tick
      {3, "9", "0", false, false, false, 0, 0, {}},
      {5, "1", "3", false, false, false, 103, 123, {{103, false}, {123, false}}},
      {8, "-9", "9", false, false, false, 11, 180, {}},
      {6, "9", "10", false, false, false, 0, 0, {}},
      {7, "-10", "-9", false, false, false, 0, 0, {}},
      {7, "-9", "0.3", false, false, false, 11, 98, {{98, true}}},
      {6, "-1", "2", true, false, false, 83, 113, {{83, true}, {113, false}}},
      {8, "-7.8", "7.8", true, false, false, 13, 173, {{13, true}, {173, true}}},
  };
  fw::NumberLineWindow w;
  w.min = Num("-8");
  w.max = Num("8");
  w.scale = Num("1");
  w.center = Num("0");
  constexpr int y = 23;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " a " << c.a << " b " << c.b
                                      << (c.selected ? " selected" : ""));
    // A selected line is drawn at level 3 and three rows thick, y - 1 to y + 1; any other line is
    // level 2 and one row thick. For the mark kind, selection adds 2 and an open end adds 1.
    const uint8_t g = c.selected ? 3 : 2;
    fw::ClearVram(fw::ClearFirstPage);
    fw::bFontSize = fw::kFontSmall9;
    fw::GradationType = g;
    if (c.left_arrow) fw::DrawGlyph(10, y - 4, 0x9F);
    if (c.right_arrow) fw::DrawGlyph(175, y - 4, 0x9E);
    if (c.x1 != 0)
      for (int row = c.selected ? y - 1 : y; row <= (c.selected ? y + 1 : y); ++row)
        fw::DrawLineInGrey(c.x1, row, c.x2, row, g);
    // DrawEndMark puts a mark's centre g pixels right of and below the point it is given, as
    // EndMarksHaveTheirShapes shows for both sizes. Passing m.x - g and y - g therefore centres
    // the mark on m.x and y.
    for (const Mark& m : c.marks)
      fw::DrawEndMark(m.x - g, y - g, static_cast<uint8_t>((c.selected ? 2 : 0) + (m.closed ? 0 : 1)), g);
    // The expected picture is taken first. The page is then cleared and the real drawing is
    // compared against it over the whole page. DrawLineOnView must also leave the font at
    // kFontLarge.
    const std::string expected = Page();

    fw::ClearVram(fw::ClearFirstPage);
    fw::bFontSize = fw::kFontLarge;
    PutLine(0, c.type, c.a, c.b);
    EXPECT_EQ(fw::DrawLineOnView(fw::line_a, y, w, c.selected), 0);
    EXPECT_EQ(fw::bFontSize, fw::kFontLarge) << "the font comes back";
    EXPECT_EQ(Page(), expected);
  }
}

// x = 5 alone: the window 1 to 9 by 0.5, the point on the centre tick.
TEST_F(NumberLineDrawingTest, TheViewShowsAxisTicksLabelsAndTheSelectedLine) {
  // Computes the window for the single point 5 and copies it into line_result_data, where
  // DrawNumberLineView reads it. Called with 3, the view returns 8; called with 0, it draws with
  // line A selected and returns 0.
  PutLine(0, 2, "5");
  fw::NumberLineWindow w;
  ASSERT_EQ(fw::ComputeAutoView(w), 0);
  std::memcpy(fw::line_result_data.center.Data(), w.center.data(), fw::BcdBytes);
  std::memcpy(fw::line_result_data.min.Data(), w.min.data(), fw::BcdBytes);
  std::memcpy(fw::line_result_data.max.Data(), w.max.data(), fw::BcdBytes);
  std::memcpy(fw::line_result_data.scaleSize.Data(), w.scale.data(), fw::BcdBytes);
  EXPECT_EQ(fw::DrawNumberLineView(3), 8);
  ASSERT_EQ(fw::DrawNumberLineView(0), 0);
  EXPECT_EQ(fw::bFontSize, fw::kFontLarge);
  const std::string page = Page();
  SCOPED_TRACE(page);
  const auto level = [](int x, int y) { return PixelLevel(fw::FirstPage(), x, y); };
  // For each column, the test checks the axis at y 32 from x 11 to 180 and short ticks at y 33
  // every 10 pixels from 13 to 173. Long ticks at y 34 and 35 appear only at 13, 93 and 173. The
  // separator at y 47 is level 2 across all 192 columns.
  for (int x = 0; x < 192; ++x) {
    SCOPED_TRACE(x);
    if (x >= 11 && x <= 180) {
      EXPECT_EQ(level(x, 32), 3) << "axis and arrowhead";
    }
    const bool tick = x >= 13 && x <= 173 && (x - 13) % 10 == 0;
    if (x < 176) {
      EXPECT_EQ(level(x, 33) == 3, tick) << "ticks";
    }
    const bool long_tick = x == 13 || x == 93 || x == 173;
    if (x < 176) {
      EXPECT_EQ(level(x, 34) == 3 && level(x, 35) == 3, long_tick);
    }
    EXPECT_EQ(level(x, 47), 2) << "separator";
  }
  // The selected point: a filled 7 x 7 mark centred on (93, 23) in black.
  EXPECT_EQ(Art(20, 27, 90, 97), "  ###  \n ##### \n#######\n#######\n#######\n ##### \n  ###  \n");
  EXPECT_EQ(level(93, 20), 3);
  EXPECT_EQ(level(93, 26), 3);
  EXPECT_EQ(level(90, 21), 0);
  // Labels: "1" from x 12, "5" centred on 93, "9" ending at 174.
  for (int x = 0; x < 192; ++x) {
    bool lit = false;
    for (int y = 38; y < 47; ++y) lit = lit || level(x, y) != 0;
    if (lit) {
      EXPECT_TRUE((x >= 12 && x < 18) || (x >= 90 && x < 96) || (x >= 168 && x < 174)) << "label at " << x;
    }
  }
  // The caption row is what the page of the lines writes for line A.
  const std::string caption = Art(50, 64, 0, 192);
  fw::ClearVram(fw::ClearFirstPage);
  fw::DrawString(0, 50, "A:");
  fw::DrawLineCaption(fw::line_a, 50);
  EXPECT_EQ(caption, Art(50, 64, 0, 192));
}

// Rows go to the defined lines from C up; only the selected one is thick and dark.
TEST_F(NumberLineDrawingTest, DefinedLinesFillTheRowsFromTheBottom) {
  fw::NumberLineWindow w;
  std::memcpy(fw::line_result_data.min.Data(), Num("-8").data(), fw::BcdBytes);
  std::memcpy(fw::line_result_data.max.Data(), Num("8").data(), fw::BcdBytes);
  std::memcpy(fw::line_result_data.scaleSize.Data(), Num("1").data(), fw::BcdBytes);
  // The defined lines take the rows from y 23 upward in order A, B, C. One line gets 23, two lines
  // get 14 and 23, and three lines get 5, 14 and 23. Only the selected line is level 3 with lit
  // pixels directly above and below it; the others are level 2 with blank neighbours.
  struct Case {
    std::vector<int> defined;
    uint8_t selected;
    std::vector<int> rows;  // by line A, B, C; 0 for none
  } cases[] = {
      {{1}, 1, {0, 23, 0}},
      {{0, 2}, 0, {14, 0, 23}},
      {{0, 1, 2}, 2, {5, 14, 23}},
      {{0, 1, 2}, 1, {5, 14, 23}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "selected " << int{c.selected} << " lines " << c.defined.size());
    // Calling SetUp again clears the page and the lines between cases. It also zeroes
    // line_result_data, so the window has to be copied in again after it.
    SetUp();
    std::memcpy(fw::line_result_data.min.Data(), Num("-8").data(), fw::BcdBytes);
    std::memcpy(fw::line_result_data.max.Data(), Num("8").data(), fw::BcdBytes);
    std::memcpy(fw::line_result_data.scaleSize.Data(), Num("1").data(), fw::BcdBytes);
    // Type 8 from -2 to 2 covers columns 73 to 113, so column 93, for the value 0, falls on each
    // drawn line.
    for (int index : c.defined) PutLine(index, 8, "-2", "2");  // columns 73 to 113
    ASSERT_EQ(fw::DrawNumberLineView(c.selected), 0);
    for (int index = 0; index < 3; ++index) {
      const int y = c.rows[static_cast<std::size_t>(index)];
      if (y == 0) continue;
      const bool selected = index == c.selected;
      SCOPED_TRACE(index);
      EXPECT_EQ(PixelLevel(fw::FirstPage(), 93, y), selected ? 3 : 2);
      EXPECT_EQ(PixelLevel(fw::FirstPage(), 93, y - 1), selected ? 3 : 0);
      EXPECT_EQ(PixelLevel(fw::FirstPage(), 93, y + 1), selected ? 3 : 0);
    }
    // Any of the three rows not given to a line must be blank at column 93.
    for (int y : {5, 14, 23}) {
      bool used = false;
      for (int r : c.rows) used = used || r == y;
      if (!used) {
        EXPECT_EQ(PixelLevel(fw::FirstPage(), 93, y), 0) << "row " << y << " is empty";
      }
    }
  }
  (void)w;
}

}  // namespace

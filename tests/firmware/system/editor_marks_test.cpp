// The grid separator and the coefficient editor's brace.
#include "firmware/system/display/editor_marks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::PixelLevel;
using dorvelle::test::Points;

class EditorMarksTest : public dorvelle::test::PageDrawingTest {
 protected:
  // Reads whichever page DrawingPage currently returns.
  static Points Lit() { return dorvelle::test::LitPoints(fw::DrawingPage()); }

  // The 2×2 block whose top-left pixel is (x, y).
  static Points BlockAt(int x, int y) { return {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}; }
};

// The separator fills columns x and x+1 from row 11 to bottom inclusive. A right flag puts a block
// at x+2 and a left flag at x-2; top blocks cover rows 11-12 and bottom blocks cover bottom-1 and
// bottom. For x 40 and bottom 30, that is 40 line pixels plus one block.
TEST_F(EditorMarksTest, SeparatorRunsFromRowElevenWithTheFlaggedEndBlocks) {
  struct Case {
    const char* name;
    uint8_t flags;
    Points blocks;
  };
  const int x = 40, bottom = 30;
  const Case cases[] = {
      {"no flags", 0, {}},
      {"top right", fw::SeparatorTopRight, BlockAt(x + 2, 11)},
      {"top left", fw::SeparatorTopLeft, BlockAt(x - 2, 11)},
      {"bottom right", fw::SeparatorBottomRight, BlockAt(x + 2, bottom - 1)},
      {"bottom left", fw::SeparatorBottomLeft, BlockAt(x - 2, bottom - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::ClearVramPage();
    fw::DrawGridSeparator(x, bottom, c.flags);
    Points expected = c.blocks;
    for (int y = 11; y <= bottom; ++y) expected.insert({{x, y}, {x + 1, y}});
    EXPECT_EQ(Lit(), expected);
  }
}

TEST_F(EditorMarksTest, SeparatorDrawsInTheCurrentGreyLevel) {
  fw::GradationType = 1;
  fw::DrawGridSeparator(10, 20, fw::SeparatorTopRight);
  // (10, 15) is on the line and (12, 11) is in the top-right block, and both take GradationType.
  EXPECT_EQ(PixelLevel(fw::DrawingPage(), 10, 15), 1);
  EXPECT_EQ(PixelLevel(fw::DrawingPage(), 12, 11), 1);
}

TEST_F(EditorMarksTest, BracketIsOneConnectedBraceWithItsPointOnTheMarkedRow) {
  // The three placements the coefficient editor uses.
  struct Case {
    int bottom;
    int marked;
  };
  for (const Case& c : {Case{23, 13}, Case{35, 19}, Case{47, 25}}) {
    SCOPED_TRACE(c.bottom);
    fw::ClearVramPage();
    // The brace runs from row 4 to bottom, with both ends at column 6 and its point at column 3 on
    // the marked row.
    fw::DrawEditorBracket(4, 3, c.bottom, c.marked);
    const Points lit = Lit();
    // Exactly one pixel a row from top to bottom, so the brace has no gaps or doubles.
    for (int y = 0; y < fw::kPageRows; ++y) {
      int in_row = 0;
      for (const auto& [px, py] : lit) in_row += py == y;
      EXPECT_EQ(in_row, (y >= 4 && y <= c.bottom) ? 1 : 0) << "row " << y;
    }
    EXPECT_TRUE(lit.count({3, c.marked})) << "the point";
    EXPECT_TRUE(lit.count({6, 4})) << "the upper end";
    EXPECT_TRUE(lit.count({6, c.bottom})) << "the lower end";
    // Neighbouring rows never step more than one column: the curve reads as one stroke.
    int last_x = -1;
    for (int y = 4; y <= c.bottom; ++y) {
      for (const auto& [px, py] : lit) {
        if (py != y) continue;
        if (last_x >= 0) {
          EXPECT_LE(std::abs(px - last_x), 1) << "row " << y;
        }
        last_x = px;
      }
    }
  }
}

}  // namespace

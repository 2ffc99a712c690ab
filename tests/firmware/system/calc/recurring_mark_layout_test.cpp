// The recurring-decimal element in the natural display: digits framed four columns wider,
// anything else refused.
#include <gtest/gtest.h>

#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/natural_layout.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;

class RecurringMarkTest : public NaturalLineTest {};

// Each run of digits is measured after "0.1" twice, once plain and once wrapped in the mark's
// opening and closing bytes. The framed line must fit, be exactly four columns wider and be just
// as tall. The third run carries a non-digit byte that the mark still accepts.
TEST_F(RecurringMarkTest, DigitsAndNarrowSpacesAreFramedFourColumnsWider) {
  const TokenBytes prefix = {'0', '.', '1'};
  const TokenBytes digits_cases[] = {{'3'}, {'1', '4', '2', '8', '5', '7'}, {'1', '2', '3', 0x01, '4', '5'}};
  for (const TokenBytes& digits : digits_cases) {
    TokenBytes plain = prefix;
    plain.insert(plain.end(), digits.begin(), digits.end());
    TokenBytes marked = prefix;
    marked.push_back(0x2F);
    marked.push_back(0x1A);
    marked.insert(marked.end(), digits.begin(), digits.end());
    marked.push_back(0x1B);
    const fw::LayoutMeasure without = fw::MeasureLayoutText(LineOf(plain), true);
    const fw::LayoutMeasure with = fw::MeasureLayoutText(LineOf(marked), true);
    ASSERT_TRUE(with.fits) << digits.size();
    EXPECT_EQ(with.width, without.width + 4) << digits.size();
    EXPECT_EQ(with.height, without.height) << digits.size();
  }
}

// A point inside the mark, another token byte, a run with no digit, or a mark never closed all
// make the measure report no fit.
TEST_F(RecurringMarkTest, AnythingButDigitsIsRefused) {
  const TokenBytes refused[] = {
      {0x2F, 0x1A, '3', '.', '3', 0x1B},
      {0x2F, 0x1A, '3', 0xA6, '1', 0x1B},
      {0x2F, 0x1A, 0x10, 0x1B},
      {0x2F, 0x1A, '3'},  // never closed
  };
  for (const TokenBytes& line : refused) EXPECT_FALSE(fw::MeasureLayoutText(LineOf(line), true).fits);
}

// Lines that fit are drawn. The topmost lit row must be the frame's bar, at least eight pixels
// long. Column 190, one in from the right edge, must be lit in at least five rows from that bar
// down.
TEST_F(RecurringMarkTest, TheDrawPassFramesTheDigits) {
  const TokenBytes marked = {'0', '.', 0x2F, 0x1A, '3', 0x1B};
  ASSERT_EQ(fw::DrawResultLayout(LineOf(marked), 0), fw::ResultLayout::Fits);
  const fw::PagePlanes page = fw::DrawingPage();
  // The frame's bar is the topmost drawn row; it spans the framed digit and its inset.
  int top = 64;
  // The outer test stops the scan once a lit row is found. The inner loop only sets the same row
  // again, so top keeps the first lit row.
  for (int y = 0; y < 64 && top == 64; ++y)
    for (int x = 0; x < 192; ++x)
      if (PixelLevel(page, x, y) != 0) top = y;
  ASSERT_LT(top, 64);
  int run = 0;
  for (int x = 0; x < 192; ++x) run += PixelLevel(page, x, top) != 0;
  EXPECT_GE(run, 8) << RowArt(page, top);
  int tick_rows = 0;
  for (int y = top; y < 64; ++y) tick_rows += PixelLevel(page, 191 - 1, y) != 0;
  EXPECT_GE(tick_rows, 5) << "the right tick";
}

}  // namespace

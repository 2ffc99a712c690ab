/*
 * Draws the spreadsheet screen into VRAM. DrawSheet gathers the values of the 4 by 4 window that
 * starts at row bDispTop and column bDispTop2. It then clears a page and draws the grid bands and
 * lines, the column letters, the cursor's header and row bands, the row numbers and the value
 * grid. When NowKeyCode is a value command key, all of this is skipped and only the bottom line is
 * drawn. That line shows the pick, copy or cut prompt, or else the cursor cell: its formula
 * tokens, right-aligned when short, or its number, with the text also reported to the host.
 */
#include "firmware/apps/sheet/sheet_screen.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/row_numbers.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/value_grid.h"
#include "firmware/system/text/messages.h"
#include "runtime/emu_memory.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

constexpr int kBottomLine = 50;
// 17 characters at 11 pixels each start at x 5 when right-aligned against x 192, the same margin a
// left-aligned text gets.
constexpr int kLongestRightAligned = 17;
// Messages 236 (pick a cell) and 234 (paste where), the copy and cut glyphs.
constexpr std::string_view kPickPrompt = "\x02\xEC";
constexpr std::string_view kCopyPrompt = "\xF0\x3A\x02\xEA";
constexpr std::string_view kCutPrompt = "\xF0\x39\x02\xEA";

// Sets the grey level in GradationType, then fills the rectangle.
void Band(int x, int y, int width, int height, uint8_t level) {
  GradationType = level;
  FillRect(x, y, width, height, 1);
}

// Length of a formula text inside the data area, without its terminator.
std::size_t FormulaLength(const uint8_t* text) {
  const uint8_t* end = &emu::EmuRam[SheetData + SheetDataBytes - emu::RamStart];
  std::size_t n = 0;
  while (text + n < end && text[n] != 0) ++n;
  return n;
}

// The formula is shown only while IsSetupSS_ShowCellNumber is 0; otherwise, or with no formula,
// the number line is shown.
void DrawCursorCell(const uint8_t* value) {
  const uint8_t* formula = GetCellFormula(SheetCursorRow(), SheetCursorColumn());
  if (formula != nullptr && IsSetupSS_ShowCellNumber == 0) {
    const std::span<const uint8_t> text(formula, FormulaLength(formula));
    // The first draw at x 5 serves only to count characters; the line is then cleared and drawn
    // again at the chosen x. For example, 10 characters start at 192 - 110 = 82.
    const int characters = DrawTokenText(5, kBottomLine, text);
    FillRect(0, kBottomLine, 192, 14, 0);
    DrawTokenText(characters <= kLongestRightAligned ? 192 - 11 * characters : 5, kBottomLine, text);
    emu::SetHostReportText(text, emu::ReportMarkTokens);
    return;
  }
  BcdNumber number{};
  // The number shown is read from KEKKADATA; value only decides whether the host gets digits or an
  // empty text.
  std::memcpy(number.data(), emu::KEKKADATA.Data(), BcdBytes);
  DrawNumberLine(number);
  std::array<char, 64> digits{};
  if (value != nullptr) FormatNumberText(number, digits, 0);
  emu::SetHostReportText(digits.data());
}

}  // namespace

void DrawSheetGrid() {
  // bDispTop2 2 means the window starts at column B, and the header band then ends at x 187
  // instead of 191.
  const bool from_b = bDispTop2 == 2;
  const int right = from_b ? 187 : 191;
  Band(20, 1, right - 20 + 1, 9, 2);
  Band(0, 9, 20, 1, 2);
  // Header separators sit one pixel right of the body lines and 42 pixels apart, as the columns
  // are.
  for (const int x : {62, 104, 146, 188}) DrawLineInGrey(x, 1, x, 9, 1);
  Band(0, 10, 20, 39, 2);
  for (const int x : {61, 103, 145, 187}) DrawLineInGrey(x, 10, x, 48, 2);
  for (const int y : {19, 29, 39}) {
    DrawLineInGrey(0, y, 19, y, 1);
    DrawLineInGrey(20, y, right, y, 2);
  }
}

void DrawSheet(uint8_t variant) {
  ValueGridCells values{};
  // values holds the window row by row: index 4*i+j is row bDispTop+i, column bDispTop2+j, and a
  // cell outside the sheet is null.
  for (unsigned i = 0; i < 4; ++i)
    for (unsigned j = 0; j < 4; ++j)
      values[4 * i + j] = GetCellValue(static_cast<uint8_t>(bDispTop + i), static_cast<uint8_t>(bDispTop2 + j));

  const uint16_t key = NowKeyCode;
  const bool bottom_only = IsValueCommandKeyCode(key);
  if (!bottom_only) {
    // Only SheetScreenCell clears the first page; the prompt variants clear the second.
    ClearVram(variant == SheetScreenCell ? ClearFirstPage : ClearSecondPage);
    DrawSheetGrid();
    bFontSize = 8;
    // Column j's band starts at 42*j+20, so cursor column 1 gives x 20 and column 4 gives 146.
    const int cursor_x = 42 * bCurRetu - 22;
    GradationType = 3;
    FillRect(cursor_x, 1, 41, 9, 1);
    bWriteType = 3;
    for (int j = 0; j < 4; ++j) {
      GradationType = j + 1 == bCurRetu ? 3 : 2;
      // 0x40 + 1 is A, so with bDispTop2 2 the header reads B to E.
      const char letter[2] = {static_cast<char>(0x40 + bDispTop2 + j), 0};
      DrawString(38 + 42 * j, 2, letter);
    }
    bWriteType = 0;
    GradationType = 3;
    // The row band's y is 10*bCurGyou, so row 1 starts at y 10, just below the header.
    FillRect(cursor_x, 10 * bCurGyou, 41, 9, 1);
    FillRect(0, 10 * bCurGyou, 20, 9, 1);
    bWriteType = 3;
    DrawRowNumbers(bDispTop);
    bWriteType = 0;
    GradationType = 3;
    DrawValueGrid(4, 4, bCurGyou, bCurRetu, values, GridLayoutList);
  }
  bFontSize = 14;
  // The cursor cell's value is stored as the result data in every variant, even when a prompt
  // takes the bottom line.
  const uint8_t* value = GetCellValue(SheetCursorRow(), SheetCursorColumn());
  StoreResultData(value);
  switch (variant) {
    case SheetScreenPick:
      DrawMessageText(0, kBottomLine, kPickPrompt);
      return;
    case SheetScreenCopy:
      DrawMessageText(0, kBottomLine, kCopyPrompt);
      return;
    case SheetScreenCut:
      DrawMessageText(0, kBottomLine, kCutPrompt);
      return;
    default:
      DrawCursorCell(value);
      return;
  }
}

}  // namespace fw

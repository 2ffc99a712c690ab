// The screens of the coefficient, ratio, matrix and vector editors: the numbers in a grid
// with their signs, letters and brackets, and the number under the cursor on the bottom
// line and for the host.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/editor_marks.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/screens/value_grid.h"
#include "firmware/system/text/token_texts.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr std::array<int, 3> kSignX = {9, 64, 126};
constexpr std::array<int, 4> kSystemRowY = {3, 15, 27, 39};
constexpr std::array<int, 2> kPolynomialRowY = {15, 27};
constexpr std::array<int, 3> kLetterX = {51, 113, 175};
// One slot holds 4 x 4 numbers; slot s starts at APPWORK plus 224 s.
constexpr std::size_t kSlotBytes = 224;
constexpr int kSlotSide = 4;
constexpr uint8_t kLastSlot = 6;

// Absolute copies of the numbers the grid shows.
struct GridCopies {
  std::array<BcdNumber, 16> numbers{};
  ValueGridCells cells{};

  // Makes the copy absolute because DrawSign draws the sign separately. An unmapped address leaves
  // the cell null, which DrawValueGrid skips. The cells point into `numbers`, so the GridCopies
  // must outlive the DrawValueGrid call.
  void PutAbsolute(int row, int column, uint16_t address) {
    const uint8_t* source = emu::EmuHostAddress(address);
    if (source == nullptr) return;
    const int index = 4 * (row - 1) + (column - 1);
    std::memcpy(numbers[index].data(), source, BcdBytes);
    emu::CallBcdAbs(numbers[index].data());
    cells[index] = numbers[index].data();
  }
};

// Bottom line, report text and KEKKADATA for the number under the cursor (none: the empty
// result).
void ShowCursorNumber(std::optional<uint16_t> address) {
  // With no address, or an unmapped one, the stored result is cleared before KEKKADATA is read, so
  // the empty result is what gets shown and reported.
  const uint8_t* source = address ? emu::EmuHostAddress(*address) : nullptr;
  BcdNumber number{};
  if (source != nullptr) {
    std::memcpy(number.data(), source, BcdBytes);
  } else {
    StoreResultData(nullptr);
    std::memcpy(number.data(), emu::KEKKADATA.Data(), BcdBytes);
  }
  bFontSize = 14;
  DrawNumberLine(number);
  std::array<char, 64> text{};
  FormatNumberText(number, text, 0);
  emu::SetHostReportText(text.data());
  StoreResultData(number.data());
}

uint8_t SignClass(uint16_t address) {
  const uint8_t* number = emu::EmuHostAddress(address);
  return number != nullptr ? emu::CallBcdSignOf(number) : BcdSignUnclassified;
}

// The sign in front of a cell; on the cursor cell reversed, with the grid's field widened
// over it.
void DrawSign(int x, int y, uint8_t sign_class, bool blank_for_zero, bool cursor, bool first_column) {
  // Zero counts as positive. An unmapped address gives BcdSignUnclassified, so no sign is drawn
  // for it.
  const char* sign = nullptr;
  if (sign_class == BcdSignZero || sign_class == BcdSignPositive) sign = blank_for_zero ? " " : "+";
  if (sign_class == BcdSignNegative) sign = "-";
  if (cursor) {
    bWriteType = 4;
    // On the cursor cell, two blanks after the sign are drawn in write type 4 so that the reversed
    // field reaches back to the sign. A negative number in the first column does without them.
    if (!(sign_class == BcdSignNegative && first_column)) {
      DrawString(x + 6, y, " ");
      DrawString(x + 12, y, " ");
    }
  }
  if (sign != nullptr) DrawString(x, y, sign);
  if (cursor) bWriteType = 0;
}

void DrawGlyphText(int x, int y, char c) {
  const char text[] = {c, 0};
  DrawString(x, y, text);
}

// Gives a relation glyph only for INEQUL_CODE 0-3; for any other code only the 0 is drawn.
const char* RelationGlyph() {
  switch (INEQUL_CODE) {
    case 0:
      return "\x3E";
    case 1:
      return "\x3C";
    case 2:
      return "\x96";
    case 3:
      return "\x94";
    default:
      return nullptr;
  }
}

void DrawRelationAndZero(int x, int zero_x, int y) {
  if (const char* relation = RelationGlyph()) DrawString(x, y, relation);
  DrawString(zero_x, y, "0");
}

// Counts characters rather than bytes, for centring: 0x04 and bytes from 0xF0 take the next byte
// with them, unless that byte is the terminator.
int TokenCount(const char* text) {
  int count = 0;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if ((byte == 0x04 || byte >= 0xF0) && text[i + 1] != 0) ++i;
    ++count;
  }
  return count;
}

}  // namespace

void DrawCoefCellMarks(int row, int column, uint16_t address) {
  if (row < 1 || row > 4 || column < 1 || column > 3) return;
  GradationType = 3;
  bFontSize = 10;
  // The page (bDispTop) shifts the three shown columns, so page 1 shows x, y, z and page 2 shows
  // y, z, t. When columns - page is 2, the third shown column holds the constants: with 4 columns,
  // page 2 shows y, z, = and the constants.
  const int columns = CoefSizeOf(CoefEditorType()).columns;
  const int page = bDispTop;
  const bool constants = columns - page == 2 && column == 3;
  const int x = kSignX[column - 1];
  const int y = kSystemRowY[row - 1];
  const bool cursor = row == bCurGyou && column == bCurRetu;
  // No + is drawn before the first term on page 1 or before the constants.
  DrawSign(x, y, SignClass(address), (column == 1 && page == 1) || constants, cursor, column == 1);
  char letter = 0;
  if (page == 1) letter = column == 1 ? 'x' : column == 2 ? 'y' : columns >= 4 ? 'z' : 0;
  if (page == 2) letter = column == 1 ? 'y' : column == 2 ? 'z' : columns == 5 ? 't' : 0;
  if (page == 3) letter = column == 1 ? 'z' : column == 2 ? 't' : 0;
  if (letter != 0) DrawGlyphText(kLetterX[column - 1], y, letter);
  if (columns - page == 2) DrawString(120, y, "=");
}

void DrawLabelledCellMarks(int row, int column, uint16_t address) {
  if (row < 1 || row > 2 || column < 1 || column > 3) return;
  GradationType = 3;
  bFontSize = 10;
  const uint8_t d = MODE_sub;
  const bool inequality = MODE_Main == ModeInequality;
  const int y = kPolynomialRowY[row - 1];
  const bool cursor = row == bCurGyou && column == bCurRetu;
  DrawSign(kSignX[column - 1], y, SignClass(address), row == 1 && column == 1, cursor, column == 1);
  // In inequality mode the relation and 0 follow the last coefficient: row 1 column 3 for d 4, row
  // 2 column 1 for d 5, row 2 column 2 for d 6.
  if (row == 1 && column == 1) {
    DrawString(51, 15, "x");
    // The glyph after x is 0xA2 + (d - 4), and each later column's glyph is one lower: for d 6 the
    // glyphs are 0xA4, 0xA3, 0xA2, then a plain x.
    if (d >= 4 && d <= 6) DrawGlyphText(57, 15, static_cast<char>(0xA2 + (d - 4)));
  } else if (row == 1 && column == 2) {
    DrawString(113, 15, "x");
    if (d == 5) DrawGlyphText(119, 15, '\xA2');
    if (d == 6) DrawGlyphText(119, 15, '\xA3');
  } else if (row == 1 && column == 3) {
    if (d != 4) {
      DrawString(175, 15, "x");
      if (d == 6) DrawGlyphText(181, 15, '\xA2');
    } else if (inequality) {
      DrawRelationAndZero(177, 185, 15);
    }
  } else if (row == 2 && column == 1) {
    if (d == 6) DrawString(51, 27, "x");
    if (inequality && d == 5) DrawRelationAndZero(64, 74, 27);
  } else if (row == 2 && column == 2) {
    if (inequality && d == 6) DrawRelationAndZero(126, 136, 27);
  }
}

void DrawCoefEditor() {
  ClearVram(ClearFirstPage);
  GridCopies grid;
  // At most four rows are drawn. Cells for which SimulCoefMap gives no address stay empty.
  const int rows = std::min(CoefVisibleLayout(CoefEditorType()).rows, 4);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= 3; ++c) {
      const auto address = SimulCoefMap(bDispTop, r, c);
      if (!address) continue;
      grid.PutAbsolute(r, c, *address);
      DrawCoefCellMarks(r, c, *address);
    }
  // On page 1 the bracket's bottom depends on MODE_sub 1-3: y 23, 35 or 47.
  if (bDispTop == 1 && MODE_sub >= 1 && MODE_sub <= 3) {
    constexpr std::array<int, 3> kBottom = {23, 35, 47};
    constexpr std::array<int, 3> kMarked = {13, 19, 25};
    GradationType = 3;
    DrawEditorBracket(4, 3, kBottom[MODE_sub - 1], kMarked[MODE_sub - 1]);
  }
  bFontSize = 10;
  DrawValueGrid(static_cast<uint8_t>(rows), 3, bCurGyou, bCurRetu, grid.cells, GridLayoutSystem);
  ShowCursorNumber(SimulCoefMap(bDispTop, bCurGyou, bCurRetu));
}

void DrawCoefEditorLabelled() {
  ClearVram(ClearFirstPage);
  GridCopies grid;
  const int degree = MODE_sub - 2;
  const int rows = std::min(CoefVisibleLayout(CoefEditorType()).rows, 2);
  for (int r = 1; r <= rows; ++r) {
    // Row 1 always has three cells. Row 2 has 1 for degree 3 (MODE_sub 5), 2 for degree 4, and 3
    // otherwise.
    const int k = r == 1 ? 3 : degree == 3 ? 1 : degree == 4 ? 2 : 3;
    for (int c = 1; c <= k; ++c) {
      const auto address = PolyCoefMap(bDispTop, r, c);
      if (!address) continue;
      grid.PutAbsolute(r, c, *address);
      DrawLabelledCellMarks(r, c, *address);
    }
  }
  bFontSize = 10;
  GradationType = 3;
  std::size_t title = 0;
  bool equation = true;
  if (MODE_sub >= 4 && MODE_sub <= 6) {
    if (MODE_Main == ModeInequality) {
      equation = false;
      // Inequality titles go four to a degree from index 3, so MODE_sub 5 with INEQUL_CODE 2 gives
      // 3 + 4 + 2 = 9. These titles take no =0. An INEQUL_CODE above 3 falls back to title 0 with
      // =0.
      title = INEQUL_CODE <= 3 ? 3 + 4 * (MODE_sub - 4) + INEQUL_CODE : 0;
      equation = title == 0;
    } else {
      title = MODE_sub - 4;
    }
  }
  const int end = DrawString(0, 1, PolynomialFormTable[title]);
  // DrawString's result, scaled by 6, places =0 right after the title.
  if (equation) DrawString(6 * end, 1, "=0");
  DrawValueGrid(static_cast<uint8_t>(rows), 3, bCurGyou, bCurRetu, grid.cells, GridLayoutPolynomial);
  ShowCursorNumber(PolyCoefMap(bDispTop, bCurGyou, bCurRetu));
}

void DrawRatioValues(uint8_t cursor) {
  bFontSize = 10;
  GradationType = 3;
  // The three values lie one after the other from the start of APPWORK.
  struct Place {
    int centre, y, field_x;
  };
  // Each value has a text centre and a 36-pixel field for the cursor. The third value sits beside
  // the second for MODE_sub 1 and beside the first otherwise.
  const Place places[] = {{28, 14, 10}, {28, 27, 10}, {74, MODE_sub == 1 ? 27 : 14, 56}};
  for (int i = 0; i < 3; ++i) {
    BcdNumber value{};
    std::memcpy(value.data(), emu::APPWORK.Data() + i * BcdBytes, BcdBytes);
    std::array<char, 16> text{};
    FormatNumberShort(value, text, 6, 0);
    // Text is centred at 3 pixels per character, so two characters at centre 28 start at x 22.
    const int x = places[i].centre - 3 * TokenCount(text.data());
    // The cursor's field is filled first and its text drawn over it in write type 4. The reset
    // that follows runs for every value.
    if (cursor == i + 1) {
      FillRect(places[i].field_x, places[i].y, 36, 10, 1);
      bWriteType = 4;
    }
    DrawString(x, places[i].y, text.data());
    bWriteType = 0;
  }
}

void DrawTitledValueGrid(uint8_t slot) {
  if (slot > kLastSlot) return;
  ClearVram(ClearFirstPage);
  const bool matrix = MODE_Main == ModeMatrix;
  const int rows = std::min<int>(MatKanriAll[slot].bGyou, kSlotSide);
  const int columns = std::min<int>(MatKanriAll[slot].bRetu, kSlotSide);
  const uint16_t base = static_cast<uint16_t>(emu::APPWORK.Address() + slot * kSlotBytes);
  const auto cell_address = [&](int r, int c) -> std::optional<uint16_t> {
    if (r < 1 || r > kSlotSide || c < 1 || c > kSlotSide) return std::nullopt;
    return static_cast<uint16_t>(base + ((r - 1) * kSlotSide + (c - 1)) * BcdBytes);
  };
  ValueGridCells cells{};
  if (matrix) {
    // A matrix shows rows from bDispTop on, so grid row h is row h + bDispTop - 1 of the slot.
    for (int h = 1; h <= rows; ++h)
      for (int c = 1; c <= columns; ++c)
        if (const auto a = cell_address(h + bDispTop - 1, c))
          cells[4 * (h - 1) + (c - 1)] = emu::EmuHostAddress(*a);
  } else {
    // A vector's elements are row 1 of its slot, laid down the first grid column. For this reason
    // the grid below gets columns as rows and the cursor's column as its row.
    for (int e = 1; e <= columns; ++e) cells[4 * (e - 1)] = emu::EmuHostAddress(*cell_address(1, e));
  }
  static constexpr std::array<const char*, 5> kNames = {"A=", "B=", "C=", "D=", "Ans="};
  bFontSize = 8;
  GradationType = 3;
  // Only slots 0-4 get a title; for example, slot 4 of a matrix gives MatAns=.
  if (slot < kNames.size()) DrawString(0, 2, std::string(matrix ? "Mat" : "Vct") + kNames[slot]);
  const int grid_rows = matrix ? rows : columns;
  const int grid_columns = matrix ? columns : 1;
  if (matrix)
    DrawValueGrid(static_cast<uint8_t>(rows), static_cast<uint8_t>(columns), bCurGyou, bCurRetu, cells,
                  GridLayoutList);
  else
    DrawValueGrid(static_cast<uint8_t>(columns), 1, bCurRetu, bCurGyou, cells, GridLayoutList);
  GradationType = 3;
  // The separators frame list-layout cells of 10 by 42 pixels, so 3 x 2 cells give a height of 38
  // and a right separator at x 104.
  DrawGridSeparator(17, 10 * grid_rows + 8, 0xC0);
  DrawGridSeparator(42 * grid_columns + 20, 10 * grid_rows + 8, 0x30);
  ShowCursorNumber(cell_address(bCurGyou + bDispTop - 1, bCurRetu));
}

}  // namespace fw

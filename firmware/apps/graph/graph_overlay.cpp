/*
 * Draws what sits over the plotted graph. BeginOverlayPass clears the second page, copies both
 * planes of the first into it and resets bWriteType and IsWriteVRAM; the drawing calls that follow
 * write there, and EndOverlay clears the second page and sets IsWriteVRAM to 1 again. The cursor
 * routines set or clear bits in both planes of DrawingPage under bWriteType. The text routines
 * format numbers through FormatMenuItemValue and draw them in the small font over cleared boxes,
 * and definition lines are read from the f and g keep tables.
 */
#include "firmware/apps/graph/graph_overlay.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/linear_definition_text.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/screens/menu_values.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr int CellWidth = 6;
constexpr int BoxHeight = 11;
constexpr char LetterX = 0x10;
constexpr char LetterY = 0x11;
// Relation characters of relation words 0-4: = > < >= <=.
constexpr char RelationChars[] = {0x3D, 0x3E, 0x3C, static_cast<char>(0x96), static_cast<char>(0x94)};

// Any function other than OverlayF reads g's relation word.
uint16_t RelationOf(uint8_t function) {
  return function == OverlayF ? graph_fx_ineq : graph_gx_ineq;
}

// Copies only while one byte stays free for the terminator, so a 24-byte ValueText holds at most
// 23 characters and longer parts are cut without notice.
void Append(ValueText& text, std::size_t& length, std::string_view part) {
  for (const char c : part)
    if (length + 1 < text.size()) text[length++] = c;
  text[length] = '\0';
}

// A relation word of 5 or more falls back to the first relation character. One byte less than the
// token array is copied, so the last token byte stays zero, and in the 2D setup the tokens are
// first turned into linear text.
void DrawDefinitionLine(uint8_t function, int y) {
  const uint16_t relation = RelationOf(function);
  const char label[] = {function == OverlayF ? 'f' : 'g', 0x28, LetterX, 0x29,
                        RelationChars[relation < 5 ? relation : 0], '\0'};
  const emu::RamArea& area = function == OverlayF ? emu::TBL_FX_KEEP : emu::TBL_GX_KEEP;
  std::array<uint8_t, 200> tokens{};
  std::memcpy(tokens.data(), area.Data(), tokens.size() - 1);
  if (IsSetup2D != 0) {
    std::array<uint8_t, 200> linear{};
    MakeLinearDefinitionText(tokens, linear);
    tokens = linear;
  }
  std::array<char, 64> drawn{};
  const int length = TokenTextToBuffer(drawn, tokens);  // what the wide form draws, as far as it goes
  const int label_length = 5;
  // The cleared box spans the label's 5 cells plus the drawn text; 10 characters give 6 x 15 + 1 =
  // 91 dots, held below the page width.
  const int width = std::min(CellWidth * (label_length + length) + 1, kPageWidth - 1);
  FillRect(1, y - 1, width, BoxHeight, 0);
  DrawStringStyled(1, y, label, 3);
  DrawTokenTextWide(CellWidth * label_length + 1, y, tokens);
}

}  // namespace

void BeginOverlayPass() {
  ClearVram(ClearSecondPage);
  const PagePlanes from = FirstPage();
  const PagePlanes to = SecondPage();
  std::memcpy(to.plane1, from.plane1, kPlaneBytes);
  std::memcpy(to.plane2, from.plane2, kPlaneBytes);
  bWriteType = 0;
  IsWriteVRAM = 0;
}

void EndOverlay() {
  ClearVram(ClearSecondPage);
  IsWriteVRAM = 1;
}

void DrawGraphCursor(int x, int y, const CursorBitmap& bitmap) {
  // Skips the bitmap when its 15 x 15 box lies fully outside; x = -15 gives x + 15 = 0 and is
  // skipped.
  if (x + 15 <= 0 || y + 15 <= 1 || x >= kPageWidth || y > kPageRows) return;
  const PagePlanes page = DrawingPage();
  const bool first = DrawingIntoFirstPage();
  for (int r = 0; r < 15; ++r) {
    const int row = y + r;
    // Row 0 of the first page is never drawn into.
    if (row < (first ? 1 : 0) || row >= kPageRows) continue;
    for (int c = 0; c < 15; ++c) {
      const int column = x + c;
      if (column < 0 || column >= kPageWidth) continue;
      // Bitmap column c is bit 0x8000 >> c, so the lowest bit of each row is never read.
      const bool on = (bitmap[static_cast<std::size_t>(r)] & (0x8000 >> c)) != 0;
      const int at = row * kPageRowBytes + column / 8;
      const auto bit = static_cast<uint8_t>(0x80 >> (column % 8));
      for (uint8_t* plane : {page.plane1, page.plane2}) {
        // Type 2 clears the page bit wherever the bitmap bit is off, like an AND mask; every other
        // type ORs the set bits in.
        if (bWriteType == 2 && !on) plane[at] = static_cast<uint8_t>(plane[at] & ~bit);
        if (bWriteType != 2 && on) plane[at] = static_cast<uint8_t>(plane[at] | bit);
      }
    }
  }
}

void DrawCrossCursor(int column, int row) {
  // The caller's write type is restored after the two passes; the offset of 7 puts the bitmap's
  // eighth row and column on (column, row).
  const uint8_t write_type = bWriteType;
  bWriteType = 1;
  DrawGraphCursor(column - 7, row - 7, CursorOutline);
  bWriteType = 2;
  DrawGraphCursor(column - 7, row - 7, CursorMask);
  bWriteType = write_type;
}

ValueText FormatCoordinate(const BcdNumber& value) {
  ValueText text{};
  if (value[0] >= BcdSpecialLead) {
    std::memcpy(text.data(), "ERROR", 5);
    return text;
  }
  BcdNumber copy = value;
  // Only numbers reach the normalising, done on a copy; the last byte of text stays out of the
  // span so it remains a terminator.
  emu::CallBcdClearFlagNormalize(copy.data());
  FormatMenuItemValue(std::span<char>(text.data(), text.size() - 1), copy, 0, 10);
  return text;
}

void DrawBoxedSmallText(int x, int y, std::span<const char> text) {
  const std::size_t length = std::find(text.begin(), text.end(), '\0') - text.begin();
  bFontSize = kFontSmall9;
  // FillRect draws nothing for a box that passes the right edge: hold it inside.
  const int width = std::min(CellWidth * static_cast<int>(length) + 1, kPageWidth - x);
  FillRect(x, y, width, BoxHeight, 0);
  DrawStringStyled(x, y + 1, std::string_view(text.data(), length), 3);
}

void DrawCoordinates(const char* x_text, const char* y_text, uint8_t which) {
  uint16_t relation = 0;
  if (which == OverlayF || which == OverlayG) relation = RelationOf(which);
  // The separator is ':' instead of '=' when the relation word is 1 or 2; for both functions f's
  // word is used when it is 1 or 2, else g's, and OverlayNone keeps 0.
  if (which == OverlayBoth) relation = graph_fx_ineq == 1 || graph_fx_ineq == 2 ? graph_fx_ineq : graph_gx_ineq;
  const char equals = relation == 1 || relation == 2 ? ':' : '=';
  // The X text is boxed at column 1 and the Y text at column 98, both at row 53; a null text draws
  // only the letter and separator.
  for (const auto& [letter, value, x] : {std::tuple{LetterX, x_text, 1}, std::tuple{LetterY, y_text, 98}}) {
    ValueText text{};
    std::size_t length = 0;
    Append(text, length, std::string_view{&letter, 1});
    Append(text, length, std::string_view{&equals, 1});
    Append(text, length, value != nullptr ? value : "");
    DrawBoxedSmallText(x, 53, text);
  }
}

void DrawDerivativeValue(const BcdNumber& x, const BcdNumber& y, uint8_t which) {
  ValueText text{};
  std::size_t length = 0;
  Append(text, length, "\x64\x11\x2F\x64\x10\x3D");
  // The slope starts invalid, and ERROR is shown when x or y is not a number, the derivative
  // returns non-zero or the slope itself is special.
  BcdNumber slope = BcdInvalidValue;
  const bool numbers = x[0] < BcdSpecialLead && y[0] < BcdSpecialLead;
  if (numbers && NumericDerivative(slope, x, which) == 0 && slope[0] < BcdSpecialLead) {
    emu::CallBcdClearFlagNormalize(slope.data());
    std::array<char, 16> part{};
    FormatMenuItemValue(std::span<char>(part.data(), part.size() - 1), slope, 0, 6);
    Append(text, length, part.data());
  } else {
    Append(text, length, "ERROR");
  }
  DrawBoxedSmallText(1, 42, text);
}

void DrawFunctionDefinition(uint8_t which) {
  bFontSize = kFontSmall9;
  // f's line goes at row 2, g's at row 2 when alone or at row 13 under f for both; OverlayNone
  // draws nothing.
  if (which == OverlayF || which == OverlayBoth) DrawDefinitionLine(OverlayF, 2);
  if (which == OverlayG) DrawDefinitionLine(OverlayG, 2);
  if (which == OverlayBoth) DrawDefinitionLine(OverlayG, 13);
}

}  // namespace fw

// Drawing the set-up pages: each page's own values, the row texts, the command row and the
// cursor bar.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_report.h"

namespace fw {
namespace {

// These glyphs are drawn with DrawGlyph: the marker at x 176 of value rows, and the prefix before
// a command row's message, one for the active and one for the inactive state. The message starts
// PrefixWidth pixels to the right of the prefix.
constexpr uint16_t RowMarker = 0xF017;
constexpr uint16_t ActivePrefix = 0xF033;
constexpr uint16_t InactivePrefix = 0xF032;
constexpr int PrefixWidth = 11;
constexpr uint16_t LineUndefined = 0xFFFF;
// Line types 0-4 have one bound and 5-8 have two. Any type above 8, such as the undefined 0xFFFF,
// gets no title or caption.
constexpr uint8_t LastLineType = 8;
constexpr uint8_t FirstTwoBoundType = 5;
// Each bound in a caption is cut to 16 characters plus its terminator.
constexpr std::size_t CaptionPartChars = 16;

// By line type 0-8: the title of a bound page, and the relation of a caption.
constexpr std::array<std::string_view, 9> TypeTitles = {
    "x<a", "x\x94\x61", "x=a", "x>a", "x\x96\x61", "a<x<b", "a\x94x<b", "a<x\x94\x62", "a\x94x\x94\x62"};
// Relations for types below 5 go before a. For types 5-8 they sit between a and b, so those
// entries carry the x between their two signs.
constexpr std::array<std::string_view, 9> Relations = {"x<", "x\x94", "x=", "x>", "x\x96",
                                                       "<x<", "\x94x<", "<x\x94", "\x94x\x94"};

int RowTop(int row) {
  // Rows are 16 pixels apart with text 2 pixels down: row 0 is at y 2 and row 3 at y 50. The
  // cursor bar starts one pixel above the text.
  return 16 * row + 2;
}

std::span<const uint8_t> Tokens(const uint8_t* field) {
  return {field, LineTextBytes};
}

std::string FieldText(const uint8_t* field) {
  // A missing field gives an empty string.
  if (field == nullptr) return {};
  std::array<char, 64> text{};
  TokenTextToBuffer(text, Tokens(field));
  return std::string(text.data());
}

uint16_t LineType(const emu::RamArea& line) {
  // The type is two bytes, low byte first.
  return static_cast<uint16_t>(line[LineTypeOffset] | line[LineTypeOffset + 1] << 8);
}

bool IsEmpty(const uint8_t* field) {
  return field == nullptr || field[0] == 0;
}

bool IsCommandRow(const MathBoxPageRows& page, int row) {
  const uint16_t message = page.messages[row];
  // A row is a command row only when it is the last one and shows the confirm or execute message.
  // A last row with any other message is drawn as plain text.
  return row == page.rows - 1 && (message == MessageConfirm || message == MessageExecute);
}

void DrawMarker(int row) {
  // The marker is drawn at gradation 2, and then 3 is put back, the level the rest of the page
  // draws at.
  GradationType = 2;
  DrawGlyph(176, RowTop(row), RowMarker);
  GradationType = 3;
}

void DrawDiceCoinValues() {
  for (int row = 0; row < 3; ++row) {
    DrawString(132, RowTop(row), ":");
    DrawMarker(row);
  }
  // The count is drawn as one character, '0' plus 1-3, so it reads 1, 2 or 3.
  const std::array<uint8_t, 2> count{static_cast<uint8_t>('0' + HeldDiceCoinCount()), 0};
  DrawTokenText(143, RowTop(0), count);
  std::array<char, 50> attempts{};
  BcdNumber value;
  std::memcpy(value.data(), dicecoin_attempts.Data(), BcdBytes);
  FormatMenuItemValue(attempts, value, 0, 6);
  DrawString(143, RowTop(1), attempts.data());
  const uint8_t same = dicecoin_results;
  // A stored sequence 1-3 shows MessageSeedOne plus 0-2, e.g. 2 gives MessageSeedOne + 1. A value
  // of 0 or anything above 3 shows MessageNo.
  const int message = same >= 1 && same <= 3 ? MessageSeedOne + same - 1 : MessageNo;
  DrawMessageText(143, RowTop(2), GetMessage(message));
}

void DrawLineList() {
  const std::array<const char*, 3> labels = {"A:", "B:", "C:"};
  const std::array<emu::RamArea, 3> lines = {line_a, line_b, line_c};
  for (int row = 0; row < 3; ++row) {
    DrawString(0, RowTop(row), labels[row]);
    DrawLineCaption(lines[row], RowTop(row));
    DrawMarker(row);
  }
}

void DrawBounds(uint8_t page) {
  const emu::RamArea* line = EditedLineRecord();
  if (line != nullptr) {
    const uint16_t type = LineType(*line);
    // Without an edited line, PageField finds no field either, so only the a: and b: labels are
    // drawn.
    if (type <= LastLineType) DrawString(0, RowTop(0), TypeTitles[type]);
  }
  DrawString(0, RowTop(1), "a:");
  if (const uint8_t* a = PageField(page, 1)) DrawTokenText(22, RowTop(1), Tokens(a));
  if (page != TwoBoundPage) return;
  DrawString(0, RowTop(2), "b:");
  if (const uint8_t* b = PageField(page, 2)) DrawTokenText(22, RowTop(2), Tokens(b));
}

void DrawCircle(uint8_t page) {
  const uint16_t type = circle_type;
  // circle_type 0-2 picks one of three consecutive messages; other values leave the value blank.
  if (type <= 2) DrawMessageText(55, RowTop(0), GetMessage(MessageUnitCircle + type));
  DrawMarker(0);
  DrawString(44, RowTop(0), ":");
  if (page != AnglePage) return;
  DrawString(0, RowTop(1), "\xC4\x31  :");
  DrawString(0, RowTop(2), "\xC4\x32  :");
  // On the angle page, PageField never answers null for rows 1 and 2, since both fields lie in
  // unit.
  DrawTokenText(55, RowTop(1), Tokens(PageField(page, 1)));
  DrawTokenText(55, RowTop(2), Tokens(PageField(page, 2)));
}

}  // namespace

const emu::RamArea* EditedLineRecord() {
  // now_edit_line holds the address of the record being edited, and the first record with that
  // address is answered.
  const uint32_t reference = now_edit_line;
  for (const emu::RamArea* line : {&line_a, &line_b, &line_c})
    if (reference == line->Address()) return line;
  return nullptr;
}

uint8_t* PageField(uint8_t page, int row) {
  if (row != 1 && row != 2) return nullptr;
  // The angle page's two fields lie back to back in unit: row 1 at offset 0 and row 2 at
  // LineTextBytes. On the one-bound page, row 2 has no field.
  if (page == AnglePage) return unit.Data() + (row - 1) * LineTextBytes;
  if (page == TwoBoundPage || (page == OneBoundPage && row == 1)) {
    const emu::RamArea* line = EditedLineRecord();
    if (line == nullptr) return nullptr;
    return line->Data() + (row == 1 ? LineDataAOffset : LineDataBOffset);
  }
  return nullptr;
}

uint8_t CommandStateByContent(uint8_t page) {
  // The line list is active when any line is defined, the one-bound page when a is filled, the
  // two-bound page when both are, and the angle page when either is. Every other page stays
  // inactive.
  bool active = false;
  if (page == LineListPage) {
    active = LineType(line_a) != LineUndefined || LineType(line_b) != LineUndefined ||
             LineType(line_c) != LineUndefined;
  } else if (page == OneBoundPage) {
    active = !IsEmpty(PageField(page, 1));
  } else if (page == TwoBoundPage) {
    active = !IsEmpty(PageField(page, 1)) && !IsEmpty(PageField(page, 2));
  } else if (page == AnglePage) {
    active = !IsEmpty(PageField(page, 1)) || !IsEmpty(PageField(page, 2));
  }
  return active ? CommandActive : CommandInactive;
}

void DrawLineCaption(const emu::RamArea& line, int y) {
  const uint16_t type = LineType(line);
  if (type > LastLineType) return;
  const auto part = [&](uint16_t offset) {
    std::array<char, CaptionPartChars + 1> text{};
    TokenTextToBuffer(text, std::span<const uint8_t>(line.Data() + offset, LineTextBytes));
    return std::string(text.data());
  };
  // Types 0-4 read as relation then a; types 5-8 read as a, relation, b.
  const std::string caption = type < FirstTwoBoundType
                                  ? std::string(Relations[type]) + part(LineDataAOffset)
                                  : part(LineDataAOffset) + std::string(Relations[type]) + part(LineDataBOffset);
  DrawString(22, y, caption);
}

void DrawMathBoxPage(const MathBoxPageRows& page, uint8_t command_state) {
  // All drawing goes to VRAM, and RunMathBoxPage copies it to the LCD afterwards.
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  bFontSize = kFontLarge;
  GradationType = 3;
  switch (page.page) {
    case DicePage:
    case CoinPage:
      DrawDiceCoinValues();
      break;
    case LineListPage:
      DrawLineList();
      break;
    case OneBoundPage:
    case TwoBoundPage:
      DrawBounds(page.page);
      break;
    case AnglePage:
    case ClockPage:
      DrawCircle(page.page);
      break;
    default:
      break;
  }
  for (int row = 0; row < page.rows; ++row) {
    const uint16_t message = page.messages[row];
    // Rows with message 0 were already drawn by the page's own routine above.
    if (IsCommandRow(page, row)) {
      const bool active = command_state == CommandActive;
      GradationType = active ? 3 : 2;
      DrawGlyph(0, RowTop(row), active ? ActivePrefix : InactivePrefix);
      DrawMessageText(PrefixWidth, RowTop(row), GetMessage(message));
      GradationType = 3;
    } else if (message != 0) {
      DrawMessageText(0, RowTop(row), GetMessage(message));
    }
  }
  const int cursor = pageno;
  // A cursor outside the rows draws no bar.
  if (cursor >= page.rows) return;
  bWriteType = 3;
  // The bar over an inactive command row uses gradation 2, as its prefix does. The bar covers 15
  // pixels from y 16*cursor+1 and is 188 pixels wide.
  GradationType = IsCommandRow(page, cursor) && command_state != CommandActive ? 2 : 3;
  FillRect(0, 16 * cursor + 1, 188, 15, 1);
  bWriteType = 0;
  GradationType = 3;
  const uint8_t p = page.page;
  // On field pages, the text under the cursor is reported to the host as tokens; rows without a
  // field report an empty string.
  if (p == OneBoundPage || p == TwoBoundPage || p == AnglePage)
    emu::SetHostReportText(FieldText(PageField(p, cursor)), emu::ReportMarkTokens);
}

}  // namespace fw

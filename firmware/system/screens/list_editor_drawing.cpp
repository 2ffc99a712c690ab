// The list editor's screen: row numbers, headers, four rows of values with the grid lines,
// and the cursor cell's full value on the bottom line.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/row_numbers.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_grid.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kKindNoResult = 15;
constexpr int kFirstHeaderX = 25;
constexpr int kColumnPitch = 42;

// Messages: 205 the frequency header, 241 and 256 the distribution headers, 514 the verify
// hint, 630 the undefined-function hint.
constexpr std::string_view kFrequencyHeader = "\x02\xCD";
constexpr std::string_view kDistributionHeader = "\x02\xF1";
constexpr std::string_view kDistributionHeaderHigh = "\x04\x01";
constexpr std::string_view kVerifyHint = "\x05\x04";
constexpr std::string_view kUndefinedHint = "\x05\x78";

// Parameter captions of the distribution list by MODE_sub and MODE_sub + 4.
constexpr std::array<std::string_view, 12> kDistributionCaptions = {
    "", "", "", "", "\x02\xF6", "\x02\xF6", "\x04\x03", "\x04\x03", "\x02\xF7", "\x02\xF7", "", "",
};

// Screen column k (from 1) as the list's column number.
uint8_t ListColumnOf(int k) {
  const bool one_variable = MODE_Main == ModeStatistics && MODE_sub == 1;
  return static_cast<uint8_t>(one_variable && k == 2 ? 2 : k - 1);
}

int ShownColumns() {
  if (MODE_Main == ModeDistribution && StateInput != InputListResults) return 1;
  return ListColumnCount();
}

uint16_t CellAt(int k, int row) {
  uint16_t cell = 0;
  if (row < 1 || row > 255) return 0;
  return ListCellAddress(ListColumnOf(k), static_cast<uint8_t>(row), cell) == ListCellFound ? cell : 0;
}

bool IsBlank(uint16_t cell) {
  const uint8_t* bytes = emu::EmuHostAddress(cell);
  return bytes != nullptr && std::all_of(bytes, bytes + BcdBytes, [](uint8_t b) { return b == 0xFF; });
}

bool UsesToken(const emu::RamArea& function, uint16_t token) {
  const TokenLine line(std::span<const uint8_t>(function.Data(), function.Size()));
  for (std::size_t at = 0; at < line.Size() && line[at] != 0; at = line.Next(at))
    if (line.TokenAt(at) == token) return true;
  return false;
}

bool NoRedraw() {
  return IsValueCommandKeyCode(NowKeyCode);
}

void ReportCell(const BcdNumber& number) {
  std::array<char, 64> text{};
  FormatNumberText(number, text, 0);
  emu::SetHostReportText(text.data());
}

}  // namespace

void DrawListGridLines(uint8_t columns) {
  for (const int x : {19, 61}) DrawLineInGrey(x, 1, x, 48, 2);
  if (columns >= 2) DrawLineInGrey(103, 1, 103, 48, 2);
  if (columns >= 3) DrawLineInGrey(145, 1, 145, 48, 2);
  if (columns >= 4) DrawLineInGrey(187, 1, 187, 48, 2);
}

void DrawListHeader() {
  bFontSize = 8;
  constexpr int y = 2;
  if (MODE_Main == ModeDistribution) {
    DrawMessageText(37, y, MODE_sub >= 6 ? kDistributionHeaderHigh : kDistributionHeader);
    DrawString(66, y, "  P");
    return;
  }
  if (MODE_Main == ModeFunctionTable) {
    DrawString(25, y, "  \x10  ");
    const bool f_shown = SETupTableGX != 2;
    if (f_shown) DrawString(64, y, " f(\x10) ");
    if (SETupTableGX != 1) DrawString(f_shown ? 107 : 64, y, " g(\x10) ");
    return;
  }
  DrawString(kFirstHeaderX, y, "  x");
  if (MODE_sub != 1) DrawString(kFirstHeaderX + kColumnPitch, y, "  y");
  if (IsFrequency == 1) {
    // Measured from the header before it, the frequency header lands centred between the
    // grid lines of its own column.
    const int before = MODE_sub == 1 ? 0 : 1;
    const int characters = static_cast<int>(GetMessage(MessageCount).size());
    DrawMessageText(kFirstHeaderX + kColumnPitch * before + (41 - 6 * characters) / 2 + 37, y,
                    kFrequencyHeader);
  }
}

uint8_t TableFunctionHint() {
  if (MODE_Main != ModeFunctionTable || IsVerify != 0) return 0;
  const bool f_empty = emu::TBL_FX_KEEP[0] == 0;
  const bool g_empty = emu::TBL_GX_KEEP[0] == 0;
  bool mark_f = false;
  bool mark_g = false;
  if (SETupTableGX == 2) {
    mark_g = g_empty;
  } else {
    if (f_empty) mark_f = true;
    if (g_empty && UsesToken(emu::TBL_FX_KEEP, TokenStoredFunctionG)) mark_f = mark_g = true;
    if (SETupTableGX != 1) {
      if (g_empty) mark_g = true;
      if (f_empty && UsesToken(emu::TBL_GX_KEEP, TokenStoredFunctionF)) mark_f = true;
    }
  }
  if (!mark_f && !mark_g) return 0;
  bFontSize = 14;
  std::string label = mark_f && mark_g ? "f(\x10)/g(\x10):" : mark_f ? "f(\x10):" : "g(\x10):";
  DrawMessageText(0, 50, label + std::string(kUndefinedHint));
  return 1;
}

void DrawListEditor() {
  const int columns = ShownColumns();
  ValueGridCells cells{};
  for (int r = 0; r < 4; ++r)
    for (int k = 1; k <= std::min(columns, 4); ++k) {
      const uint16_t cell = CellAt(k, bDispTop + r);
      cells[4 * r + (k - 1)] = cell != 0 ? emu::EmuHostAddress(cell) : nullptr;
    }

  if (!NoRedraw()) {
    ClearVram(ClearFirstPage);
    DrawRowNumbers(bDispTop);
    DrawListHeader();
    bFontSize = 8;
    DrawValueGrid(4, static_cast<uint8_t>(columns), bCurGyou, bCurRetu, cells, GridLayoutList);
    DrawListGridLines(static_cast<uint8_t>(columns));
  }
  if (MODE_Main == ModeDistribution) {
    bFontSize = 14;
    const std::size_t first = MODE_sub;
    if (first + 4 < kDistributionCaptions.size()) {
      DrawMessageText(104, 1, kDistributionCaptions[first]);
      DrawMessageText(104, 17, kDistributionCaptions[first + 4]);
    }
  }

  const int row = bDispTop + bCurGyou - 1;
  const uint16_t cell = CellAt(bCurRetu, row);
  BcdNumber number{};
  if (cell != 0) std::memcpy(number.data(), emu::EmuHostAddress(cell), BcdBytes);
  StoreResultData(cell != 0 ? number.data() : nullptr);
  const bool verifying = IsVerify != 0;
  const bool no_value =
      cell == 0 || IsBlank(cell) ||
      (MODE_Main == ModeFunctionTable && !verifying && emu::CallBcdKind(number.data()) == kKindNoResult);
  if (no_value) {
    if (TableFunctionHint() == 0) {
      std::memcpy(number.data(), emu::KEKKADATA.Data(), BcdBytes);
      DrawNumberLine(number);
    }
  } else {
    DrawNumberLine(number);
    ReportCell(number);
  }
  if (MODE_Main == ModeFunctionTable && verifying && bCurRetu > 1 && cell != 0 && IsBlank(cell)) {
    const uint16_t x_cell = CellAt(1, row);
    if (x_cell != 0 && !IsBlank(x_cell)) {
      bFontSize = 14;
      DrawMessageText(0, 50, kVerifyHint);
    }
  }
}

}  // namespace fw

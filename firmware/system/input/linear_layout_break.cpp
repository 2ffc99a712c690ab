// The input line in rows of whole tokens, for the screen that shows a line row by row.
#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/linear_layout.h"
#include "firmware/system/input/linear_layout_rows.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/input/token_strings.h"

namespace fw {
namespace {

constexpr int kMaxRows = 6;
constexpr int kSmallPitch = 11;
constexpr int kLargePitch = 15;

}  // namespace

void BreakInputLines() {
  TopPos = 0;
  const int per_row = kPageWidth / FontCellWidth();
  const int pitch = bFontSize == kFontSmall9 ? kSmallPitch : kLargePitch;
  const TokenLine line = InputTokenLine();
  const std::size_t end = LineEnd(line);
  std::size_t at = 0;
  for (int r = 0; r < kMaxRows && at < end; ++r) {
    RowText row;
    int count = 0;
    while (at < end && count < per_row) {
      const uint8_t lead = line[at];
      // The narrowing byte takes the byte after it, as a two-byte token does.
      const std::size_t length = lead == NarrowCharacterPrefix ? 2 : line.TokenLength(at);
      std::array<char, TokenTextBufferSize> text{};
      count += CharCodeToText(line.TokenAt(at), text);
      CharacterWalk walk(text.data());
      for (std::string_view character = walk.Next(); !character.empty(); character = walk.Next())
        row.Append(character);
      at = std::min(at + length, end);
      if (lead == TokenStatementSeparator) break;
    }
    DrawString(0, bDispLocateY + r * pitch, row.Text());
  }
}

}  // namespace fw

/*
 * Fetches message texts in the setup language and draws them. DrawMessageText first expands the
 * reference bytes 0x02, 0x04 and 0x05 into a fixed buffer. It falls back to "ERROR" when the
 * expansion overflows or exceeds kMessageExpandedLimit. A line that starts at x 0 in a font of 11
 * or more is composed in 16-pixel words and written word by word; any other text goes through
 * DrawString.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/text/message_table.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/display/page_writers.h"
#include "firmware/system/display/text_drawing.h"

namespace fw {
namespace {

constexpr uint8_t kMessageRef = 0x02;
constexpr uint8_t kMessageRef255 = 0x04;
constexpr uint8_t kMessageRef510 = 0x05;
constexpr std::string_view kTooLongText = "ERROR";

constexpr int kLineWords = kPageWidth / 16;
constexpr int kLineRows = 13;
constexpr int kLineLimit = 181;  // the pen limit of font 14
constexpr int kNarrowSpaceAdvance = 4;

// Expands the references into `out` and returns the expanded length, or nothing when the
// expansion does not fit.
std::optional<std::size_t> ExpandInto(std::string_view text, std::array<char, kMessageExpansionBuffer>& out) {
  std::size_t length = 0;
  const auto append = [&](std::string_view part) {
    // For example, with a 4-byte buffer and 3 bytes used, a 1-byte part fails (3 + 1 >= 4), which
    // leaves out[3] for the terminator.
    if (length + part.size() >= out.size()) return false;  // room for the terminator
    std::memcpy(out.data() + length, part.data(), part.size());
    length += part.size();
    return true;
  };
  // The expansion stops at an embedded 0 byte as well as at the end of the view.
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (byte == kMessageRef || byte == kMessageRef255 || byte == kMessageRef510) {
      // A reference byte with no index byte after it ends the expansion, and the text so far is
      // kept.
      if (i + 1 >= text.size() || text[i + 1] == '\0') break;
      const int n = static_cast<uint8_t>(text[++i]);
      // The three prefixes index three ranges: 0x02 n is message n, 0x04 n is message n + 255, and
      // 0x05 n is message n + 510, so 0x05 0x03 fetches message 513.
      const int base = byte == kMessageRef ? 0 : byte == kMessageRef255 ? 255 : 510;
      // A referenced message is inserted as it is; references inside it are not expanded.
      if (!append(GetMessage(n + base))) return std::nullopt;
      continue;
    }
    if (!append(text.substr(i, 1))) return std::nullopt;
  }
  out[length] = '\0';
  return length;
}

// Lays the line out in 16-pixel column words and writes the words from the left edge to
// the last one a drawn character reaches.
void DrawLineWordWise(int y, std::string_view text) {
  // There is one row of words per pixel row of the line; the words past the last one reached stay
  // zero and are never written.
  std::array<std::array<uint16_t, kLineWords>, kLineRows> words{};
  const auto place = [&](int x, const GlyphCell& cell) {
    if (x < 0) return;
    for (int r = 0; r < kLineRows && r < cell.rows; ++r) {
      // The cell's leftmost bit goes to bit 31, then moves right by the pen's offset in its word.
      // For an 11-pixel cell at x 20 it lands on bit 27, which is bit 11 of word 1, pixel 20.
      const uint32_t bits = (uint32_t{cell.bits[r]} << (32 - cell.width)) >> (x % 16);
      words[r][x / 16] |= static_cast<uint16_t>(bits >> 16);
      // At the last word of the line, the spill into the next word is dropped.
      if (x / 16 + 1 < kLineWords) words[r][x / 16 + 1] |= static_cast<uint16_t>(bits);
    }
  };
  const bool large = bFontSize == kFontLarge;
  int x = 0;
  int reached = -1;  // last column of a drawn cell
  TextWalker walker(text);
  // The loop stops once the pen passes kLineLimit, but a cell started at or before the limit is
  // still placed whole.
  while (x <= kLineLimit) {
    const TextWalker::Step step = walker.Next();
    if (step.kind == TextWalker::Kind::End) break;
    if (step.kind == TextWalker::Kind::NarrowSpace) {
      const GlyphCell space = ComposeGlyphCell(0x20);
      // The narrow space ORs a space glyph 1 pixel left of the pen (2 in font 14) into the words,
      // but it does not move `reached`.
      place(x - (large ? 2 : 1), space);
      x += kNarrowSpaceAdvance;
      continue;
    }
    const GlyphCell cell = ComposeGlyphCell(step.code, step.kind == TextWalker::Kind::NarrowCell && large);
    // A cell with no rows advances the pen but does not extend the span that gets written.
    if (cell.rows > 0) {
      place(x, cell);
      // `reached` is capped at the last page column, so the write loop stays within the page's
      // words.
      reached = std::min(x + cell.width - 1, kPageWidth - 1);
    }
    x += cell.width;
  }
  if (reached < 0) return;
  // All 13 rows are written with a full mask, through the word that holds column `reached`, so the
  // blank pixels of those words are written too, under bWriteType.
  for (int r = 0; r < kLineRows; ++r)
    for (int w = 0; w <= reached / 16; ++w) WriteGreyWord(y + r, 2 * w, words[r][w], 0xFFFF);
}

}  // namespace

std::string_view GetMessage(int n) {
  return MessageText(n, SETUP_Language);
}

int GetMessage(int n, std::span<char> buffer) {
  // An empty buffer gets nothing, not even a terminator.
  if (buffer.empty()) return 0;
  const std::string_view message = GetMessage(n);
  // A longer message is cut to buffer.size() - 1 bytes; the return is the copied length, not the
  // message's length.
  const std::size_t length = std::min(message.size(), buffer.size() - 1);
  // An empty message may come as a null view, which memcpy must not be given.
  if (length != 0) std::memcpy(buffer.data(), message.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

void DrawMessageText(int x, int y, std::string_view text) {
  std::array<char, kMessageExpansionBuffer> expanded;
  const std::optional<std::size_t> length = ExpandInto(text, expanded);
  std::string_view shown = kTooLongText;
  // An expansion that fits the buffer but exceeds kMessageExpandedLimit also shows the error text.
  if (length && *length <= kMessageExpandedLimit) shown = std::string_view(expanded.data(), *length);
  if (x == 0 && bFontSize >= 11) {
    DrawLineWordWise(y, shown);
  } else {
    DrawString(x, y, shown);
  }
}

}  // namespace fw

/*
 * Turns token sequences into display text, then draws it or copies it. TextEntryOf picks a table
 * row by the token's high byte, and CharCodeToText copies that row's text. ConvertTokens joins the
 * texts of successive tokens up to a count limit. The draw functions pass the result to DrawString
 * in a grey level, and TokenTextToBuffer runs the same conversion into a caller's buffer.
 */
#include "firmware/system/display/token_text_drawing.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/text/token_texts.h"

namespace fw {
namespace {

// The line buffer of the drawing routines and the work buffer of TokenTextToBuffer.
constexpr std::size_t kDrawnTextBufferSize = 100;
constexpr std::size_t kCopiedTextBufferSize = 98;
// These are the count limits of the ordinary and the wide conversion.
constexpr int kCharacterLimit = 17;
constexpr int kWideCharacterLimit = 29;
constexpr uint8_t kBlackLevel = 3;

const TokenTextEntry* TextEntryOf(uint16_t code) {
  const uint8_t low = code & 0xFF;
  // A low byte past a table's end gives no entry, and so does any high byte other than 0x00, 0xFB,
  // 0xFD or 0xFE.
  auto row = [low](const auto& table) { return low < table.size() ? &table[low] : nullptr; };
  switch (code >> 8) {
    case 0x00:
      return row(TokenTextTable);
    case 0xFB:
      return row(TokenTextTableFB);
    case 0xFD:
      return row(TokenTextTableFD);
    case 0xFE:
      return row(TokenTextTableFE);
    default:
      return nullptr;
  }
}

// Converts tokens into `text` until the count reaches `limit` (the token that reaches it is
// included) or the tokens end; returns the count. A text that would not fit with its
// terminator ends the conversion, so the buffer is always terminated.
int ConvertTokens(std::span<const uint8_t> tokens, std::span<char> text, int limit) {
  // The whole buffer is zeroed first, and each copy leaves a byte free, so the text is always
  // terminated.
  std::fill(text.begin(), text.end(), 0);
  std::size_t used = 0;
  int count = 0;
  std::array<char, TokenTextBufferSize> piece{};
  while (count < limit && !tokens.empty()) {
    const uint16_t code = ReadToken(tokens);
    // A zero code ends the conversion, as the end of the tokens does.
    if (code == 0) break;
    // A token with no usable entry gives an empty piece and a count of 0; it is skipped without
    // stopping the conversion.
    const uint8_t piece_count = CharCodeToText(code, piece);
    const std::string_view piece_text(piece.data());
    // For example, a 100-byte buffer with 97 bytes used takes a 2-byte piece (97 + 2 + 1 = 100)
    // but not a 3-byte one.
    if (used + piece_text.size() + 1 > text.size()) break;
    std::copy(piece_text.begin(), piece_text.end(), text.begin() + used);
    used += piece_text.size();
    // The count grows by the entry's count, not by the piece's length.
    count += piece_count;
    // A code above 0xFF takes two token bytes; any other code takes one.
    tokens = tokens.subspan(code > 0xFF ? 2 : 1);
  }
  return count;
}

int ConvertAndDraw(int x, int y, std::span<const uint8_t> tokens, int limit, uint8_t grey) {
  std::array<char, kDrawnTextBufferSize> text{};
  ConvertTokens(tokens, text, limit);
  GradationType = grey;
  // DrawString stops at the text's first 0 byte. GradationType is then reset to black, not to its
  // earlier value.
  const int drawn = DrawString(x, y, text.data());
  GradationType = kBlackLevel;
  return drawn;
}

}  // namespace

uint8_t CharCodeToText(uint16_t code, std::span<char> buffer) {
  // The buffer starts as an empty text, so every failed lookup below leaves an empty, terminated
  // string.
  if (!buffer.empty()) buffer[0] = 0;
  const TokenTextEntry* entry = TextEntryOf(code);
  // A low byte of 0 is never looked up and gives count 0.
  if ((code & 0xFF) == 0 || entry == nullptr) return 0;
  const std::string_view text(entry->text);
  // A text longer than kTokenTextLimit, or one that does not fit the buffer with its terminator,
  // gives count 0 and the empty text.
  if (text.size() > kTokenTextLimit || text.size() + 1 > buffer.size()) return 0;
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = 0;
  return entry->count;
}

int DrawTokenText(int x, int y, std::span<const uint8_t> tokens) {
  return ConvertAndDraw(x, y, tokens, kCharacterLimit, kBlackLevel);
}

int DrawTokenTextWide(int x, int y, std::span<const uint8_t> tokens) {
  return ConvertAndDraw(x, y, tokens, kWideCharacterLimit, kBlackLevel);
}

int DrawTokenTextGrey(int x, int y, std::span<const uint8_t> tokens, uint8_t grey) {
  return ConvertAndDraw(x, y, tokens, kCharacterLimit, grey);
}

uint8_t TokenTextToBuffer(std::span<char> destination, std::span<const uint8_t> tokens) {
  std::array<char, kCopiedTextBufferSize> text{};
  const int count = ConvertTokens(tokens, text, kCharacterLimit);
  // An empty destination still gets the conversion's count, but no text.
  if (destination.empty()) return static_cast<uint8_t>(count);
  // The text is cut to fit the destination with its terminator, while the count still covers the
  // whole conversion.
  const std::size_t length = std::min(std::string_view(text.data()).size(), destination.size() - 1);
  std::copy_n(text.begin(), length, destination.begin());
  destination[length] = 0;
  // The count is narrowed to a byte.
  return static_cast<uint8_t>(count);
}

}  // namespace fw

/*
 * Finds where a token line ends, cuts display texts into characters of one or two bytes, and
 * gathers those characters into a fixed row buffer that is always terminated, which the linear
 * layouts then draw.
 */
#include "firmware/system/input/linear_layout_rows.h"

#include <algorithm>

#include "firmware/system/input/token_strings.h"

namespace fw {

std::size_t LineEnd(const TokenLine& line) {
  std::size_t at = 0;
  while (at < line.Size() && line.TokenAt(at) != 0) at = line.Next(at);
  return std::min(at, line.Size());
}

std::string_view CharacterWalk::Next() {
  if (at_ >= text_.size() || text_[at_] == 0) return {};
  const auto lead = static_cast<uint8_t>(text_[at_]);
  std::size_t length = lead >= TwoByteTokenLead || lead == NarrowCharacterPrefix ? 2 : 1;
  if (length == 2 && (at_ + 1 >= text_.size() || text_[at_ + 1] == 0)) return {};
  const std::string_view character = text_.substr(at_, length);
  at_ += length;
  return character;
}

void RowText::Append(std::string_view character) {
  // A character that would leave no byte for the terminator is dropped whole, so a row never ends
  // in half a pair.
  if (length_ + character.size() + 1 > kBytes) return;
  std::copy(character.begin(), character.end(), bytes_ + length_);
  length_ += character.size();
  bytes_[length_] = 0;
}

}  // namespace fw

// The pieces the linear layouts share: where a token line ends, the characters of a token
// text one cell each, and the text of one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "firmware/system/input/token_line.h"

namespace fw {

// A row whose top plus the font size reaches this does not fit on the screen.
inline constexpr int kInputScreenLimit = 66;

// Offset of the terminator, or of the end of the line's area when it has none.
std::size_t LineEnd(const TokenLine& line);

// The characters of a display text: one byte, or two for a byte of 0xF0 or above and for
// the 0x04 pair; a pair cut off by the terminator ends the text.
class CharacterWalk {
 public:
  explicit CharacterWalk(std::string_view text) : text_(text) {}
  // The next character's bytes; empty at the end.
  std::string_view Next();

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// One row of at most 32 characters of two bytes, always terminated.
class RowText {
 public:
  void Clear() { length_ = 0, bytes_[0] = 0; }
  void Append(std::string_view character);
  std::string_view Text() const { return std::string_view(bytes_, length_); }

 private:
  static constexpr std::size_t kBytes = 72;
  char bytes_[kBytes] = {};
  std::size_t length_ = 0;
};

}  // namespace fw

// A token string as the scanners of the input line see it: the bytes from the string's
// start to the end of the buffer or RAM area that holds it.
//
// Positions are byte offsets from the start. The scanners walk backward to offset 0 at
// most and forward to the end of the view at most, so a string read from the memory file
// can never lead them outside the area that holds it: the end of the view ends the string
// as its terminator would. Reading past the end gives 0, the terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace fw {

class TokenLine {
 public:
  TokenLine() = default;
  // `address` is the emulated address of bytes[0] when the string lies in RAM, else 0.
  explicit TokenLine(std::span<const uint8_t> bytes, uint16_t address = 0)
      : bytes_(bytes), address_(address) {}

  // The string at an emulated address, up to the end of the RAM area holding it; empty
  // outside RAM.
  static TokenLine AtAddress(uint32_t address);

  std::size_t Size() const { return bytes_.size(); }
  std::span<const uint8_t> Bytes() const { return bytes_; }
  std::span<const uint8_t> From(std::size_t at) const {
    return at < bytes_.size() ? bytes_.subspan(at) : std::span<const uint8_t>{};
  }
  uint8_t operator[](std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }

  // The token code at `at` (lead x 256 + second byte for a two-byte token); 0 at the
  // terminator and past the end.
  uint16_t TokenAt(std::size_t at) const;
  // Bytes of the token at `at`: 2 after a lead of 0xF0 or above, else 1; never past the end.
  std::size_t TokenLength(std::size_t at) const;
  std::size_t Next(std::size_t at) const { return at + TokenLength(at); }
  // The start of the token before `at` (as PrevTokenStart finds it); none at offset 0.
  std::optional<std::size_t> Previous(std::size_t at) const;

  // Emulated address of offset `at`, or 0 for a line outside RAM.
  uint16_t AddressOf(std::size_t at) const;

 private:
  std::span<const uint8_t> bytes_;
  uint16_t address_ = 0;
};

// The string being edited or executed: the one pExecuteDisp points to.
TokenLine CurrentTokenLine();

// The input line, INPUTBUFTOP, whatever pExecuteDisp says.
TokenLine InputTokenLine();

}  // namespace fw

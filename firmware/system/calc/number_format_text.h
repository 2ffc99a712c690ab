// Appending to a zero-terminated text in a fixed buffer: every byte that would not leave
// room for the terminator is dropped, so a long number is cut, never written past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

class TextWriter {
 public:
  // Continues the text already in `text` (at its terminator, or at the end of the buffer).
  explicit TextWriter(std::span<char> text) : text_(text) {
    while (length_ < text_.size() && text_[length_] != 0) ++length_;
    if (length_ == text_.size() && length_ > 0) --length_;
    Terminate();
  }

  void Put(uint8_t byte) {
    if (length_ + 1 >= text_.size()) return;
    text_[length_++] = static_cast<char>(byte);
    Terminate();
  }
  void Put(std::string_view bytes) {
    for (const char c : bytes) Put(static_cast<uint8_t>(c));
  }
  // Bytes of a two-byte character go together or not at all.
  void PutPair(uint8_t lead, uint8_t second) {
    if (length_ + 2 >= text_.size()) return;
    Put(lead);
    Put(second);
  }

  std::size_t Length() const { return length_; }

 private:
  void Terminate() {
    if (length_ < text_.size()) text_[length_] = 0;
  }

  std::span<char> text_;
  std::size_t length_ = 0;
};

// The mark that ends an exact result's display text has no glyph: drawing leaves it out.
inline constexpr uint8_t EndMarkLead = 0xFB;
inline constexpr uint8_t EndMarkSecond = 0x3F;
inline void StripEndMark(std::span<char> text) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < text.size() && text[from] != 0; ++from) {
    const auto byte = static_cast<uint8_t>(text[from]);
    if (byte >= 0xF0 && from + 1 < text.size()) {
      if (byte == EndMarkLead && static_cast<uint8_t>(text[from + 1]) == EndMarkSecond) {
        ++from;
        continue;
      }
      text[to++] = text[from++];
    }
    text[to++] = text[from];
  }
  if (to < text.size()) text[to] = 0;
}

}  // namespace fw

// A zero-terminated text in a caller's buffer that grows only by whole pieces, so a text
// that would not fit leaves the string as it was, still terminated.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace fw {

class PieceBuffer {
 public:
  // A buffer without a terminator counts as full.
  explicit PieceBuffer(std::span<char> buffer)
      : buffer_(buffer), length_(std::find(buffer.begin(), buffer.end(), 0) - buffer.begin()) {}

  std::size_t Length() const { return length_; }

  // Appends every piece, or none when together they do not fit with the terminator.
  bool AppendAll(std::initializer_list<std::string_view> pieces) {
    std::size_t total = 0;
    for (std::string_view piece : pieces) total += piece.size();
    if (length_ + total + 1 > buffer_.size()) return false;
    for (std::string_view piece : pieces) {
      std::copy(piece.begin(), piece.end(), buffer_.begin() + length_);
      length_ += piece.size();
    }
    buffer_[length_] = 0;
    return true;
  }

  void Truncate(std::size_t length) {
    if (length >= length_) return;
    length_ = length;
    buffer_[length_] = 0;
  }

 private:
  std::span<char> buffer_;
  std::size_t length_;
};

}  // namespace fw

// A byte buffer that grows in steps of 4096 bytes and is always zero-terminated, for
// building texts of unknown length (the key log's clipboard texts).
#pragma once

#include <cstddef>
#include <vector>

class CChars {
 public:
  static constexpr std::size_t kStep = 4096;

  // With a text, the buffer starts holding it (without its terminator).
  explicit CChars(const char* text = nullptr);

  void Append(const char* bytes, std::size_t count);
  void AppendChar(char character);
  void AppendString(const char* text);

  // The bytes, terminated; null while nothing is allocated.
  const char* Data() const { return bytes_.empty() ? nullptr : bytes_.data(); }
  std::size_t Length() const { return length_; }
  std::size_t Capacity() const { return bytes_.size(); }

 private:
  // Adds one step of zeroed bytes. When memory runs out the buffer is emptied before
  // std::bad_alloc goes on to the caller.
  void Grow();

  std::vector<char> bytes_;
  std::size_t length_ = 0;
};

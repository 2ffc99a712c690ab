/*
 * Grows the buffer one 4096-byte step at a time, so every byte past the length stays zero and the
 * text is terminated after each append.
 */
#include "front/storage/c_chars.h"

#include <algorithm>
#include <cstring>
#include <new>

CChars::CChars(const char* text) {
  // An empty text still allocates one step, so Data is then non-null; only a null text leaves it
  // null.
  if (text != nullptr) Append(text, std::strlen(text));
}

void CChars::Grow() {
  try {
    bytes_.resize(bytes_.size() + kStep, '\0');
  } catch (const std::bad_alloc&) {
    bytes_ = {};
    length_ = 0;
    throw;
  }
}

void CChars::Append(const char* bytes, std::size_t count) {
  // The length must stay below the capacity, so the terminator always fits.
  while (length_ + count >= Capacity()) Grow();
  std::copy_n(bytes, count, bytes_.data() + length_);
  length_ += count;
}

void CChars::AppendChar(char character) {
  if (length_ + 1 >= Capacity()) Grow();
  bytes_[length_++] = character;
  bytes_[length_] = '\0';
}

void CChars::AppendString(const char* text) {
  Append(text, std::strlen(text));
  bytes_[length_] = '\0';
}

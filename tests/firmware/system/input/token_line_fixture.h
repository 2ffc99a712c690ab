// Token strings written as byte lists for the scanner tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "firmware/system/input/token_line.h"

namespace dorvelle::test {

// A terminated host copy of the bytes and the line over it.
class LineBytes {
 public:
  LineBytes(std::initializer_list<uint8_t> bytes) : bytes_(bytes) { bytes_.push_back(0); }
  fw::TokenLine Line() const { return fw::TokenLine(bytes_); }
  std::size_t Length() const { return bytes_.size() - 1; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace dorvelle::test

// Sorting statistics rows: rows of `stride` bytes in ascending order of the number in
// column `column` (0 = the row's first number; 2 while MODE_sub is 1 = the frequency, the
// row's second number). The keys compare as plain numbers: a 0x40 mark or an exact form
// does not change the order. Rows that would pass the end of `buffer` are not touched, and
// a key cell past the row's end sorts nothing. Answers 0.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

uint8_t SortStatList(std::span<uint8_t> buffer, unsigned rows, unsigned stride, unsigned column);

}  // namespace fw

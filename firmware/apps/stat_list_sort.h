// Sorting a copied statistics list: rows of `stride` bytes in ascending order of the number
// in column `column` (0 = the row's first number). The rows lie at the start of `buffer`;
// rows that would pass its end are not touched. Answers 0.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

uint8_t SortStatList(std::span<uint8_t> buffer, unsigned rows, unsigned stride, unsigned column);

}  // namespace fw

// Executing the input line: what other pieces reach of it.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// The copy of the line that the mode keeps for undoing an edit; empty when the mode keeps
// none.
std::span<uint8_t> ExecuteCopyBuffer();

// The number of history entries of the current mode (results of the equation and ratio
// applications); 0 when the mode keeps none or the state allows no browsing.
uint8_t CurrentEntryIndex();

}  // namespace fw

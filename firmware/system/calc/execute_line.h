// Executing the input line: what other pieces reach of it.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// The copy of the line that the mode keeps for undoing an edit; empty when the mode keeps
// none.
std::span<uint8_t> ExecuteCopyBuffer();

// The number of entries the answer history holds.
uint8_t CurrentEntryIndex();

}  // namespace fw

// Executing the input line: what other pieces reach of it.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

// The copy of the line that the mode keeps for undoing an edit; empty when the mode keeps
// none.
std::span<uint8_t> ExecuteCopyBuffer();

// The number of entries the answer history holds.
uint8_t CurrentEntryIndex();

// Runs the input line (=, OK and the other keys that run it): evaluates it and shows the
// error screen or records the result. Answers as every key handler does (0 return at once,
// 1 typing again, 2 redraw).
uint8_t ExecuteInputLine(KeyHandlerContext& context);

}  // namespace fw

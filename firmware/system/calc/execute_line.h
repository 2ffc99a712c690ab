// Executing the input line: what other pieces reach of it.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/input/key_handler_context.h"

namespace fw {

// The copy of the line that the mode keeps for undoing an edit; empty when the mode keeps
// none.
std::span<uint8_t> ExecuteCopyBuffer();

// The handler of =, OK and the other keys that run the line; answers as the input
// screen's key handlers do.
uint8_t ExecuteInputLine(KeyHandlerContext& context);
// How many history entries the current mode holds and may browse now.
uint8_t CurrentEntryIndex();
// Puts history entry DispNo into the input line.
void LoadEntryIntoInput();

}  // namespace fw

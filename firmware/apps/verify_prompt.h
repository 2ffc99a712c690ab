// The verify feature's parts that the input line reaches.
#pragma once

#include <cstdint>

namespace fw {

// Before the line runs: 1 when it may run (verify off, or the line holds a relation). A line
// without a relation gets the prompt instead, and the answer 0x37 (the line does not run);
// a relation chosen there is appended to the line.
uint8_t RunVerifyPrompt(uint8_t* line);
inline constexpr uint8_t VerifyPromptLeft = 0x37;

// The history entry the verify record marks as current (by its kind byte): 1, the number
// of entries less one, or 0.
uint8_t LastEditRowIndex();

}  // namespace fw

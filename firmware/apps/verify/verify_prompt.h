// The verify feature's prompt that the input line reaches before it runs.
#pragma once

#include <cstdint>

namespace fw {

// Before the line runs: 1 when it may run (verify off, or the line holds a relation). A line
// without a relation gets the prompt instead, and the answer 0x37 (the line does not run);
// a relation chosen there is appended to the line.
uint8_t RunVerifyPrompt(uint8_t* line);
inline constexpr uint8_t VerifyPromptLeft = 0x37;

}  // namespace fw

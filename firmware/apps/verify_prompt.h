// The verify feature's parts that the input line reaches.
#pragma once

#include <cstdint>

namespace fw {

// Before the line runs: 1 outside verify; in verify the relation chosen for a line without
// one is inserted and the run flag answered, 0x37 when the prompt was left.
uint8_t RunVerifyPrompt(uint8_t* line);
inline constexpr uint8_t VerifyPromptLeft = 0x37;

// The history entry the verify record marks as current (by its kind byte): 1, the number
// of entries less one, or 0.
uint8_t LastEditRowIndex();

}  // namespace fw

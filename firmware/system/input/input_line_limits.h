// How long the input line may grow, and the keys the line editor tests for.
#pragma once

#include <cstdint>

namespace fw {

// The byte limit of the input line in the current state: 200, 50 or 49. The line editor
// refuses an insertion that would make the line longer.
uint8_t MaxInputLength();

// The cursor keys, also as their repeating codes.
bool IsRightKeyNow();
bool IsLeftKeyNow();
bool IsUpKeyNow();
// DEL, right and left: the keys that edit the line without typing into it.
bool IsLineEditKey(uint16_t key);

}  // namespace fw

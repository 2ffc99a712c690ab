// The variable screen: the variables A-F, x, y and z with their values, where the last
// result is stored into one, a variable is recalled into the line or its value edited.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/calc/stored_variables.h"

namespace fw {

inline constexpr uint8_t NoVariableCursor = 0xFF;

// The list of the nine variables, the cursor cell (NoVariableCursor: none) inverted.
void DrawVariableList(uint8_t cursor, uint8_t mode);
// A value as the list shows it: the real number, or both parts with the imaginary unit.
void FormatVariableValue(ConstValueRecord value, std::span<char> text);
// The letter of variable `ghanten` and "=" at (0, y), in front of its editing line.
void DrawVariableLetter(int y);
// Variable `index` of the screen (0-9) takes `value`.
void StoreSelectedVariable(ConstValueRecord value, uint8_t index);
// Edits variable `index` on an input line of its own: 1 when the screen is to end (HOME),
// 0 when the list is shown again.
uint8_t EditVariableValue(uint8_t index);

}  // namespace fw

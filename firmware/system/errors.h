// The firmware's error numbers: the CalcStatus values a failing calculation or application
// step returns and ShowError takes. Every part of the firmware that raises or tests an error
// names it from here, so "who raises Math ERROR" is one search.
#pragma once

#include <cstdint>

namespace fw {

// Named after the screen each shows and the name each reports to the host.
inline constexpr uint8_t BreakError = 1;  // AC pressed during a calculation
inline constexpr uint8_t SyntaxError = 2;
inline constexpr uint8_t MathError = 3;
inline constexpr uint8_t RangeError = 4;
inline constexpr uint8_t CantSimplifyError = 5;
inline constexpr uint8_t CircularError = 6;
inline constexpr uint8_t StackError = 7;
inline constexpr uint8_t ArgumentError = 8;
inline constexpr uint8_t DimensionError = 9;
inline constexpr uint8_t CantSolveError = 10;
inline constexpr uint8_t TimeOutError = 11;
inline constexpr uint8_t NoVariableError = 12;
inline constexpr uint8_t SystemError = 13;
inline constexpr uint8_t MemoryError = 14;
inline constexpr uint8_t UndefinedError = 15;
inline constexpr uint8_t NestingError = 48;

// Statuses 1 to this one are errors; those above it are other outcomes of a step.
inline constexpr uint8_t LastErrorNumber = 31;

// StateInput while or after an error is shown (the input's scroll arrows stay hidden).
inline constexpr uint8_t ErrorShown = 0x80;

}  // namespace fw

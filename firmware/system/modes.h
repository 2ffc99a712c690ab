// The application codes that MODE_Main holds. Every part of the firmware that tests the mode
// names it from here.
#pragma once

#include <cstdint>

namespace fw {

// In the mode menu's order.
inline constexpr uint8_t ModeCalculation = 0xC1;
inline constexpr uint8_t ModeStatistics = 0x03;
inline constexpr uint8_t ModeDistribution = 0x0C;
inline constexpr uint8_t ModeSpreadsheet = 0x0D;
inline constexpr uint8_t ModeGraph = 0x09;
inline constexpr uint8_t ModeFunctionTable = 0x88;  // the table of f(x) and g(x)
inline constexpr uint8_t ModeEquation = 0x45;
inline constexpr uint8_t ModeComplex = 0xC4;
inline constexpr uint8_t ModeVector = 0x07;
inline constexpr uint8_t ModeRatio = 0x4A;
inline constexpr uint8_t ModeMathBox = 0x4F;

// Known to the firmware but offered by no mode menu of this edition: base-N calculation on
// 32-bit integers (MODE_sub holds the base minus one), matrix data, and the variable
// screen's ten-letter mode.
inline constexpr uint8_t ModeBaseN = 0x02;
inline constexpr uint8_t ModeMatrix = 0x06;
inline constexpr uint8_t ModeTenVariables = 0x0E;
inline constexpr uint8_t ModeInequality = 0x4B;  // the equation application's inequalities

// ClearAppData numbers the applications' lasting data by mode code, from ModeDataFirst
// (index 0) to ModeDataLast.
inline constexpr uint8_t ModeDataFirst = ModeStatistics;
inline constexpr uint8_t ModeDataLast = ModeSpreadsheet;

// The two high bits of a mode code group the applications by what the natural display
// does in them. Bit 0x40: results are shown in it (calculation, complex, equation and
// inequalities, ratio, Math Box).
constexpr bool ModeShowsNaturalResults(uint8_t mode) {
  return (mode & 0x40) != 0;
}

// Bit 0x80: lines are typed in it (calculation, complex, the function table).
constexpr bool ModeTakesNaturalInput(uint8_t mode) {
  return (mode & 0x80) != 0;
}

// Either bit: the line keeps a copy beside it, for UNDO and for what is executed.
constexpr bool ModeKeepsLineCopy(uint8_t mode) {
  return (mode & 0xC0) != 0;
}

}  // namespace fw

// The two evaluation stacks of the expression scanner, in fixed RAM areas.
//
// The function stack holds pending operators and functions as 16-bit tokens (low byte
// first), its depth in R10; entry 0 doubles as the bottom mark the scanner reads at the
// end of an expression, so it keeps the last token written at depth 0 after that token
// has been popped. The number stack holds pending left operands, its depth in R11 counted
// in 14-byte slots: a complex value takes two.
#pragma once

#include <cstdint>

#include "firmware/system/errors.h"
#include "runtime/ram_areas.h"

namespace fw {

inline constexpr uint8_t FunctionStackEntries = 24;
inline constexpr uint8_t NumberStackSlots = 10;
inline constexpr uint16_t FunctionStackAddress = emu::FUNCSTACKTOP.Address();
inline constexpr uint16_t NumberStackAddress = emu::NUMSTACKTOP.Address();
static_assert(emu::FUNCSTACKTOP.Size() == 2 * FunctionStackEntries);
static_assert(emu::NUMSTACKTOP.Size() == 14 * NumberStackSlots);

// ER0 = token: entry R10 := ER0, R10 + 1, R2 := 0. With R10 already 24: R2 := 7 and
// nothing stored. All registers but R2, R3 and R10 kept.
void PushFunction();
// ER4 := entry R10 - 1; callers test R10 first. Every other register kept.
void TopFunction();
// ER2 = address of a value: copied to slot R11 (CopyCalcValue), R11 + 1 (+ 2 in complex
// calculation), R2 := 0. R2 := 7 and nothing changed when the value does not fit. All
// registers but R2, R3 and R11 kept.
void PushNumber();
// ER2 = destination: R11 - 1 (- 2 in complex calculation), the value from the new slot
// R11 copied to [ER2], R2 := 0. R2 := 7 and nothing changed when the stack holds no whole
// value. All registers but R2, R3 and R11 kept.
void PopNumber();

}  // namespace fw

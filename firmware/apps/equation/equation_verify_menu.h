// The equation application's verify screens: the user states a claim about the solutions
// (a pair of values, roots, an extremum, no solution) and the calculator judges it.
#pragma once

#include <cstdint>

#include "runtime/ram_areas.h"

namespace fw {

// The user's values (4 rows of 28 bytes: real, imaginary) and then their typed texts (4 rows
// of 50 bytes, from 0xC3D0).
inline constexpr emu::RamArea VERIFY_Data{0xC360, 312};
// Byte 0: kind of the confirmed claim; byte 1: its number of rows.
inline constexpr emu::RamArea VERIFY_Kanri{0xC498, 12};

// Answers KeyCodeLeave when a true claim was confirmed (its kind and rows in VERIFY_Kanri), BACK to
// go back to the equation, HOME, or 0 when the type has no verify (IsVerify is then 0).
uint16_t RunEquationVerifyMenu();

// The entry screen of the claim's values; answers HOME, BACK, or an execute key after every
// row was evaluated into VERIFY_Data.
uint16_t RunVerifyEntryScreen(uint8_t rows, uint8_t kind);

// 1 when the claim of menu item `item` holds for the solutions shown, else 0.
uint8_t CheckVerifyClaim(uint16_t item, uint8_t rows);

// 1 when each of the first `count` user values equals one of the result entries first to
// first + count - 1: in their order, or in any order; the imaginary parts only when asked
// and complex results are on.
uint8_t MatchVerifyValues(uint8_t first, uint8_t count, bool any_order, bool with_imaginary);

// 1 when the quadratic's coefficient a is negative.
uint8_t IsLeadingCoefficientNegative();

// The true or false screen: BACK (back to the equation), KeyCodeLeave (confirm), AC or HOME.
uint16_t ShowVerifyOutcome(bool correct);

// The history entry the verify record marks as current (by its kind byte): 1, the number
// of entries less one, or 0.
uint8_t LastEditRowIndex();

}  // namespace fw

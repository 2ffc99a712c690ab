// The equation application's solver (MODE_sub 8): the equation typed on an input screen, the
// variable to solve for, its starting value, the solve and its result.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {

// Keys the solver's screens ignore (read as 0).
inline constexpr std::array<uint16_t, 7> SolverIgnoredKeys = {0x7E,           0x7F,   0xAA, KeyCodeSum,
                                                              KeyCodeProduct, 0xFD18, 0x87};

// On the execute key: 1 after an error screen, else RunSolverVariables' flag.
uint8_t RunSolverFromInput();
// The variable, its starting value and the solve: the key that ends the chain; flag 1 a
// variable holds a complex value, 2 no solution was reached.
uint16_t RunSolverVariables(uint8_t count, uint8_t& flag);
// The variable list: its closing key; choice the index in CALC_VAL_LIST (0xFF for a token
// that cannot be solved for).
uint16_t ChooseSolveVariable(uint8_t& choice);
// The starting-value screen of the variable `token`: its closing key; value the start.
uint16_t EnterInitialValue(uint8_t token, ValueRecord value);
// 1 when another variable the equation (or f(x), g(x) called by it) uses is complex.
uint8_t HasComplexVariable(uint8_t token);
// The solve from `value` and its result screen: the closing key (KeyCodeLeft: no solution).
uint16_t RunSolve(uint8_t token, ValueRecord value);

}  // namespace fw

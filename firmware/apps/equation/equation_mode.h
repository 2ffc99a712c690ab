// The equation application (mode 0x45): the type menu, the coefficient editor of the
// simultaneous systems and polynomials with its execute step, and the mode's outer loop.
#pragma once

#include <cstdint>

namespace fw {

// RunEquationMode is declared with the other applications in mode_handlers.h.

// The type menu from list 0xEB77: 0 a system or polynomial type chosen (MODE_sub 1-6), 1 the
// solver (MODE_sub 8), 2 HOME (NowKeyCode HOME), 3 left without a choice.
uint8_t ChooseEquationType();

// The coefficient editor of types 1-6 until a key leaves it (NowKeyCode): 1 when an error
// screen was closed with HOME, else 0.
uint8_t RunEquationKeyLoop();

// The solver's input loop (MODE_sub 8), until it is left with NowKeyCode HOME or another type
// was chosen.
void RunSolverInputLoop();

}  // namespace fw

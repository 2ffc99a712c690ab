// The calculation application's loop, the entry into a mode and the step between two applications.
#pragma once

#include <cstdint>

namespace fw {

// Runs the calculation screen until it is left; returns the leaving key code.
uint16_t RunCalculateMode();
// Enters mode `mode` with its variant `sub_mode`.
void EnterMode(uint8_t mode, uint8_t sub_mode);
// The step after every application: runs the mode menu and enters the chosen mode, whose
// code it returns.
uint8_t FinishModeRun();
// Evaluates f(x) (which 1) or g(x) (else) at the argument in the first number of the
// 28-byte record and writes the value there; returns the CalcStatus (15 undefined, 2
// syntax, 6 circular, else the evaluator's).
uint8_t PrepareFunctionText(uint8_t* record, uint8_t which);

// Whether the line being typed is the equation to verify.
bool IsVerifyEquationInput();

// Whether the entry screen of mode 0x4B is up.
bool IsMode4BEntry();

}  // namespace fw

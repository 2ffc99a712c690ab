// The calculation application's loop, the entry into a mode, the step between two
// applications, and the stored functions f(x) and g(x).
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/errors.h"

namespace fw {

// Runs the calculation screen until it is left; returns the leaving key code (HOME, or
// BACK while typing).
uint16_t RunCalculateMode();
// The key the calculation screen acts on for a key read there: 0 for the keys the mode or
// the verify state does not take.
uint16_t FilterCalculationKey(uint16_t key);
// Enters mode `mode` with its variant `sub_mode`.
void EnterMode(uint8_t mode, uint8_t sub_mode);
// The step after every application: runs the mode menu and enters the chosen mode, whose
// code it returns.
uint8_t FinishModeRun();

// Runs the equation-type lists from `list`: the type 1-8 chosen (entering the equation
// mode for 1-6), 7 for a cancel or HOME, else 0.
uint8_t SelectEquationType(uint16_t list);

// Evaluates f(x) (which 1) or g(x) (else) at the argument in the first number of the
// 28-byte record and writes the value there; returns the CalcStatus (15 undefined, 2
// syntax, 6 circular, else the evaluator's). Slot X keeps its value.
uint8_t PrepareFunctionText(uint8_t* record, uint8_t which);

// Puts f(x) (which 1) or g(x) into the input line for editing, with its linear form in the
// execute copy buffer that `out` receives (none where the mode keeps none); 0, 2 when the
// templates do not nest, 15 for an undefined function.
uint8_t LoadFunctionForEdit(uint8_t which, std::span<uint8_t>& out);

// Whether f(x) (g(x)) holds the template token 0x68, itself or through the other function.
uint8_t FxHasToken68();
uint8_t GxHasToken68();

// Back to the input screen after a key typed on a result or a list, by mode.
void ReenterInputAfterKey();
// Natural input on (1) or off (0): the stored functions, which are kept in the input form,
// are emptied on a change; the screen is rebuilt.
void ApplyInputFormSetting(uint8_t natural);

// Distribution list view (StateDisp 18) or value view (9).
void EnterListView();
// In the distribution mode: the list emptied and its cursor home.
void ResetDistributionWork();

bool IsEquationInputScreen();
bool IsMode4BEntry();
// Whether the line being typed is the equation to verify.
bool IsVerifyEquationInput();
bool IsVerifyCalcMode();

// Whether the entry screen of mode 0x4B is up.
bool IsMode4BEntry();

}  // namespace fw

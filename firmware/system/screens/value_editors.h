// The coefficient, matrix, vector and ratio editors: what the mode entry and the input
// screen ask of them.
#pragma once

#include <cstdint>

namespace fw {

// Empties the matrices the equation application works in.
void ResetMatrixWork();
// Sets the three given values of the ratio application to 1.
void InitRatioValues();
// True while an editor's value entry has the input line.
bool IsValueEntryState();
// A value or input is being typed into a row of its own rather than the calculation line.
bool IsInputPending();

// The definition screen of f(x) (item 0xED00) or g(x) (0xED01): 0 cancelled, 1 or 2 the
// function defined, 4 HOME.
uint8_t RunExpressionEditScreen(uint16_t item);
// The matrix and vector option menu from list or item `code`; what the key function answers.
uint8_t RunMatrixOptionMenu(uint16_t code);
// The statistics result list (one or two variables by MODE_sub) and the regression
// screen of item `item`; 2 when they were left by a choice rather than a key.
uint8_t RunStatResultsScreen();
uint8_t RunRegressionScreen(uint16_t item);

}  // namespace fw

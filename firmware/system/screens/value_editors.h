// The coefficient, matrix, vector and ratio editors: what the mode entry and the input
// screen ask of them.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// Empties the matrices the equation application works in (slots 0-2, 4 x 4 each) and puts
// the cursor on the first cell of the coefficient editor.
void ResetMatrixWork();
// The same, then the three given values of the ratio application are 1.
void InitRatioValues();

// Answers of SetMatrixCell.
inline constexpr uint8_t MatrixCellStored = 0;
inline constexpr uint8_t MatrixCellRefused = 2;
// Cell (row, column) of matrix slot `slot` (0-6), both from 1, within the slot's size.
uint8_t SetMatrixCell(const BcdNumber& number, uint8_t slot, uint8_t row, uint8_t column);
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

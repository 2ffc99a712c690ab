// The coefficient, matrix, vector and ratio editors: what the mode entry and the input
// screen ask of them.
#pragma once

#include <cstdint>
#include <optional>

#include "firmware/number/bcd_number.h"
#include "firmware/system/calc/stored_variables.h"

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
// Rows and columns of the coefficient editor of type t (MODE_sub - 1, 3 for the ratio):
// CoefSizeOf what it holds, CoefVisibleLayout what it shows; {0, 0} for no type.
struct CoefSize {
  int rows, columns;
};
CoefSize CoefSizeOf(int type);
CoefSize CoefVisibleLayout(int type);
int CoefEditorType();

// The emulated address of the coefficient at a cursor position (page 1-3, row 1-4, shown
// column 1-3) of the simultaneous-equation and ratio editor, or of the polynomial and
// inequality editor; none where the editor has no number.
std::optional<uint16_t> SimulCoefMap(int page, int row, int column);
std::optional<uint16_t> PolyCoefMap(int page, int row, int column);

// Stores a typed value into the cell of the editor StateDisp names and advances the cursor;
// a result being edited (160, 192) takes both numbers.
void StoreCellAndAdvance(ConstValueRecord value);

// The editors' screens on the first page, each ending with the number under the cursor on
// the bottom line, in the report text and in KEKKADATA.
void DrawCoefEditor();          // simultaneous equations
void DrawCoefEditorLabelled();  // polynomials and inequalities
// The sign, letter or power and the equals sign around one coefficient at `address`.
void DrawCoefCellMarks(int row, int column, uint16_t address);
void DrawLabelledCellMarks(int row, int column, uint16_t address);
// The ratio's three values, value `cursor` (1-3) reversed.
void DrawRatioValues(uint8_t cursor);
// The matrix or vector of `slot` with its title and brackets.
void DrawTitledValueGrid(uint8_t slot);

// The cursors: 0 moved, 1 the key not taken or the move impossible.
uint8_t MoveEquationSystemCursor(uint16_t key);  // simultaneous equations and ratio
uint8_t MovePolynomialCursor(uint16_t key);      // polynomials and inequalities
uint8_t MoveMatrixCursor(uint8_t slot, uint16_t key);
uint8_t MoveVectorCursor(uint8_t slot, uint16_t key);

// True while an editor's value entry has the input line.
bool IsValueEntryState();
// A value or input is being typed into a row of its own rather than the calculation line.
bool IsInputPending();

// The definition screen of f(x) (item 0xED00) or g(x) (0xED01): 0 cancelled, 1 or 2 the
// function defined, 4 HOME.
uint8_t RunExpressionEditScreen(uint16_t item);
// TableCursor while that screen defines f(x) or g(x).
inline constexpr uint8_t TableCursorDefiningF = 2;
inline constexpr uint8_t TableCursorDefiningG = 3;
// The vector option menu from list 0xEB23 or item 0xED0A: 0 nothing more to do, 1 back in
// the editor's loop with the key in NowKeyCode, 4 HOME, 0xFF the vector editor entered.
uint8_t RunMatrixOptionMenu(uint16_t code);
// The slot chooser of matrices (code 0xED05) or vectors: 0 AC, 1 BACK, 3 a slot chosen
// (its item code in `code`), 4 HOME.
uint8_t ChooseMatrixSlot(uint16_t& code);
// A vector's dimension (2 when `dimension` is 0 on entry): 3 confirmed with `rows` 1 and
// `dimension` set, 0 AC, 1 BACK, 4 HOME.
uint8_t RunVectorDimensionScreen(uint8_t& rows, uint8_t& dimension);
// The statistics result list (one or two variables by MODE_sub) and the regression
// screen of item `item`; 2 when they were left by a choice rather than a key.
uint8_t RunStatResultsScreen();
uint8_t RunRegressionScreen(uint16_t item);

}  // namespace fw

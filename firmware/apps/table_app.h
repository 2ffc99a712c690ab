// The function table (mode 0x88): rows of x with f(x) and g(x) in the list at the start of
// APPWORK, the range they are generated from, their evaluation, and the verify exercise in
// which the user types the function values.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/errors.h"
#include "runtime/ram_variable.h"

namespace fw {

// The range after the 90 cells of the rows.
inline constexpr emu::RamArea TableData{0xBA68, 90 * BcdBytes};
inline constexpr emu::RamArea TableStart{0xBF54, BcdBytes};
inline constexpr emu::RamArea TableEnd{0xBF62, BcdBytes};
inline constexpr emu::RamArea TableStep{0xBF70, BcdBytes};

// Which functions an evaluation covers.
inline constexpr uint8_t TableBoth = 0;
inline constexpr uint8_t TableOnlyF = 1;
inline constexpr uint8_t TableOnlyG = 2;

// Kinds of the special values a function cell holds instead of a number.
inline constexpr uint8_t CellKindBroken = 2;  // text not preparable, or a break came first
inline constexpr uint8_t CellKindUndefined = 15;

// Answers of VerifyTableEntry.
inline constexpr uint8_t TableEntryWrong = 0;
inline constexpr uint8_t TableEntryRight = 1;
inline constexpr uint8_t TableEntryStored = 2;  // an x, or an error in place of the value
inline constexpr uint8_t TableEntryHome = 3;

// Evaluates every row (`which` as above, TableBoth meaning the shown functions) and shows
// the first error that is not a math error or an undefined function; the final status.
uint8_t CalculateTableRows(uint8_t which);
// Replaces the rows by Start, Start + Step, ... up to End and evaluates them: 0, 3, 4 or the
// status of a failing addition.
uint8_t BuildTableFromRange();
// Evaluates the cursor row after its x was entered, then moves the cursor down (not after
// a break).
void RecalculateTableRow();
// Stores `value` into the g(x) cell of `row` (0: the cursor row): column 1 when only one
// function is shown (`only_one`), else column 2.
void StoreFunctionCell(const uint8_t* value, bool only_one, uint8_t row);
// The function cells of the rows from `from_row` on whose x is not empty get the special
// value of kind 2.
void MarkRowsBroken(uint8_t from_row, uint8_t which);
// A cell of 14 bytes 0xFF.
bool IsEmptyCell(const uint8_t* cell);
// The function cells of the cursor row become empty.
void ClearRowResults();
// Checks a value typed into the verify table; one of the answers above.
uint8_t VerifyTableEntry(ValueRecord value);

// The range screen: 0 after the rows were generated, 1 after AC or BACK, 4 after HOME.
uint8_t RunOptionEntryScreen();
void DrawTableRangeScreen();

// Whether a function text holds a token the graph cannot plot (0x50, 0x53, 0x87, 0x88,
// 0x89, 0x8B, 0xFD18); the text is read to its terminator, 200 bytes at most.
bool HasUngraphableToken(std::span<const uint8_t> text);

}  // namespace fw

// Recalling and storing the variable slots, and the list geometry and small state
// questions that the screens of several applications share.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"
#include "firmware/system/screen_states.h"

namespace fw {

// A value as the slot routines hand it over: the real part, then the imaginary part.
inline constexpr unsigned ValueRecordBytes = 2 * BcdBytes;
using ValueRecord = std::span<uint8_t, ValueRecordBytes>;
using ConstValueRecord = std::span<const uint8_t, ValueRecordBytes>;

// Recall slot 11 names the Reri Zaz work value instead of a variable.
inline constexpr uint8_t RecallMathBoxValue = 11;

// The value of slot `slot` (0-11) into `record`, turned into a plain number or an improper
// fraction unless the natural display keeps the exact form. Returns the number engine's
// status; a slot past 11 recalls nothing and answers 3.
uint8_t RecallVariable(uint8_t slot, ValueRecord record);
// Writes slot `slot` (0-10); the imaginary part is kept only where complex values are
// allowed, else it becomes zero. A slot past 10 stores nothing.
void StoreVariable(uint8_t slot, ConstValueRecord record);

// The result kind of the distribution screen for MODE_sub and StateDispSub; 0 outside the
// table.
uint8_t DistrResultKind();
// The kind of row `row` (0-4) of the parameter screen of distribution type `type` (1-7),
// its list variant when `list` is 1 (types 4-7): 1-9 a parameter, 10 the execute row, 0 no
// row.
uint8_t DistrParamKind(uint8_t type, uint8_t list, uint8_t row);
// The table application's list screen.
bool IsTableListState();

// The list cells of the statistics, table and distribution applications, 14-byte numbers
// row by row in APPWORK. Columns count from 0; rows from 1.
uint8_t ListColumnCount();
inline constexpr uint8_t ListCellFound = 0;
inline constexpr uint8_t ListCellNone = 2;
// The emulated address of cell (column, row) into `cell`; ListCellNone (and `cell`
// untouched) for row 0, a row past xListLine or a cell that would pass the end of APPWORK.
uint8_t ListCellAddress(uint8_t column, uint8_t row, uint16_t& cell);

}  // namespace fw

// The spreadsheet's cell store as the evaluator reads it: 225 cells (45 rows x 5 columns,
// column-major), their two-byte records, and the values and formula texts packed in cell
// order into one data area. Rows and columns count from 1; outside the sheet a lookup
// finds nothing, a test is false and a mark changes nothing.
#pragma once

#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// The SPREADSHEET overlay of APPWORK.
inline constexpr uint16_t SheetData = 0xBA68;
inline constexpr unsigned SheetDataBytes = 2380;
inline constexpr uint16_t SheetFill = 0xC3B4;
inline constexpr unsigned SheetFillBytes = 72;
inline constexpr uint16_t SheetCellTable = 0xC3FC;  // Kanri: 225 records
inline constexpr unsigned SheetCellTableBytes = 450;
inline constexpr uint16_t SheetMcs = 0xC5BE;
inline constexpr unsigned SheetMcsBytes = 20;

// The cell records and the MCS block after them, cleared together when the sheet is emptied.
inline constexpr emu::RamArea SheetCellsAndMcs{SheetCellTable, SheetCellTableBytes + SheetMcsBytes};
static_assert(SheetCellTable + SheetCellTableBytes == SheetMcs);
// The MCS words and state bytes.
inline constexpr emu::RamU16 SheetValueBytes{0xC5BE};
inline constexpr emu::RamU16 SheetFormulaBytes{0xC5C0};
inline constexpr emu::RamU16 SheetUsedBytes{0xC5C2};
inline constexpr emu::RamU8 SheetStoreState{0xC5C6};
// 1: a reference takes the stored value; 2: a recalculation runs; else IsSetupSS_AutoCalc.
inline constexpr emu::RamU8 SheetEvalMode{0xC5C7};

inline constexpr uint8_t SheetRows = 45;
inline constexpr uint8_t SheetColumns = 5;

// Flags, byte 1 of a cell record (byte 0 is the formula's length with its terminator).
inline constexpr uint8_t CellHasValue = 0x80;
inline constexpr uint8_t CellHasFormula = 0x40;
inline constexpr uint8_t CellEvaluating = 0x20;
inline constexpr uint8_t CellEvaluated = 0x10;

// Kind of a value not calculated yet (postponed by the nesting guard).
inline constexpr uint8_t CellKindPostponed = 14;

// The cell's formula text (beginning with the token 0xA5), or null.
uint8_t* GetCellFormula(uint8_t row, uint8_t column);
// True when the cell was evaluated in this recalculation and holds a calculated value.
bool TestCellValue(uint8_t row, uint8_t column);
void MarkCellEvaluating(uint8_t row, uint8_t column);
void UnmarkCellEvaluating(uint8_t row, uint8_t column);
void MarkCellEvaluated(uint8_t row, uint8_t column);

}  // namespace fw

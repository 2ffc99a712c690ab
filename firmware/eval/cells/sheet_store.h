// Writing the spreadsheet's cell store: values and formula texts inserted, replaced and
// removed with the packed bytes behind them moved, the space test, the typed-range test and
// the evaluation marks of a recalculation. Rows and columns count from 1; outside the sheet
// nothing changes and tests are false.
#pragma once

#include <cstdint>

namespace fw {

// Both stores refuse (false, nothing changed) what would take the store past its data area,
// a formula longer than its length byte can tell, or a move the store's words would send
// outside the area; callers test the space first with CellFitsInStore.
bool StoreCellValue(uint8_t row, uint8_t column, const uint8_t* value);
// `text` is zero-terminated and begins with the formula token 0xA5.
bool StoreCellFormula(uint8_t row, uint8_t column, const uint8_t* text);
void DeleteCellFormula(uint8_t row, uint8_t column);
// The formula and the value go; the evaluated mark stays.
void ClearCell(uint8_t row, uint8_t column);
// True when one value, and `text` as the formula when it begins with 0xA5, replace the
// cell's contents within the data area. `text` may be null (a value alone).
bool CellFitsInStore(uint8_t row, uint8_t column, const uint8_t* text);
// True when the input line reads as a range: two cell names joined by 0x23.
bool IsRangeText();
void ClearEvaluationMarks();

}  // namespace fw

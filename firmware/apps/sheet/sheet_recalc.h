// Evaluating the spreadsheet's formulas: one cell, and the whole sheet in passes that end
// circular references and chains deeper than the emulated stack allows.
#pragma once

#include <cstdint>

namespace fw {

// Evaluates `text` (a formula after its leading 0xA5) into the 28-byte `result` and stores
// the result as the cell's value whatever the status; answers the status (14 when the
// store has no room for the value).
uint8_t EvaluateCellFormula(const uint8_t* text, uint8_t* result, uint8_t row, uint8_t column);

// Recalculates every formula cell: 0, the first error met, 1 after a break, or 14 when
// postponed cells stop resolving. Does nothing (0) without formulas, or unless `force`
// when automatic calculation is off.
uint8_t RecalculateSheet(uint8_t force);

}  // namespace fw

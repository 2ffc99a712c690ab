// The table's function texts prepared once for a run over the rows, and the cells the row
// walks may reach.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/calc/stored_variables.h"

namespace fw {

struct TableFunction {
  uint8_t status = 0;  // 0 ready, 2 not preparable, 15 not defined
  std::array<uint8_t, 200> text{};
};

TableFunction PrepareTableF();
TableFunction PrepareTableG();
// The function's value at the x in variable slot 7, or the special value of its failure;
// the status of the preparation or the evaluation.
uint8_t EvaluateTableFunction(const TableFunction& function, ValueRecord value);

// Rows the 90 cells hold in the current column layout (30 or 45), the rows in use within
// them, and a cell by column (from 0) and row (from 1); null for a row outside both.
uint8_t TableRowLimit();
uint8_t TableRows();
uint8_t* TableCell(uint8_t column, uint8_t row);
// The column of g(x).
uint8_t GColumn(bool only_one);

}  // namespace fw

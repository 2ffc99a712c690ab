// Sheets the spreadsheet tests build through the store, and their cells read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"
#include "tests/support/bcd_fixture.h"

namespace dorvelle::test {

// Zeroes the value area, the cell table and the bytes after it, then sets SheetStoreState to 1;
// the helpers below assert that the store accepts each cell.
inline void EmptySheet() {
  std::memset(&emu::EmuRam[fw::SheetData - emu::RamStart], 0, fw::SheetDataBytes);
  std::memset(&emu::EmuRam[fw::SheetCellTable - emu::RamStart], 0, fw::SheetCellTableBytes + fw::SheetMcsBytes);
  fw::SheetStoreState = 1;
}

inline void PutValue(int row, int column, const fw::BcdNumber& value) {
  ASSERT_TRUE(fw::StoreCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column), value.data()));
}

// A formula cell as a commit leaves it: the tokens after "=" and a value (zero here).
inline void PutFormula(int row, int column, std::vector<uint8_t> body) {
  // The body is wrapped in the bytes a commit adds: 0xA5 before it and a 0 after it. The zero
  // value is stored before the formula.
  body.insert(body.begin(), 0xA5);
  body.push_back(0);
  const auto r = static_cast<uint8_t>(row);
  const auto c = static_cast<uint8_t>(column);
  ASSERT_TRUE(fw::StoreCellValue(r, c, fw::BcdNumber{}.data()));
  ASSERT_TRUE(fw::StoreCellFormula(r, c, body.data()));
}

// Builds a cell name: the byte 0x40 + column, then the row in decimal digits, tens first from row
// 10 on, so (12, 2) gives three bytes.
inline std::vector<uint8_t> CellTokens(int row, int column) {
  std::vector<uint8_t> name = {static_cast<uint8_t>(0x40 + column)};
  if (row >= 10) name.push_back(static_cast<uint8_t>(0x30 + row / 10));
  name.push_back(static_cast<uint8_t>(0x30 + row % 10));
  return name;
}

// Copies fw::BcdBytes from the stored value, or returns zero when the cell has none.
inline fw::BcdNumber CellValue(int row, int column) {
  fw::BcdNumber number{};
  const uint8_t* value = fw::GetCellValue(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  if (value != nullptr) std::memcpy(number.data(), value, fw::BcdBytes);
  return number;
}

// A lead byte of 0xF0 or above carries a kind in its low nibble; any other lead gives 0.
inline uint8_t CellKind(int row, int column) {
  const uint8_t lead = CellValue(row, column)[0];
  return lead >= 0xF0 ? static_cast<uint8_t>(lead & 0x0F) : 0;
}

}  // namespace dorvelle::test

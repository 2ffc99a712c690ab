// The verify exercise of the table: the user types x and the function values, and each
// typed value is compared with the computed one.
#include <algorithm>
#include <array>
#include <span>

#include "firmware/apps/table_app.h"
#include "firmware/apps/table_evaluation.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr uint8_t XSlot = 7;
// The slot of the "=" handler in VerifyRelationTable.
constexpr uint8_t RelationEqualSlot = 0;

// 0x22-0x26 are two-part, remainder and simplified-fraction results: values all the same.
bool EvaluationFailed(uint8_t status) {
  return status >= 1 && status <= 31;
}

// The relation handler "=" on the computed (first) and the typed (second) value, as
// 28-byte values; true only for an answer of 0 with the truth value 1.
bool ValuesEqual(const uint8_t* computed, const uint8_t* typed) {
  // Both values go to the handler in full 28-byte buffers, at argument positions 0 and 2.
  std::array<uint8_t, ValueRecordBytes> first{};
  std::array<uint8_t, ValueRecordBytes> second{};
  std::copy_n(computed, ValueRecordBytes, first.begin());
  std::copy_n(typed, ValueRecordBytes, second.begin());
  const unsigned first_pushed = emu::EmuPassBuffer(0, first.data(), ValueRecordBytes);
  const unsigned second_pushed = emu::EmuPassBuffer(2, second.data(), ValueRecordBytes);
  VerifyRelationTable[RelationEqualSlot]();
  // SP is moved back by the bytes both passes pushed, so the emulated stack is balanced after the
  // call.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + first_pushed + second_pushed);
  return emu::Regs.R[0] == 0 && emu::Regs.R[1] == 1;
}

}  // namespace

// Stores an x typed in the x column, or checks a typed function value against the computed one.
// The input line is copied first because preparing f works in the same input buffer; a wrong
// answer restores the copy so the user retypes there. The result is TableEntryStored,
// TableEntryRight, TableEntryWrong or TableEntryHome.
uint8_t VerifyTableEntry(ValueRecord value) {
  const std::array<uint8_t, 200> line = [] {
    std::array<uint8_t, 200> copy{};
    std::copy_n(emu::INPUTBUFTOP.Data(), copy.size(), copy.begin());
    return copy;
  }();
  const uint8_t row = ListRowUnderCursor();
  if (bCurRetu == 1) {
    StoreCellAndAdvance(value);
    // A new x invalidates the row's old function values.
    if (row <= TableRows()) ClearRowResults();
    return TableEntryStored;
  }
  // Column 2 of bCurRetu is f unless only g is shown; any other column checks g.
  const bool f_column = bCurRetu == 2 && SETupTableGX != TableOnlyG;
  const bool only_one = SETupTableGX != TableBoth;
  const uint8_t column = f_column ? 1 : GColumn(only_one);

  // The row's x goes to slot 7 before the evaluation. A row without a cell leaves slot 7 as it
  // was.
  if (const uint8_t* x = TableCell(0, row)) {
    std::array<uint8_t, ValueRecordBytes> x_value{};
    std::copy_n(x, BcdBytes, x_value.begin());
    StoreVariable(XSlot, x_value);
  }
  const TableFunction function = f_column ? PrepareTableF() : PrepareTableG();
  std::array<uint8_t, ValueRecordBytes> computed{};
  const uint8_t status = EvaluateTableFunction(function, computed);
  if (EvaluationFailed(status)) {
    StateInput = ErrorShown;
    ShowError(status);
    // The failure's kind replaces the typed value in the cell, and the entry counts as stored.
    emu::CallBcdSetKind(status, value.data());
    if (uint8_t* cell = TableCell(column, row)) std::copy_n(value.data(), BcdBytes, cell);
    return TableEntryStored;
  }

  const bool equal = ValuesEqual(computed.data(), value.data());
  IsResultVerify = 1;
  const uint16_t key = ShowMessageScreen(equal ? MessageScreenEqual : MessageScreenNotEqual);
  IsResultVerify = 0;
  if (!equal) {
    // HOME after a wrong answer leaves the line unrestored.
    if (key == KeyCodeHome) return TableEntryHome;
    std::copy(line.begin(), line.end(), emu::INPUTBUFTOP.Data());
    return TableEntryWrong;
  }
  // The part of the record after the number is set to 0 before the value is stored.
  emu::CallBcdSetSmallInt(0, value.data() + BcdBytes);
  if (f_column) {
    if (uint8_t* cell = TableCell(1, row)) std::copy_n(value.data(), BcdBytes, cell);
  } else {
    StoreFunctionCell(value.data(), only_one, row);
  }
  return key == KeyCodeHome ? TableEntryHome : TableEntryRight;
}

}  // namespace fw

// A value typed into an editor's cell: stored where the current editor keeps it, then the
// cursor advances.
#include <cstring>
#include <optional>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The range form keeps three values, in sub-states 1 to 3.
constexpr uint8_t kLastRangeRow = 3;
// Sub-state 4 is where the form's cursor stops advancing.
constexpr uint8_t kLastRangeSub = 4;
// Distribution kinds 1 to 9 have a parameter address.
constexpr uint8_t kLastDistributionKind = 9;
// In one-variable statistics, the second cursor column stores into list column 2. Everywhere else
// the column is the cursor column minus 1.
constexpr uint8_t kFrequencyColumn = 2;

void Store(uint16_t address, const BcdNumber& number) {
  uint8_t* target = emu::EmuHostAddress(address);
  // Nothing is written unless the address maps to host memory and its last byte is still RAM.
  if (target != nullptr && emu::IsRamAddress(address + BcdBytes - 1))
    std::memcpy(target, number.data(), BcdBytes);
}

BcdNumber Normalised(const BcdNumber& number) {
  BcdNumber copy = number;
  // Normalises a copy, so the caller's number stays as typed.
  emu::CallBcdClearFlagNormalize(copy.data());
  return copy;
}

void StoreInList(const BcdNumber& typed) {
  const uint8_t row = ListRowUnderCursor();
  // A row past the last line is inserted first; if the insert fails, nothing is stored.
  if (row > xListLine && InsertListRow(row) != ListInserted) return;
  const BcdNumber number = MODE_Main == ModeDistribution ? Normalised(typed) : typed;
  const bool one_variable = MODE_Main == ModeStatistics && MODE_sub == 1;
  const uint8_t column =
      one_variable && bCurRetu == 2 ? kFrequencyColumn : static_cast<uint8_t>(bCurRetu - 1);
  SetListCell(row, column, number);
  // The function table also stores the value into X and keeps the cursor where it is.
  if (MODE_Main == ModeFunctionTable) {
    std::array<uint8_t, ValueRecordBytes> value{};
    std::memcpy(value.data(), number.data(), BcdBytes);
    StoreVariable(static_cast<uint8_t>(VariableSlot::X), value);
  } else {
    MoveListCursor(KeyCodeShiftedExe);
  }
  // Any change to a list drops the cached statistics, so results are recomputed.
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
  if (MODE_Main == ModeDistribution) NowKeyCode = 0;
}

}  // namespace

std::optional<uint16_t> SimulCoefMap(int page, int row, int column) {
  const CoefSize size = CoefSizeOf(CoefEditorType());
  if (page < 1 || page > 3 || row < 1 || row > 4 || column < 1 || column > 3) return std::nullopt;
  // The page is the first coefficient shown, so page 2, column 3 is coefficient 4.
  const int coefficient = page + column - 1;
  if (row > size.rows || coefficient > size.columns) return std::nullopt;
  // Coefficient 5 lives in its own column, one number per row. Coefficients 1-4 use grid rows of
  // four numbers.
  if (coefficient == 5) return static_cast<uint16_t>(EquationFifthColumn + (row - 1) * BcdBytes);
  // For example, row 2, coefficient 3 is EquationInputGrid + 4*BcdBytes + 2*BcdBytes.
  return static_cast<uint16_t>(EquationInputGrid + (row - 1) * 4 * BcdBytes + (coefficient - 1) * BcdBytes);
}

std::optional<uint16_t> PolyCoefMap(int page, int row, int column) {
  const int degree = CoefEditorType() - 1;
  // Only degrees 2 to 4 on page 1 map. Row 1, columns 1-3 are the first three grid numbers.
  if (page != 1 || degree < 2 || degree > 4 || column < 1 || column > 3) return std::nullopt;
  if (row == 1) return static_cast<uint16_t>(EquationInputGrid + (column - 1) * BcdBytes);
  // Degree 2 has only row 1. Row 2, column 1 is the fourth grid number, and row 2, column 2 exists
  // only for degree 4.
  if (row != 2 || degree == 2) return std::nullopt;
  if (column == 1) return static_cast<uint16_t>(EquationInputGrid + 3 * BcdBytes);
  if (column == 2 && degree == 4) return EquationFifthColumn;
  return std::nullopt;
}

void StoreCellAndAdvance(ConstValueRecord value) {
  StateConve = 0;
  IsResScrol = 0;
  BcdNumber number{};
  // Only the number's first BcdBytes are taken from the value record.
  std::memcpy(number.data(), value.data(), BcdBytes);
  switch (StateDisp) {
    case DispForm:
      // Sub-states 1 to 3 store into consecutive slots from TableStart. For example, sub-state 2
      // writes the second slot.
      if (StateDispSub >= 1 && StateDispSub <= kLastRangeRow)
        Store(static_cast<uint16_t>(TableStart.Address() + BcdBytes * (StateDispSub - 1)),
              Normalised(number));
      if (StateDispSub != kLastRangeSub) {
        // The form moves on until sub-state 4. Leaving row 3 sets SetupPageNo to 1, and leaving
        // rows 1 and 2 sets it to 0.
        SetupPageNo = StateDispSub == kLastRangeRow ? 1 : 0;
        StateDispSub = static_cast<uint8_t>(StateDispSub + 1);
      }
      break;
    case DispValueView: {
      const uint8_t kind = DistrResultKind();
      // A kind outside 1 to 9 stores nothing.
      if (kind >= 1 && kind <= kLastDistributionKind) Store(DistrParamAddress(kind), Normalised(number));
      break;
    }
    case DispList:
      StoreInList(number);
      break;
    case DispMatrix:
    case DispVector:
      // The matrix and vector cursors each advance with their own routine.
      SetMatrixCell(number, MODE_sub, bCurGyou, bCurRetu);
      if (StateDisp == DispMatrix)
        MoveMatrixCursor(MODE_sub, KeyCodeShiftedExe);
      else
        MoveVectorCursor(MODE_sub, KeyCodeShiftedExe);
      break;
    case DispCoefficientEditor:
    case DispRatioEditor:
    case DispPolynomialEditor: {
      const bool system =
          StateDisp == DispRatioEditor || (StateDisp == DispCoefficientEditor && MODE_sub <= 3);
      if (StateDisp == DispCoefficientEditor && system) emu::CallBcdPrepareOperand(number.data());
      const auto cell =
          system ? SimulCoefMap(bDispTop, bCurGyou, bCurRetu) : PolyCoefMap(bDispTop, bCurGyou, bCurRetu);
      // A cell with no address stores nothing, but the cursor still moves and StateDispSub becomes
      // 1.
      if (cell) Store(*cell, number);
      if (system)
        MoveEquationSystemCursor(KeyCodeShiftedExe);
      else
        MovePolynomialCursor(KeyCodeShiftedExe);
      StateDispSub = 1;
      break;
    }
    case DispAssignmentEntry:
    case DispSolver:
      // The assignment and solver screens copy from the whole value record, not the number alone.
      emu::CallBcdCopyPair(emu::KEKKADATA.Data(), value.data());
      break;
    // Any other display stores nothing; only the two states cleared above change.
    default:
      break;
  }
}

}  // namespace fw

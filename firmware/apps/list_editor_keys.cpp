// The key loop of the list screen of the statistics, table and distribution applications:
// cursor, deleting rows, typed values, and what the execute, AC and BACK keys mean in each.
#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/table_app.h"
#include "firmware/apps/table_cursor.h"
#include "firmware/apps/table_evaluation.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The stored-variable slot that MakeStepRow passes to StoreVariable along with the new row's x
// value.
constexpr uint8_t XSlot = 7;
// The RunStatisticsMenu answer that makes a handler return Next::Return, which leaves
// RunListEditor without resetting StateDisp or StateMain.
constexpr uint8_t MenuLeftMode = 0xFE;

// What RunListEditor does after a key: Redraw draws before reading again, ReadKey reads over the
// current screen, Leave sets DispCalculation and StateMain 0 then returns, and Return returns with
// the states as the handler left them.
enum class Next { Redraw, ReadKey, Leave, Return };

// Outside distribution mode every function key is allowed. In distribution mode, bCurRetu 2 still
// allows all but the catalog, and any other bCurRetu blocks function keys.
uint16_t ListKeyFlags() {
  if (MODE_Main != ModeDistribution) return KeysAllFunctions;
  return bCurRetu == 2 ? KeysNoCatalogFunction : KeysNoFunction;
}

// Called after a row is deleted, so that flags describing the earlier list contents do not outlive
// that contents.
void DropCachedStatistics() {
  StateConve = 0;
  IsResScrol = 0;
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
}

// A new row below the cursor's row above: its x one Step further (back for "-").
void MakeStepRow(uint16_t key) {
  const uint8_t row = ListRowUnderCursor();
  // Rows count from 1, so row 1 has no row above it. A row more than one past TableRows() has no
  // table row above it either.
  if (row <= 1 || row - 1 > TableRows()) return;
  const uint8_t* above = TableCell(0, static_cast<uint8_t>(row - 1));
  if (above == nullptr || IsEmptyCell(above)) return;
  BcdNumber x;
  BcdNumber step;
  std::copy_n(above, BcdBytes, x.begin());
  std::copy_n(TableStep.Data(), BcdBytes, step.begin());
  // Example: the row above holds 3 and the step is 0.5, so '+' or execute gives 3.5 and '-' gives
  // 2.5.
  if (key == TokenMinus) emu::CallBcdNegate(step.data());
  // If the add fails, the list and the stored variable are both left untouched.
  if (emu::CallBcdAdd(x.data(), step.data()) != 0) return;
  std::array<uint8_t, ValueRecordBytes> value{};
  std::copy(x.begin(), x.end(), value.begin());
  StoreVariable(XSlot, value);
  if (row > xListLine) InsertListRow(row);
  uint8_t* cell = TableCell(0, row);
  if (cell == nullptr) return;  // the list is full
  std::copy(x.begin(), x.end(), cell);
  // With IsVerify 0 the row is recalculated at once. Otherwise its results are cleared and the
  // cursor moves as it would for shifted execute.
  if (IsVerify == 0) {
    RecalculateTableRow();
    return;
  }
  if (row <= TableRows()) ClearRowResults();
  MoveListCursor(KeyCodeShiftedExe);
  StateConve = 0;
  IsResScrol = 0;
}

// The rows after the cursor row move up one; the freed last row is zeroed.
void DeleteCursorRow() {
  const uint8_t row = ListRowUnderCursor();
  // Example: with 3 columns, deleting row 2 moves everything from row 3 up by one row and zeroes
  // the last used row, and xListLine becomes the count of used rows minus one.
  const std::size_t row_bytes = std::size_t{ListColumnCount()} * BcdBytes;
  const std::size_t used = ListEndAddress() - emu::APPWORK.Address();
  // The move is skipped for row 0, for zero columns, or for a row past the used bytes, but the
  // cached statistics are dropped in every case.
  if (row >= 1 && row_bytes > 0 && row * row_bytes <= used) {
    uint8_t* data = emu::APPWORK.Data();
    std::memmove(data + (row - 1) * row_bytes, data + row * row_bytes, used - row * row_bytes);
    std::memset(data + used - row_bytes, 0, row_bytes);
    xListLine = static_cast<uint8_t>(used / row_bytes - 1);
  }
  DropCachedStatistics();
  if (MODE_Main == ModeDistribution) {
    bCurRetu = 1;
    StateInput = InputResultShown;
  }
}

// Function-table mode accepts typing only with the cursor in range and either bCurRetu 1 or verify
// on. Distribution mode needs bCurRetu other than 2 and a key that SelectKeyFilter passes.
Next TypedEntry(uint16_t key) {
  const uint8_t mode = MODE_Main;
  if (mode == ModeFunctionTable) {
    if (!TableCursorInRange()) return Next::Redraw;
    if (bCurRetu != 1 && IsVerify == 0) return Next::Redraw;
  } else if (mode == ModeDistribution) {
    if (bCurRetu == 2 || SelectKeyFilter(key) == 0) return Next::Redraw;
    StateInput = InputResultShown;
    DrawListEditor();
  }
  RunValueEntry();
  // An entry ended by an execute key recalculates the row at once when verify is off.
  if (mode == ModeFunctionTable && IsVerify == 0 && IsExecuteKey(NowKeyCode)) RecalculateTableRow();
  return NowKeyCode == KeyCodeHome ? Next::Leave : Next::Redraw;
}

// Distribution mode opens the list view only when xListLine is above 0. Statistics mode in the
// list display runs the tools menu for one or two variables, chosen by MODE_sub.
Next ExecuteKey() {
  const uint8_t mode = MODE_Main;
  if (mode == ModeDistribution) {
    if (xListLine == 0) return Next::Redraw;
    EnterListView();
    return Next::Leave;
  }
  if (mode != ModeStatistics || StateDisp != DispList) return Next::Redraw;
  StateDisp = DispCalculation;
  if (RunStatisticsMenu(MODE_sub == 1 ? StatOneVariableToolsList : StatTwoVariableToolsList) == MenuLeftMode)
    return Next::Return;
  // If the menu set the display back to the list, the cursor goes home; otherwise the input screen
  // opens.
  if (StateDisp == DispList) {
    StateConve = 0;
    IsResScrol = 0;
    EditorCursorHome();
    return Next::Return;
  }
  StateDisp = DispCalculation;
  EnterInputScreen(1);
  return Next::Return;
}

Next BackKey() {
  const uint8_t mode = MODE_Main;
  if (mode == ModeDistribution || mode == ModeFunctionTable) return Next::Leave;
  if (mode != ModeStatistics || StateDisp != DispList) return Next::Redraw;
  // StateMain holds 3 while the type menu runs, and is reset to 0 only when the menu comes back
  // without leaving the mode.
  StateMain = 3;
  StateDisp = DispCalculation;
  if (RunStatisticsMenu(StatTypeList) == MenuLeftMode) return Next::Return;
  StateMain = 0;
  return Next::Redraw;
}

Next HandleListKey(uint16_t key) {
  const uint8_t mode = MODE_Main;
  // In function-table mode, execute, + and - make a step row before any other handling, so while
  // this condition holds they never reach value entry.
  if (mode == ModeFunctionTable && (IsExecuteKey(key) || key == TokenPlus || key == TokenMinus) &&
      (IsVerify == 0 || bCurRetu == 1)) {
    MakeStepRow(key);
    return Next::Redraw;
  }
  if (key == 0) return Next::Redraw;
  if (IsTokenKeyCode(key)) return TypedEntry(key);
  if (IsValueCommandKeyCode(key)) {
    // When the result in KEKKADATA has a nonzero kind, the value command is ignored and the next
    // key is read without a redraw.
    if (emu::CallBcdKind(emu::KEKKADATA.Data()) != 0) return Next::ReadKey;
    InputKeyDispatch(key);
    return NowKeyCode == KeyCodeHome ? Next::Leave : Next::Redraw;
  }
  if (IsCursorKey(key)) {
    // Key repeat runs while the cursor moves. A move that answers nonzero stops the repeat and
    // skips the redraw.
    StartKeyRepeat();
    if (MoveListCursor(key) == 0) return Next::Redraw;
    StopKeyRepeat();
    return Next::ReadKey;
  }
  switch (key) {
    case KeyCodeDel:
      DeleteCursorRow();
      return Next::Redraw;
    case KeyCodeAc:
    case KeyCodeListBack:
      if (mode == ModeDistribution) {
        StateInput = InputResultShown;
        StateConve = 0;
        IsResScrol = 0;
        EditorCursorHome();
        return Next::Redraw;
      }
      // In the table and statistics modes, AC and list-back just read the next key.
      return mode == ModeFunctionTable || mode == ModeStatistics ? Next::ReadKey : Next::Redraw;
    case KeyCodeBack:
      return BackKey();
    case KeyCodeHome:
      return Next::Leave;
    default:
      return IsExecuteKey(key) ? ExecuteKey() : Next::Redraw;
  }
}

}  // namespace

void RunListEditor() {
  Next next = Next::Redraw;
  for (;;) {
    if (next == Next::Redraw) {
      // The InputListResults state is kept; any other input state is reset before drawing.
      if (StateInput != InputListResults) StateInput = InputResultShown;
      DrawListEditor();
      VramToLcd(0);
    }
    const uint16_t key = GetKey(ListKeyFlags());
    NowKeyCode = key;
    next = HandleListKey(key);
    if (next == Next::Return) return;
    if (next == Next::Leave) {
      StateDisp = DispCalculation;
      StateMain = 0;
      return;
    }
  }
}

}  // namespace fw

/*
 * Runs the line editor that types a value into a cell of the current screen. RunValueEntry starts
 * from the key already in NowKeyCode and loops through HandleKey until it asks to return.
 * HandleKey inserts tokens, moves the cursor, clears, abandons or commits. Commit evaluates
 * INPUTBUFTOP, checks the value by mode, and hands it to the sheet, MathBox, graph, list or
 * table-verify store. Errors go through ShowEntryError: an arrow returns to typing at the fault,
 * and any other key drops the line.
 */
#include "firmware/apps/value_entry.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/graph/view_window.h"
#include "firmware/apps/mathbox/mathbox_checks.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/sheet/sheet_commit.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/apps/value_entry_stores.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/key_handler_context.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/open_brackets.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Flag words of the key reads: the modes whose own screens take the FUNCTION key swallow it.

enum class Next { Wait, RefreshAndWait, Return };

// Equation counts as swallowing only for sub modes 1 to 6.
uint16_t EntryKeyFlags() {
  const uint8_t mode = MODE_Main;
  const bool swallows = mode == ModeTenVariables || mode == ModeMathBox || mode == ModeInequality ||
                        mode == ModeDistribution || mode == ModeRatio ||
                        (mode == ModeEquation && MODE_sub >= 1 && MODE_sub <= 6);
  return swallows ? KeysNoFormatFunctionToolsSettings : KeysNoFormatToolsSettings;
}

// Lays the line out again and mirrors it to the host after each edit.
void Refresh() {
  LayoutInputLine(1);
  CopyLineToHost();
}

// The key goes to NowKeyCode because HandleKey and the callers read it there, for example HOME in
// the range screen.
uint16_t WaitForKey() {
  VramToLcd(0);
  const uint16_t key = SelectKeyFilter(GetKey(EntryKeyFlags()));
  NowKeyCode = key;
  return key;
}

// Zeroes the whole buffer, not just its first byte, so no old tokens stay past the terminator.
void ClearInputLine() {
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
}

// Unlike Abandon, this leaves the typed line in place.
void ClearResultStates() {
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

// BACK, QR and an error closed by anything but an arrow: the typed line is dropped.
void Abandon() {
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  ClearInputLine();
  StateInput = InputResultShown;
}

// Counts up to the first zero, or the whole buffer if there is none.
std::size_t InputLineLength() {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  return static_cast<std::size_t>(std::find(line, line + emu::INPUTBUFTOP.Size(), 0) - line);
}

bool InputLineEmpty() {
  return emu::INPUTBUFTOP[0] == 0;
}

// Typing again at the place of the fault, as after an error screen closed with an arrow.
Next BackToLine() {
  EnterInputScreen(0x81);
  return Next::RefreshAndWait;
}

// The cursor is placed at the fault before the error screen. Any key other than an arrow is turned
// into AC, so callers see the entry cancelled.
Next ShowEntryError(uint8_t status, uint8_t cursor) {
  bCursolPos = cursor;
  StateInput = ErrorShown;
  const uint16_t key = ShowError(status);
  if (key == KeyCodeRight || key == KeyCodeLeft) return BackToLine();
  NowKeyCode = KeyCodeAc;
  Abandon();
  return Next::Return;
}

// Offset of the token before `stop` in the input line (0 at the start).
uint8_t TokenBefore(std::size_t stop) {
  const uint8_t* start = emu::INPUTBUFTOP.Data();
  const uint8_t* previous = PrevTokenStart(start, start + stop);
  return static_cast<uint8_t>(previous != nullptr ? previous - start : 0);
}

// The check of the value by mode: 0 passed, else the error to show.
uint8_t CheckValue(const uint8_t* value) {
  BcdNumber real;
  std::copy_n(value, BcdBytes, real.begin());
  const uint8_t mode = MODE_Main;
  if (mode == ModeStatistics && StateDisp == DispList) {
    const bool frequency_column = bCurRetu == 3 || (bCurRetu == 2 && MODE_sub == 1);
    if (frequency_column && emu::CallBcdSignOf(value) == BcdSignNegative) return MathError;
  }
  uint8_t status = 0;
  if (mode == ModeMathBox && (now_page == 5 || now_page == 22)) {
    if (CheckMathBoxValue(real, status) == 1) return status;
  }
  if (mode == ModeGraph && CheckGraphEntry(real, status) != 0) return status;
  return 0;
}

// Commits a finished line. Sheet fill forms and "=" formulas are committed without evaluation.
// MathBox pages other than 5, 22, 27 and 28, and verify equations, return without evaluating.
// Everything else is evaluated, checked and stored by mode.
Next Commit() {
  const uint8_t mode = MODE_Main;
  bool sheet_value = false;
  if (mode == ModeSpreadsheet) {
    CloseOpenBrackets();
    // The fill form's refusals and a break in a formula's evaluation show as the
    // evaluation's own errors, the cursor at the line's start.
    if (SheetFillKind == 1 || SheetFillKind == 2) {
      if (const uint8_t error = CommitFillField(); error != 0) return ShowEntryError(error, 0);
      StateInput = InputResultShown;
      return Next::Return;
    }
    if (emu::INPUTBUFTOP[0] == TokenEquals) {  // a sheet formula
      const std::array<uint8_t, ValueRecordBytes> none{};
      if (const uint8_t error = CommitSheetCell(none); error != 0) return ShowEntryError(error, 0);
      StateInput = InputResultShown;
      return Next::Return;
    }
    // A sheet entry that is not a formula is evaluated as a plain value and stored with
    // CommitSheetCell below.
    SheetEvalMode = 1;
    sheet_value = true;
  } else if (mode == ModeMathBox) {
    const uint8_t page = now_page;
    if (page != 5 && page != 22) {
      CloseOpenBrackets();
      if (page != 27 && page != 28) {
        StateInput = InputResultShown;
        return Next::Return;
      }
    }
  } else if (mode == ModeGraph) {
    CloseOpenBrackets();
  }
  if (IsVerifyEquationInput()) {
    CloseOpenBrackets();
    StateInput = InputResultShown;
    return Next::Return;
  }

  std::array<uint8_t, ValueRecordBytes> value{};
  std::span<uint8_t> position(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
  const uint8_t status = emu::CallCalcWithText(CalcEntry, position, value.data());
  // The evaluation may read past the terminator; the cursor's place ends with the line.
  const std::size_t stop =
      std::min(static_cast<std::size_t>(position.data() - emu::INPUTBUFTOP.Data()), InputLineLength());
  // An evaluation error puts the cursor where the evaluation stopped. For example, if the
  // evaluation reached offset 12 of a 9-byte line, the cursor is at 9. A failed value check puts
  // it on the token before that point.
  if (status >= 1 && status <= 31) return ShowEntryError(status, static_cast<uint8_t>(stop));
  if (const uint8_t failed = CheckValue(value.data()); failed != 0)
    return ShowEntryError(failed, TokenBefore(stop));

  // In the table's verify mode, typed values go to VerifyTableEntry instead of the ordinary store.
  if (IsTableListState() && IsVerify != 0) {
    switch (VerifyTableEntry(value)) {
      case TableEntryWrong:
        bCursolPos = TokenBefore(stop);
        return BackToLine();
      case TableEntryRight:
      case TableEntryStored:
        ClearResultStates();
        // The cursor moves on unless the stored value's kind is 1.
        if (emu::CallBcdKind(value.data()) != 1) MoveListCursor(KeyCodeShiftedExe);
        StateInput = InputResultShown;
        return Next::Return;
      case TableEntryHome:
        NowKeyCode = KeyCodeHome;
        return Next::Return;
      default:
        StateInput = InputResultShown;
        return Next::Return;
    }
  }

  ClearResultStates();
  // Outside complex mode, the record's part after the number is set to 0 before storing.
  if (mode != ModeComplex) emu::CallBcdSetSmallInt(0, value.data() + BcdBytes);
  if (sheet_value) {
    CommitSheetCell(value);
  } else if (mode == ModeMathBox) {
    StoreMathBoxEntry(value.data());
  } else if (mode == ModeGraph) {
    StoreGraphEntry(value.data());
  } else {
    StoreCellAndAdvance(value);
  }
  StateInput = InputResultShown;
  return Next::Return;
}

// EDIT only redraws. A key of 0 resets natCountMax. Template keys become their token, and only in
// math input are they inserted with mode 1. EXE on an empty line is ignored. AC clears the line
// but stays in the editor. QR and BACK drop the line. HOME returns with the line kept. SETTINGS
// returns as a shown result.
Next HandleKey(uint16_t key) {
  if (key == KeyCodeEdit) return Next::RefreshAndWait;
  if (key == 0) {
    natCountMax = 0;
    return Next::Wait;
  }
  if (IsTokenKeyCode(key)) {
    const bool template_key = IsTemplateKeyCode(key);
    if (template_key) NowKeyCode = TemplateKeyToken(key);
    ReenterInputAfterKey();
    std::array<uint8_t, 200> scratch{};
    InsertToken(template_key && IsMathInput() ? 1 : 0, NowKeyCode, scratch);
    return Next::RefreshAndWait;
  }
  // natCountMax survives only DEL and the left and right arrows.
  if (key != KeyCodeDel && key != KeyCodeRight && key != KeyCodeLeft) natCountMax = 0;
  if (IsUnshiftedCursorKey(key) || key == KeyCodeDel) {
    InputKeyDispatch(key);
    return Next::RefreshAndWait;
  }
  if (IsExecuteKey(key)) return InputLineEmpty() ? Next::Wait : Commit();
  switch (key) {
    case KeyCodeAc:
      EnterInputScreen(0x80);
      ClearInputLine();
      bCursolPos = 0;
      LayoutInputLine(1);
      return Next::Wait;
    case KeyCodeQr:
    case KeyCodeBack:
      Abandon();
      return Next::Return;
    case KeyCodeHome:
      return Next::Return;
    case KeyCodeSettings:
      StateInput = InputResultShown;
      return Next::Return;
    default:
      return Next::Wait;
  }
}

}  // namespace

// Keys outside the table's range are ignored. The rest index the handler table from
// kFirstInputTableKey.
void InputKeyDispatch(uint16_t key) {
  if (key < kFirstInputTableKey || key > kLastInputTableKey) return;
  KeyHandlerContext context = KeyHandlerContextNow();
  InputKeyTable[key - kFirstInputTableKey](context);
}

// The first key is the one in NowKeyCode. EDIT re-enters the line first. If SelectKeyFilter maps
// the key to 0, nothing is typed and the state reads as a shown result. Each key is handled before
// the next is read, and the screen is refreshed only when HandleKey asks.
void RunValueEntry() {
  uint16_t key = NowKeyCode;
  if (key == KeyCodeEdit) ReenterInputAfterKey();
  if (SelectKeyFilter(key) == 0) {
    StateInput = InputResultShown;
    return;
  }
  ActivePart = 1;
  for (;;) {
    const Next next = HandleKey(key);
    if (next == Next::Return) return;
    if (next == Next::RefreshAndWait) Refresh();
    key = WaitForKey();
  }
}

}  // namespace fw

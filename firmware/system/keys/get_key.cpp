// The key as a screen receives it: the settings list and the key functions run here first,
// and the engineering display turns the keys that step it into its own code.
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/table_cursor.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// A key function's code reaches the caller only when the function returned nonzero; a 0 result
// turns it into 0, a swallowed key.
uint16_t CountsIf(bool counts, uint16_t code) {
  return counts ? code : 0;
}

// RunKeyFunctionKey indexes KeyFunctionTable by the offset from KeyCodeCatalog, so only codes in
// this range are dispatched there.
bool IsKeyFunctionCode(uint16_t code) {
  return code >= KeyCodeCatalog && code <= KeyCodeFormat;
}

// Five keys each have their own blocking flag bit. Other key function codes, such as QR, are
// stopped only by KeyFlagNoKeyFunctions in the caller.
bool SwallowedByFlag(uint16_t code, uint16_t flags) {
  switch (code) {
    case KeyCodeFunction:
      return flags & KeyFlagNoFunction;
    case KeyCodeCatalog:
      return flags & KeyFlagNoCatalog;
    case KeyCodeTools:
      return flags & KeyFlagNoTools;
    case KeyCodeFormat:
      return flags & KeyFlagNoFormat;
    case KeyCodeVariable:
      return flags & KeyFlagNoVariable;
    default:
      return false;
  }
}

// The table's list screen with the cursor in a value column.
bool OnTableValueColumn() {
  return MODE_Main == ModeFunctionTable && StateDisp == DispList && bCurRetu != 1;
}

// This is false whenever IsVerify is clear, whatever the table cursor shows.
bool TableVerifyRowInUse() {
  return IsVerify && TableCursorInRange();
}

bool OnEquationVerifyScreen() {
  return MODE_Main == ModeEquation && IsVerify && StateDisp == DispCoefficientEditor && StateDispSub == 4;
}

// The switches that the variable screen obeys.
void SetVariableSwitches(uint16_t flags) {
  // An entry-row screen whose sub-state has a nonzero high nibble always allows storing. Anywhere
  // else, storing is off when the caller blocks the format key or when key functions are blocked
  // for flag 0.
  if ((StateDisp & DispEntryRowsBit) && (StateDispSub >> 4) != 0) {
    Store_Enable = 1;
  } else {
    Store_Enable = ((flags & KeyFlagNoFormat) || IsKeyFunctionBlocked(0)) ? 0 : 1;
  }

  // Recall starts on unless the line holds statements. The catalog flag is tested first, so it
  // wins over the table and distribution cases. A table value column turns recall off when no
  // verify row is in use; the distribution list column 2 and value view sub-state 10 always turn
  // it off.
  uint8_t recall = (StateInput & InputStatementsBit) ? 0 : 1;
  if (flags & KeyFlagNoCatalog) {
    recall = 0;
  } else if (OnTableValueColumn()) {
    if (!TableVerifyRowInUse()) recall = 0;
  } else if (MODE_Main == ModeDistribution && ((StateDisp == DispList && bCurRetu == 2) ||
                                               (StateDisp == DispValueView && StateDispSub == 10))) {
    recall = 0;
  }
  Recall_Enable = recall;

  // This is the same APPWORK byte that IsKeyFunctionBlocked tests as the math box tool.
  const uint8_t tool = emu::APPWORK[0];
  const bool no_edit = (StateDisp == DispAssignmentEntry && (StateDispSub & 0x02)) ||
                       (StateDisp != DispCalculation && StateInput == InputTyping) ||
                       (MODE_Main == ModeMathBox && (tool == 0x13 || tool == 0x14 || tool == 0x16)) ||
                       (MODE_Main == ModeGraph && (graph_view_id == 3 || graph_view_id == 4)) ||
                       (StateDisp == DispCoefficientEditor && StateDispSub == 4);
  Edit_Enable = no_edit ? 0 : 1;
}

bool MayRunKeyFunction(uint16_t code) {
  // While the line holds statements, only the variable key and the format key may run.
  if ((StateInput & InputStatementsBit) && code != KeyCodeVariable && code != KeyCodeFormat) return false;
  if (OnTableValueColumn()) {
    if ((code == KeyCodeCatalog || code == KeyCodeFunction) && !TableVerifyRowInUse()) return false;
    if (code == KeyCodeVariable && TableVerifyRowInUse() && IsResultVerify) return false;
  }
  if (code == KeyCodeFunction && OnEquationVerifyScreen()) return false;
  // The format key has its own gate (flag 1) and ignores the engineering display. Every other key
  // function is refused while IsENGFormat is set.
  if (code == KeyCodeFormat) return !IsKeyFunctionBlocked(1);
  return IsENGFormat == 0;
}

// After the list, HOME goes back as HOME with StateMain left as the list left it. Any other exit
// restores StateMain; a second SETTINGS press is passed on and anything else becomes 0. Either
// code survives only when SelectFromList returned nonzero.
uint16_t RunSettingsKey(uint16_t flags, uint8_t state_main) {
  if ((flags & KeyFlagNoSettings) || IsENGFormat || (StateInput & InputStatementsBit)) return 0;
  uint16_t list = SettingsList;
  const uint8_t result = SelectFromList(list);
  uint16_t code = KeyCodeHome;
  if (NowKeyCode != KeyCodeHome) {
    StateMain = state_main;
    code = NowKeyCode == KeyCodeSettings ? KeyCodeSettings : 0;
  }
  return CountsIf(result != 0, code);
}

uint16_t RunKeyFunctionKey(uint16_t code, uint16_t flags, uint8_t state_main) {
  if ((flags & KeyFlagNoKeyFunctions) || SwallowedByFlag(code, flags)) return 0;
  // With KeyFlagPassQr, QR goes to the caller without running, unless the math box is in the
  // engineering display.
  if (code == KeyCodeQr && (flags & KeyFlagPassQr) && !(MODE_Main == ModeMathBox && IsENGFormat))
    return code;
  if (code == KeyCodeVariable) SetVariableSwitches(flags);
  // StateMain 3 is set while a key function runs. NowKeyCode is set before the call because the
  // functions overwrite it with the code they chose, which is read back afterward. StateMain is
  // restored on every path out.
  StateMain = 3;
  NowKeyCode = code;
  if (!MayRunKeyFunction(code)) {
    StateMain = state_main;
    return 0;
  }
  // The offset picks the entry: KeyCodeCatalog itself gives entry 0, RunCatalogMenu.
  const uint8_t result = KeyFunctionTable[code - KeyCodeCatalog]();
  const uint16_t chosen = NowKeyCode;
  StateMain = state_main;
  return CountsIf(result != 0, chosen);
}

// The engineering display takes the keys that step or leave it; every other key is void
// while it is shown.
uint16_t TranslateForEngineeringDisplay(uint16_t code) {
  switch (code) {
    case KeyCodeRight:
    case KeyCodeLeft:
      IsResScrol = 0;
      // The high nibble is kept, and the low nibble becomes 10 when the high nibble is 2, else 2.
      // So 0x2C becomes 0x2A and 0x1D becomes 0x12.
      StateConve = static_cast<uint8_t>((StateConve & 0xF0) | ((StateConve >> 4) == 2 ? 10 : 2));
      return KeyCodeEngineeringStep;
    // HOME leaves the display and passes as HOME. AC, EXE, BACK and the others leave it too, but
    // come back as the step code rather than as themselves.
    case KeyCodeHome:
      ENGminmax = 0;
      IsENGFormat = 0;
      return KeyCodeHome;
    case KeyCodeAc:
    case KeyCodeShiftedExe:
    case KeyCodeExe:
    case KeyCodeBack:
    case KeyCodeLeave:
      ENGminmax = 0;
      IsENGFormat = 0;
      return KeyCodeEngineeringStep;
    case KeyCodeEngineeringStep:
      return code;
    default:
      return 0;
  }
}

}  // namespace

uint16_t GetKey(uint16_t flags) {
  const uint16_t next = NextKeyCode;
  NextKeyCode = 0;
  // A queued code is used only once. Queued codes from 0x41 to 0x4B are returned at once and skip
  // the engineering translation; any other queued value is dropped and a key is read instead.
  if (next >= 0x41 && next <= 0x4B) return next;
  const uint16_t code = ReadKey();
  const uint8_t state_main = StateMain;
  uint16_t result = code;
  if (code == KeyCodeSettings) {
    result = RunSettingsKey(flags, state_main);
  } else if (IsKeyFunctionCode(code)) {
    result = RunKeyFunctionKey(code, flags, state_main);
  }
  // IsENGFormat is read after the key functions have run, so a function that clears it, such as a
  // format menu choice, gets its code back untranslated.
  return IsENGFormat ? TranslateForEngineeringDisplay(result) : result;
}

}  // namespace fw

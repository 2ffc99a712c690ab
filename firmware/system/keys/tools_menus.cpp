// The TOOLS key: the tools menu of each application and what its items do.
#include <cstring>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/sheet/sheet_paste.h"
#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {

// StateInput and the three bytes after it.
void ClearInputStates() {
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
}

// The calculation modes: a chosen token or key goes to the input line.
uint8_t RunCalculationTools(uint16_t list) {
  uint16_t code = list;
  // `code` goes in as the list and is read back as the chosen code. Result 2 hands that code on as
  // the key with answer 1, and result 4 leaves HOME as the key.
  const uint8_t result = SelectFromList(code);
  if (result == 2) {
    NowKeyCode = code;
    return 1;
  }
  if (result == 4) {
    NowKeyCode = KeyCodeHome;
    return 4;
  }
  // Any other result but 1, for example 0 or 3, answers 0, so the TOOLS key then counts for
  // nothing.
  return result == 1 ? 1 : 0;
}

uint8_t RunEquationTools() {
  uint16_t list = 0;
  switch (MODE_sub) {
    case 1:
      list = VerifyToolsList;
      break;
    case 4:
      list = QuadraticToolsList;
      break;
    case 5:
    case 6:
      list = CubicQuarticToolsList;
      break;
    case 8:
      if (IsMathInput()) list = SolverToolsList;
      break;
    default:
      break;
  }
  // Only sub modes 1, 4, 5, 6 and 8 have a tools list, and 8 has one only under math input. Every
  // other sub mode answers 0 before any list is shown.
  if (list == 0) return 0;
  uint16_t code = list;
  const uint8_t result = SelectFromList(code);
  if (result == 3) {
    // The chosen item's low byte becomes the sub mode. An item ending in 0x05 re-enters
    // ModeEquation with 0x05, and AC is then left as the key.
    EnterMode(ModeEquation, static_cast<uint8_t>(code & 0xFF));
    NowKeyCode = KeyCodeAc;
  } else if (result == 2) {
    NowKeyCode = code;
  }
  // Unlike the calculation modes, the raw result goes back, so 2 and 3 both leave NowKeyCode as
  // the key.
  return result;
}

void TableCursorHome() {
  bCurGyou = 1;
  bCurRetu = 1;
  bDispTop2 = 1;
}

void RecalculateTable(uint8_t which) {
  // `which` is 0 after recalculation or verify off, else the nonzero answer of the expression edit
  // screen. The list screen is brought to the front afterwards.
  CalculateTableRows(which);
  StateDisp = DispList;
}

uint8_t RunTableTools() {
  uint16_t code = TableToolsList;
  const uint8_t result = SelectFromList(code);
  // Every result but HOME reaches the switch, which acts on whatever code was left in `code`. A
  // code that no case names does nothing, and the result still goes back.
  if (result == 4) return 4;
  switch (code) {
    case TableRecalculateItem:
    case VerifyOffItem:
      // StateMain is cleared before the rows are recalculated.
      StateMain = 0;
      RecalculateTable(0);
      break;
    case VerifyOnItem:
      ClearInputStates();
      IsResScrol = 0;
      ClearTableResults();
      break;
    case TableInsertRowItem:
      InsertListRow(ListRowUnderCursor());
      break;
    case TableDeleteAllItem:
      ClearListData();
      break;
    case TableRangeItem: {
      const uint8_t answer = RunOptionEntryScreen();
      // The cursor goes back to the first cell unless the option screen answered 1 or 4.
      if (answer != 1 && answer != 4) TableCursorHome();
      break;
    }
    case TableClearResultsItem:
      ClearTableResults();
      TableCursorHome();
      break;
    case DefineFItem:
    case DefineGItem: {
      const uint8_t defined = RunExpressionEditScreen(code);
      if (defined != 0) RecalculateTable(defined);
      break;
    }
    default:
      break;
  }
  return result;
}

uint8_t RunDistributionTools() {
  // This runs only on the list screen while no line is being typed. Otherwise the key counts for
  // nothing.
  if (StateDisp != DispList || StateInput == InputTyping) return 0;
  uint16_t code = DistributionToolsList;
  const uint8_t result = SelectFromList(code);
  if (result == 4) return 4;
  if (result == 2) {
    NowKeyCode = code;
    return 1;
  }
  if (result == 3 && code == ListInsertRowItem) {
    InsertListRow(ListRowUnderCursor());
    // After an inserted row the column cursor returns to 1.
    bCurRetu = 1;
    return 0xFF;
  }
  if (result == 3 && code == ListDeleteAllItem) {
    ResetDistributionWork();
    return 0xFF;
  }
  return 0;  // BACK or AC
}

uint8_t RunSheetTools() {
  // Not while an input is pending: a line typed on a list-like screen, or a value entry.
  const bool input_pending =
      ((StateDisp & DispInputPendingBit) != 0 && StateInput == InputTyping) || IsValueEntryState();
  // The tools are also refused while SheetFillKind is 1 or 2.
  if (input_pending || SheetFillKind == 1 || SheetFillKind == 2) return 0;
  uint16_t code = SheetToolsList;
  const uint8_t result = SelectFromList(code);
  if (result == 4) return 4;
  // A list left with result 0 turns the key into AC with answer 1.
  if (result == 0) {
    NowKeyCode = KeyCodeAc;
    return 1;
  }
  if (result == 2) {
    NowKeyCode = code;
    natCountMax = 0;
    return 1;
  }
  switch (code) {
    case SheetDeleteAllItem:
      // Clearing the sheet leaves no key behind.
      NowKeyCode = 0;
      ClearInputStates();
      ClearSheetData();
      return 1;
    case SheetRecalculateItem: {
      NowKeyCode = KeyCodeRecalculate;
      const uint8_t error = RecalculateSheet(1);
      // Only errors 1 to 31 are shown. The input state is set to ErrorShown before the error is
      // drawn.
      if (error >= 1 && error <= 31) {
        StateInput = ErrorShown;
        ShowError(error);
      }
      return 1;
    }
    case SheetCopyPasteItem:
    case SheetCutPasteItem:
      // PasteCells gets 1 for cut and 0 for copy.
      PasteCells(code == SheetCutPasteItem ? 1 : 0);
      return 1;
    case SheetFreeSpaceItem:
      ShowSheetFreeSpace();
      return 1;
    default:
      return result;
  }
}

uint8_t RunMathBoxTools() {
  uint16_t code = MathBoxToolsList;
  const uint8_t result = SelectFromList(code);
  // HOME is taken either from result 4 or from NowKeyCode turning into HOME during the list, and
  // both answer 0xFE.
  if (result == 4 || NowKeyCode == KeyCodeHome) return 0xFE;
  if (result == 3 && code == MathBoxViewWindowItem) {
    // StateMain is zeroed only for the view edit and restored after it, so the caller's state
    // survives the edit.
    const uint8_t state_main = StateMain;
    StateMain = 0;
    EditNumberLineView();
    StateMain = state_main;
  } else if (result == 3 && code == MathBoxResetViewItem) {
    line_review = ReviewAuto;
  }
  return result;
}

// After a result screen of the statistics.
uint8_t AfterStatResults(uint16_t list, uint8_t answer) {
  // HOME counts unless the result screen answered 2.
  if (NowKeyCode == KeyCodeHome && answer != 2) return 0xFE;
  // For example, StatOneVariableToolsList brings the list back and answers 0xFF. StatCalcToolsList
  // answers 0xFF without changing the screen, and any other list answers 1.
  if (list == StatOneVariableToolsList || list == StatTwoVariableToolsList) {
    StateDisp = DispList;
    return 0xFF;
  }
  return list == StatCalcToolsList ? 0xFF : 1;
}

void ForgetStatResults() {
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
}

}  // namespace

uint8_t RunStatisticsMenu(uint16_t list) {
  uint16_t code = list;
  const uint8_t result = SelectFromList(code);
  if (result == 4) return 0xFE;
  // Every result but 3 goes back unchanged. Only a chosen item is acted on below.
  if (result != 3) return result;
  if (StatSortItems.Holds(code)) {
    SortStatColumn(code);
    bCurGyou = 1;
    return 1;
  }
  if (StatRegressionItems.Holds(code)) {
    // The sub mode is the item's place in the set plus 2, so the set's first item gives MODE_sub
    // 2.
    MODE_sub = static_cast<uint8_t>(StatRegressionItems.IndexOf(code) + 2);
    ForgetStatResults();
    return AfterStatResults(list, RunRegressionScreen(code));
  }
  if (StatTypeItems.Holds(code)) {
    // Here the offset is 1, so the first type gives MODE_sub 1. The old results are forgotten and
    // the calculation buffer is zeroed whole after the input screen is entered.
    MODE_sub = static_cast<uint8_t>(StatTypeItems.IndexOf(code) + 1);
    ForgetStatResults();
    StateDisp = DispCalculation;
    EnterInputScreen(1);
    std::memset(emu::CALCBUFTOP.Data(), 0, emu::CALCBUFTOP.Size());
    return 1;
  }
  switch (code) {
    case StatOneVariableItem:
    case StatTwoVariablesItem:
      return SetStatisticsType(code);
    case ListInsertRowItem:
      InsertListRow(ListRowUnderCursor());
      return 1;
    case ListDeleteAllItem:
      ClearListData();
      return 1;
    case StatOneVariableCalcItem:
    case StatTwoVariableCalcItem:
      return AfterStatResults(list, RunStatResultsScreen());
    case StatRegressionCalcItem:
      return AfterStatResults(list, RunRegressionScreen(code));
    default:
      return result;
  }
}

uint8_t RunGraphTools() {
  uint16_t code = GraphToolsList;
  const uint8_t result = SelectFromList(code);
  // The graph's choice is run before the HOME test, so it sees result 4 too. Its key is then
  // dropped.
  const uint16_t key = RunGraphToolChoice(result, code);
  if (result == 4) return 4;
  // For any other result the key the choice gives becomes NowKeyCode, and the answer is 1.
  NowKeyCode = key;
  return 1;
}

uint8_t RunToolsMenu() {
  // While TableCursor or gRclStrSW is nonzero no mode's own menu is offered. Only the undo list
  // appears, and only under math input.
  if (TableCursor != 0 || gRclStrSW != 0) return IsMathInput() ? RunCalculationTools(UndoToolsList) : 0;
  switch (MODE_Main) {
    case ModeCalculation:
      return RunCalculationTools(CalculationToolsList);
    case ModeComplex:
      return RunCalculationTools(ComplexToolsList);
    case ModeStatistics:
      // Statistics picks its list by the screen in front, and any screen other than the list or
      // the calculation screen answers 0.
      if (StateDisp == DispList) return RunStatisticsMenu(StatListToolsList);
      if (StateDisp == DispCalculation) return RunStatisticsMenu(StatCalcToolsList);
      return 0;
    case ModeEquation:
      return RunEquationTools();
    case ModeFunctionTable:
      return RunTableTools();
    case ModeVector:
      // The vector menu opens only when the current key is TOOLS itself. The vector editor gets
      // its options and other screens get the slot chooser.
      if (NowKeyCode != KeyCodeTools) return 0;
      return RunMatrixOptionMenu(StateDisp == DispVector ? VectorOptionList : VectorSlotChooser);
    case ModeDistribution:
      return RunDistributionTools();
    case ModeSpreadsheet:
      return RunSheetTools();
    case ModeMathBox:
      return RunMathBoxTools();
    case ModeGraph:
      return RunGraphTools();
    default:
      return 0;
  }
}

}  // namespace fw

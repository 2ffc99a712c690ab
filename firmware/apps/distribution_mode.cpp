// The distribution application's loop: the type list, the list of x values of the list
// variant, and the keys of the parameter screen with its cursor.
#include "firmware/apps/distr_work.h"
#include "firmware/apps/distribution_app.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/scroll_bar.h"

namespace fw {
namespace {
constexpr uint8_t ListChosen = 3;
constexpr uint8_t ListLeft = 4;
constexpr uint8_t ShownLines = 3;

// The type an item of the type list chooses; the odd items of the sub-lists are the list
// variants.
uint8_t TypeOfItem(uint16_t item, bool& list) {
  list = false;
  if (NormalDistributionItems.Holds(item))
    return static_cast<uint8_t>(NormalDistributionItems.IndexOf(item) + 1);
  if (BinomialPoissonItems.Holds(item)) {
    list = (item & 1) != 0;
    return static_cast<uint8_t>(BinomialPoissonItems.IndexOf(item) / 2 + DistrBinomialPd);
  }
  return DistrNormalPd;
}

// The rows of the parameter screen, its execute row included.
uint8_t RowCount() {
  const uint8_t type = MODE_sub;
  const bool poisson = type == DistrPoissonPd || type == DistrPoissonCd;
  if (IsDistr_List == 1) return poisson ? 2 : 3;
  if (type == DistrNormalCd) return 5;
  return poisson ? 3 : 4;
}

uint8_t CursorRow() {
  return static_cast<uint8_t>(bDispTop + bCurGyou - 1);
}

void CursorTo(uint8_t row, uint8_t n) {
  // The last three rows share a screen; the rows above them scroll it.
  const uint8_t top = n > ShownLines && row > ShownLines ? static_cast<uint8_t>(row - ShownLines + 1) : 1;
  bDispTop = top;
  bCurGyou = static_cast<uint8_t>(row - top + 1);
}

void MoveUp(uint8_t n) {
  const uint8_t row = CursorRow();
  if (row == 1) {
    CursorTo(n, n);
    return;
  }
  if (bCurGyou > 1)
    bCurGyou = static_cast<uint8_t>(bCurGyou - 1);
  else
    bDispTop = static_cast<uint8_t>(bDispTop - 1);
  if (row - 1 == 1) StopKeyRepeat();
}

// Down from the last row goes round to the first. The last row is always the execute row,
// so a stored value (which moves down too) never goes round.
void MoveDown(uint8_t n) {
  const uint8_t row = CursorRow();
  if (row >= n) {
    CursorTo(1, n);
    return;
  }
  if (bCurGyou < ShownLines)
    bCurGyou = static_cast<uint8_t>(bCurGyou + 1);
  else
    bDispTop = static_cast<uint8_t>(bDispTop + 1);
  if (row + 1 == n) StopKeyRepeat();
}

void ForgetShownResult() {
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

enum class Step { TypeList, List, Parameters, Leave };

void DrawParameterScreen(uint8_t n) {
  StateDisp = DispValueView;
  StateDispSub = 0;
  StateInput = InputResultShown;
  StateDispSub = DrawDistributionScreen();
  if (IsDistr_List != 1 && n >= 4) {
    FillRect(188, 1, 4, 63, 0);
    DrawScrollBar(n + 1, bDispTop - 1, 4, 1);
  }
  VramToLcd(0);
}

enum class Entry { Redraw, Leave };

// A value typed into the cursor's row; a stored value moves the cursor on.
Entry EnterValue(uint8_t n) {
  if (StateDispSub == DistrExecuteRow) return Entry::Redraw;
  FillRect(188, 1, 4, 63, 0);
  RunValueEntry();
  if (IsExecuteKey(NowKeyCode)) MoveDown(n);
  return NowKeyCode == KeyCodeHome ? Entry::Leave : Entry::Redraw;
}

// The parameter screen until it is left: the step the mode goes on with.
Step RunParameters() {
  const uint8_t n = RowCount();
  EditorCursorHome();
  for (;;) {
    DrawParameterScreen(n);
    const bool on_execute = StateDispSub == DistrExecuteRow;
    const uint16_t key =
        GetKey(on_execute ? KeysNoCatalogFunctionVariableToolsSettings : KeysNoFunctionTools);
    NowKeyCode = key;
    if (key == 0) continue;
    if (IsTokenKeyCode(key)) {
      if (EnterValue(n) == Entry::Leave) return Step::Leave;
      continue;
    }
    if (key == KeyCodeUp || key == KeyCodeDown) {
      StartKeyRepeat();
      if (key == KeyCodeUp)
        MoveUp(n);
      else
        MoveDown(n);
    } else if (key == KeyCodePageUp) {
      CursorTo(1, n);
    } else if (key == KeyCodePageDown) {
      CursorTo(n, n);
    } else if (IsExecuteKey(key) || key == KeyCodeRight) {
      if (!on_execute) {
        EnterInputScreen(0);
        NowKeyCode = KeyCodeEdit;
        if (EnterValue(n) == Entry::Leave) return Step::Leave;
      } else if (key != KeyCodeRight) {
        DrawStatusIndicators();
        StateDispSub = DistrExecuteRow;
        if (RunDistributionCalc() == 0) return Step::Leave;
        return IsDistr_List == 1 ? Step::List : Step::Parameters;
      }
    } else if (key == KeyCodeHome) {
      return Step::Leave;
    } else if (key == KeyCodeBack) {
      if (IsDistr_List != 1) return Step::TypeList;
      ForgetShownResult();
      EditorCursorHome();
      StateDisp = DispList;
      StateDispSub = 0;
      StateInput = InputResultShown;
      return Step::List;
    }
  }
}

// The list of x values: the step after it.
Step RunValueList() {
  RunListEditor();
  if (NowKeyCode == KeyCodeBack) return Step::TypeList;
  if (IsExecuteKey(NowKeyCode)) return Step::Parameters;
  return Step::Leave;
}

// The type list; Leave when it was left with HOME or BACK.
Step ChooseType() {
  IsDistr_List = 0;
  uint16_t item = DistributionTypeList;
  const uint8_t answer = SelectFromList(item);
  if (answer == ListLeft) return Step::Leave;
  bool list = false;
  const uint8_t type = answer == ListChosen ? TypeOfItem(item, list) : DistrNormalPd;
  if (list) {
    IsDistr_List = 1;
    StateDisp = DispList;
  }
  EnterMode(ModeDistribution, type);
  NowKeyCode = 0;
  ForgetShownResult();
  if (list) {
    EditorCursorHome();
    StateDisp = DispList;
  } else {
    StateDisp = DispValueView;
  }
  StateDispSub = 0;
  StateInput = InputResultShown;
  return list ? Step::List : Step::Parameters;
}

}  // namespace

void RunDistributionMode() {
  Step step = Step::TypeList;
  for (;;) {
    switch (step) {
      case Step::TypeList:
        step = ChooseType();
        break;
      case Step::List:
        step = RunValueList();
        break;
      case Step::Parameters:
        step = RunParameters();
        break;
      case Step::Leave:
        return;
    }
  }
}

}  // namespace fw

// G-Solve on the graph screen: the function is chosen, the search runs from the left edge,
// and the arrows step to the next or previous solution.
#include "firmware/apps/graph/graph_solve.h"

#include <cstring>
#include <string_view>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_overlay.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_tools.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// BothFunctions is the function value of an intersection; SlotX and SlotY are the variable slots
// DrawResult stores the result's x and y in.
constexpr uint8_t BothFunctions = 2;
constexpr uint8_t SlotX = 7;
constexpr uint8_t SlotY = 8;

// Any item not listed, GraphSolveYCal among them, gets the last label.
std::string_view Label(uint16_t item) {
  switch (item) {
    case GraphSolveRoot:
      return "Root";
    case GraphSolveMax:
      return "Max";
    case GraphSolveMin:
      return "Min";
    case GraphSolveYIntercept:
      return "\x11-Icept";
    case GraphSolveIntersection:
      return "Intsect";
    case GraphSolveXCal:
      return "\x10-Cal";
    default:
      return "\x11-Cal";
  }
}

// The record past the BcdBytes of the number stays zero.
void StoreInSlot(uint8_t slot, const BcdNumber& value) {
  std::array<uint8_t, ValueRecordBytes> record{};
  std::memcpy(record.data(), value.data(), BcdBytes);
  StoreVariable(slot, record);
}

// The status goes to the column's byte in err_fx or err_gx and the row to four bytes at 4 x
// column, lowest byte first, so row -818 is stored as CE FC FF FF.
void SetColumn(uint8_t which, int column, uint8_t status, int32_t row) {
  (which == GraphF ? err_fx : err_gx)[static_cast<std::size_t>(column)] = status;
  uint8_t* at = (which == GraphF ? loc_y_fx : loc_y_gx).Data() + 4 * column;
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(static_cast<uint32_t>(row) >> (8 * i));
}

// A definition counts as present when its first token byte is non-zero.
bool Defined(uint8_t which) {
  return (which == GraphF ? emu::TBL_FX_KEEP : emu::TBL_GX_KEEP)[0] != 0;
}

// The command's own state between searches.
struct SolveState {
  uint16_t item = 0;
  uint8_t function = 0;  // 0 f, 1 g, 2 both (intersection)
  // Scan position handed to each search; it starts at Xmin and the x key resets it there.
  BcdNumber position{};
  // The last solution; it starts invalid and the x key makes it invalid again.
  BcdNumber previous = BcdInvalidValue;
  // The value typed for GraphSolveXCal or GraphSolveYCal.
  BcdNumber target{};
  BcdNumber x{};
  BcdNumber y{};
  // Whether this round's value was already typed, so arrow steps do not ask again.
  bool typed = false;
};

// HOME is passed on so the caller leaves, every other key after the error gives 0, and the graph
// is marked for a redraw either way.
uint16_t EndWithError(uint8_t status) {
  const uint16_t key = ShowError(status);
  graph_operation = PlotRedraw;
  return key == KeyCodeHome ? KeyCodeHome : 0;
}

// Items without a case fall to SolveXCal; Solve never searches for Y-Intercept or Y-Cal, so of
// those only X-Cal reaches this default.
uint16_t KindOf(uint16_t item) {
  switch (item) {
    case GraphSolveRoot:
      return SolveRoot;
    case GraphSolveMax:
      return SolveMax;
    case GraphSolveMin:
      return SolveMin;
    case GraphSolveIntersection:
      return SolveIntersection;
    default:
      return SolveXCal;
  }
}

// One search from the command's scan position; the status of step 6 (0 shows x).
uint8_t Search(SolveState& s, uint16_t direction) {
  const uint16_t kind = KindOf(s.item);
  // For both functions the selector pairs f with g; otherwise its first entry is the chosen
  // function, and the second is always g.
  const SolveSelector selector{static_cast<uint8_t>(s.function == BothFunctions ? GraphF : s.function), GraphG};
  uint8_t status = 0;
  if (kind == SolveMax || kind == SolveMin) {
    status = ScanForExtremum(selector, direction, kind, s.position, s.previous);
  } else {
    if (kind == SolveIntersection && (graph_show_fx == 0 || graph_show_gx == 0)) return CantSolveError;
    status = ScanForSolution(selector, direction, s.target, s.position, s.previous, kind);
  }
  if (status == BreakError) return BreakError;
  // A scan that reports SolveNone but left a number in previous still yields that number as the
  // result.
  if (status == SolveFound || (status == SolveNone && !graph::IsSpecial(s.previous))) {
    s.x = s.previous;
    return 0;
  }
  return status;
}

// The value of the result's y; 0 to show the result.
uint8_t ResultValue(SolveState& s) {
  // y is evaluated on g for g and for an intersection, else on f. Root and X-Cal then overwrite y
  // with zero and the typed target, so they never reach the special-y branch; a special y
  // elsewhere returns the evaluation's status, which may be 0, and the result is then shown with y
  // as ERROR.
  const uint8_t which = s.function == GraphG || s.function == BothFunctions ? GraphG : GraphF;
  const uint8_t status = EvaluateForSolve(s.x, s.y, which);
  if (s.item == GraphSolveRoot) s.y = BcdNumber{};
  if (s.item == GraphSolveXCal) s.y = s.target;
  if (status == BreakError) return BreakError;
  if (graph::IsSpecial(s.y)) {
    if (s.item == GraphSolveYIntercept) return CantSolveError;
    return status;
  }
  return 0;
}

void DrawResult(const SolveState& s) {
  ClearVram(ClearSecondPage);
  // The graph is replotted hidden into the first page so that the overlay pass copies a fresh
  // graph.
  RedrawGraphQuietly();
  BeginOverlayPass();
  const ValueText x_text = FormatCoordinate(s.x);
  const ValueText y_text = FormatCoordinate(s.y);
  DrawCoordinates(x_text.data(), y_text.data(), s.function);
  const std::string_view label = Label(s.item);
  // The label box ends at column 191: Max has 3 characters, width 18, so it starts at column 173.
  const int width = 6 * static_cast<int>(label.size());
  DrawBoxedSmallText(191 - width, 36, label);
  if (graph_function_on == 1) DrawFunctionDefinition(s.function);
  // Only numbers are stored into the variables.
  if (!graph::IsSpecial(s.x)) StoreInSlot(SlotX, s.x);
  if (!graph::IsSpecial(s.y)) StoreInSlot(SlotY, s.y);
  const uint8_t which = s.function == BothFunctions ? GraphF : s.function;
  if (graph_derivative_on == 1 && (s.item == GraphSolveMax || s.item == GraphSolveMin))
    DrawDerivativeValue(s.x, s.y, which);
  int column = 0;
  int32_t row = 0;
  // The cross is drawn only when y is a number and the point maps inside columns 1 to 191 and rows
  // 1 to 63.
  if (!graph::IsSpecial(s.y) && XToColumn(s.x, column) == 0 && YToRow(s.y, row) == 0 && column >= GraphFirstColumn &&
      column <= GraphLastColumn && row >= GraphFirstRow && row <= GraphLastRow)
    DrawCrossCursor(column, static_cast<int>(row));
  VramToLcd(1);
}

// Step 5: the search, or the typed value; 0 to show the result, KeyCode* to leave with it,
// or an error status with the high byte clear.
struct Outcome {
  uint16_t leave = 0;
  uint8_t status = 0;
};

// Y-Intercept uses x = 0 with no search. X-Cal and Y-Cal ask for the value once per round, and
// BACK or HOME leaves with that key; Y-Cal then takes the typed value as x and evaluates y there
// without a search.
Outcome Solve(SolveState& s, uint16_t direction) {
  if (s.item == GraphSolveYIntercept) {
    s.x = BcdNumber{};
  } else if (s.item == GraphSolveXCal || s.item == GraphSolveYCal) {
    if (!s.typed) {
      const uint16_t key = RunSolveValueEntry(s.item == GraphSolveYCal ? 1 : 0);
      if (key == KeyCodeBack || key == KeyCodeHome) return {key, 0};
      s.typed = true;
      s.target = graph::Load(graph_gsolve_input);
    }
    if (s.item == GraphSolveYCal) {
      ShowBusyIndicator();
      s.x = s.target;
    }
  }
  if (s.item != GraphSolveYIntercept && s.item != GraphSolveYCal) {
    if (const uint8_t status = Search(s, direction); status != 0) return {0, status};
  }
  return {0, ResultValue(s)};
}

}  // namespace

// Sets the graph screen's states and replots without showing; PlotGraph's status is dropped.
void RedrawGraphQuietly() {
  graph_operation = PlotRedrawHidden;
  graph_view_id = GraphScreenView;
  StateInput = InputResultShown;
  StateMain = 0;
  PlotGraph(PlotRedrawHidden);
}

// Returns 0 at once when an odd column from 3 to 189 already has a value. Otherwise the even
// columns 2 to 190 are evaluated left to right, each first marked ColumnNoValue, until one maps on
// or off the screen, which gives 0; a break gives 1, and any other error or no such column gives
// 2.
uint8_t FindFirstPlottedColumn(uint8_t which) {
  for (int c = 3; c <= 189; c += 2)
    if (PlottedStatus(which, c) != ColumnNoValue) return 0;
  for (int c = 2; c <= 190; c += 2) {
    SetColumn(which, c, ColumnNoValue, 0);
    BcdNumber x{};
    if (ColumnToX(c, x) == ColumnNoValue) continue;
    BcdNumber y{};
    const uint8_t status = EvaluateForPlot(which, x, y);
    if (status == ColumnNoValue) continue;
    if (status == BreakError) return 1;
    if (status != 0) return 2;
    int32_t row = 0;
    const uint8_t mapped = YToRow(y, row);
    SetColumn(which, c, mapped, row);
    if (mapped == ColumnOnScreen || mapped == ColumnOffScreen) return 0;
  }
  return 2;
}

uint8_t ChooseGraphFunction() {
  // Starts on f and draws both curves, the other one with mode 1 and the chosen one with 3. UP and
  // DOWN switch and redraw, an equals key returns the choice, HOME (with NowKeyCode set) and AC or
  // BACK (after EndOverlay) return 2, and other keys are ignored.
  uint8_t chosen = GraphF;
  for (;;) {
    BeginOverlayPass();
    graph_lineCount = 0;
    DrawFunctionCurve(chosen == GraphF ? GraphG : GraphF, PlotRedrawHidden, 1);
    DrawFunctionCurve(chosen, PlotRedrawHidden, 3);
    DrawFunctionDefinition(chosen);
    DrawStatusIndicators();
    VramToLcd(1);
    for (;;) {
      const uint16_t key = GetKey(KeysNoMenusSettingsPassQr);
      if (key == KeyCodeUp || key == KeyCodeDown) {
        chosen = chosen == GraphF ? GraphG : GraphF;
        break;
      }
      if (IsEqualsKey(key)) return chosen;
      if (key == KeyCodeHome) {
        NowKeyCode = KeyCodeHome;
        return 2;
      }
      if (key == KeyCodeAc || key == KeyCodeBack) {
        EndOverlay();
        return 2;
      }
    }
  }
}

// A two-line form: StateDispSub 1 is the value line and 2 the execute line, highlighted by the bar
// at row 16 x line + 1, that is 17 or 33. The execute line uses grey level 2 until a value is
// typed, then 3.
uint16_t RunSolveValueEntry(uint8_t which) {
  StateDisp = DispForm;
  StateDispSub = 1;
  graph_view_id = which == 1 ? GraphXEntryView : GraphYEntryView;
  std::array<char, 24> value_text{};
  bool typed = false;
  for (;;) {
    bFontSize = 14;
    IsWriteVRAM = 1;
    StateMain = 0;
    ClearVram(ClearFirstPage);
    const char letter[] = {which == 1 ? '\x10' : '\x11', '\0'};
    DrawStringStyled(0, 2, letter, 3);
    std::array<char, 26> line{':'};
    std::memcpy(line.data() + 1, value_text.data(), value_text.size() - 1);
    DrawStringStyled(0, 18, line.data(), 3);
    const uint8_t grey = typed ? 3 : 2;
    GradationType = grey;
    DrawGlyph(0, 34, typed ? 0xF033 : 0xF032);
    DrawMessageText(11, 34, GetMessage(MessageDraw));
    GradationType = 3;
    bWriteType = 3;
    FillRect(0, 16 * StateDispSub + 1, 188, 15, 1);
    bWriteType = 0;
    VramToLcd(0);
    const bool on_value = StateDispSub == 1;
    const uint16_t key =
        GetKey(on_value ? KeysNoFormatFunctionToolsSettingsPassQr : KeysNoMenusSettingsPassQr);
    NowKeyCode = key;
    if (key == 0) continue;
    // LEFT and AC leave like BACK, and the caller sees KeyCodeBack.
    if (key == KeyCodeBack || key == KeyCodeLeft || key == KeyCodeAc) {
      NowKeyCode = KeyCodeBack;
      return KeyCodeBack;
    }
    if (key == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      return KeyCodeHome;
    }
    if (IsRowCursorKey(key)) {
      const uint8_t line_to = key == KeyCodePageUp ? 1 : key == KeyCodePageDown ? 2 : StateDispSub == 1 ? 2 : 1;
      StateDispSub = line_to;
      if (key == KeyCodeDown || key == KeyCodeUp) StopKeyRepeat();
      continue;
    }
    if (!on_value) {
      // On the execute line only an execute key after a typed value leaves, returning that key.
      if (IsExecuteKey(key) && typed) return key;
      continue;
    }
    const bool command = !IsTokenKeyCode(key);
    // RIGHT or an execute key opens the input screen for editing; a token key starts the entry
    // with itself, since NowKeyCode still holds it; other command keys are ignored.
    if (key == KeyCodeRight || IsExecuteKey(key)) {
      EnterInputScreen(0);
      NowKeyCode = KeyCodeEdit;
    } else if (command) {
      continue;
    }
    RunValueEntry();
    if (NowKeyCode == KeyCodeHome) return KeyCodeHome;
    // After an equals key the stored input is formatted into the first 10 characters, with the
    // display type set to 0 for the call only, and the cursor moves to the execute line.
    if (IsEqualsKey(NowKeyCode)) {
      value_text.fill(0);
      const uint8_t disp_type = bSetDispType;
      bSetDispType = 0;
      FormatMenuItemValue(std::span<char>(value_text.data(), 10), graph::Load(graph_gsolve_input), 0, 10);
      bSetDispType = disp_type;
      typed = true;
      StateDispSub = 2;
    }
    StateDisp = DispForm;
  }
}

uint16_t RunGraphSolve(uint16_t item) {
  ShowBusyIndicator();
  SolveState s;
  s.item = item;
  // Intersection needs both functions shown and defined and a plotted column in each, and with one
  // function shown that one is used. With both shown, a break stops first, neither plotted
  // refuses, a single plotted one is taken, and when both are plotted the user chooses; leaving
  // the chooser returns NowKeyCode.
  if (item == GraphSolveIntersection) {
    if (graph_show_fx == 0 || graph_show_gx == 0 || !Defined(GraphF) || !Defined(GraphG))
      return EndWithError(CantSolveError);
    for (const uint8_t which : {GraphF, GraphG}) {
      const uint8_t found = FindFirstPlottedColumn(which);
      if (found != 0) return EndWithError(found == 1 ? BreakError : CantSolveError);
    }
    s.function = BothFunctions;
  } else if (graph_show_fx == 0 || graph_show_gx == 0) {
    s.function = graph_show_fx != 0 ? GraphF : GraphG;
    const uint8_t found = FindFirstPlottedColumn(s.function);
    if (found != 0) return EndWithError(found == 1 ? BreakError : CantSolveError);
  } else {
    const uint8_t f = FindFirstPlottedColumn(GraphF);
    if (f == 1) return EndWithError(BreakError);
    const uint8_t g = FindFirstPlottedColumn(GraphG);
    if (g == 1) return EndWithError(BreakError);
    if (f != 0 && g != 0) return EndWithError(CantSolveError);
    if (f != 0 || g != 0) {
      s.function = f == 0 ? GraphF : GraphG;
    } else {
      RedrawGraphQuietly();
      s.function = ChooseGraphFunction();
      if (s.function == 2) return NowKeyCode;
    }
  }
  if (item == GraphSolveYIntercept) {
    // Y-Intercept is refused unless 0 lies within Xmin to Xmax.
    const BcdNumber zero{};
    if (graph::IsLess(zero, graph::Load(graph_xmin)) || graph::IsLess(graph::Load(graph_xmax), zero))
      return EndWithError(CantSolveError);
  }
  // Each round's first search starts at Xmin going right.
  s.position = graph::Load(graph_xmin);
  uint16_t direction = KeyCodeRight;
  for (;;) {
    const Outcome outcome = Solve(s, direction);
    if (outcome.leave != 0) return outcome.leave;
    if (outcome.status != 0) return EndWithError(outcome.status);
    DrawResult(s);
    for (;;) {
      const uint16_t key = GetKey(KeysNoMenusSettingsPassQr);
      // LEFT and RIGHT search again in their direction, except for Y-Intercept and Y-Cal, which
      // have one result and ignore them.
      if (key == KeyCodeRight || key == KeyCodeLeft) {
        if (item == GraphSolveYIntercept || item == GraphSolveYCal) continue;
        direction = key;
        break;
      }
      // X-Cal and Y-Cal start over from Xmin with a new value to type.
      if (key == TokenVariableX && (item == GraphSolveXCal || item == GraphSolveYCal)) {  // the x key
        s.position = graph::Load(graph_xmin);
        s.previous = BcdInvalidValue;
        s.typed = false;
        direction = KeyCodeRight;
        break;
      }
      // BACK and AC end the overlay before returning the key, HOME returns without it, and other
      // keys are ignored.
      if (key == KeyCodeBack || key == KeyCodeAc) {
        EndOverlay();
        return key;
      }
      if (key == KeyCodeHome) return key;
    }
  }
}

}  // namespace fw

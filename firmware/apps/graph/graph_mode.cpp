/*
 * Runs the graph mode. RunGraphMode redraws a list of the f and g definitions plus a draw line and
 * reads keys until NowKeyCode is HOME. Editing a line goes through an option list and the
 * expression editor. The draw line resets the column stores and runs RunGraphScreen, which plots,
 * pans and zooms. RunGraphToolChoice turns a chosen graph tool into the key the graph screen
 * handles next. NowKeyCode is the shared value through which any screen asks the mode to end.
 */
#include "firmware/apps/graph/graph_mode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_tools.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/linear_definition_text.h"
#include "firmware/apps/graph/view_window_editor.h"
#include "firmware/apps/graph/zoom_pan.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/table_app.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/status_indicators.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// These are results of SelectFromList. ListHome is also what the edit screen and EditFunctionLine
// return when HOME was pressed.
constexpr uint8_t ListChosen = 3;
constexpr uint8_t ListHome = 4;

constexpr uint8_t LargeFont = 14;
constexpr int LineHeight = 16;
constexpr int LabelX = 11;
constexpr int SeparatorX = 55;
constexpr int TextX = 66;
constexpr int ArrowX = 176;
constexpr uint8_t ArrowGrey = 2;
constexpr uint8_t Dim = 2;
constexpr uint8_t Bright = 3;

const emu::RamArea& Definition(uint8_t line) {
  return line == GraphLineF ? emu::TBL_FX_KEEP : emu::TBL_GX_KEEP;
}

emu::RamU16 ShowFlag(uint8_t line) {
  return line == GraphLineF ? graph_show_fx : graph_show_gx;
}

// An empty definition starts with a zero byte.
bool Defined(uint8_t line) {
  return Definition(line)[0] != 0;
}

void DrawText(int x, int y, std::string_view text, uint8_t grey) {
  DrawStringStyled(x, y, text, grey);
}

// The definition's text as the list shows it: one line when natural display is on.
void RefreshText(uint8_t line, std::span<uint8_t, DefinitionTextBytes> text) {
  // At most DefinitionTextBytes are copied, and the last byte is forced to 0 so that the source is
  // always terminated.
  const emu::RamArea& stored = Definition(line);
  std::array<uint8_t, DefinitionTextBytes> source{};
  std::memcpy(source.data(), stored.Data(), std::min<std::size_t>(stored.Size(), source.size()));
  source.back() = 0;
  if (IsSetup2D == 1) {
    MakeLinearDefinitionText(source, text);
  } else {
    std::copy(source.begin(), source.end(), text.begin());
  }
}

// Row y is 2 + 16 × line, so line index 1 is drawn at y 18. The line is bright when it has the
// cursor or when its function is shown. An undefined line gets empty text. After the text, "="
// marks defined text and ":" empty text.
void DrawDefinitionLine(uint8_t line, uint8_t cursor, std::span<uint8_t, DefinitionTextBytes> text,
                        bool refresh) {
  const int y = 2 + LineHeight * line;
  const emu::RamU16 show = ShowFlag(line);
  uint8_t grey = cursor == line ? Bright : Dim;
  if (show != 0) {
    const uint16_t style = line == GraphLineF ? graph_line_type_fx : graph_line_type_gx;
    const char mark[] = {static_cast<char>(0xF0), static_cast<char>(0x42 + (style & 0xFF)), 0};
    DrawText(0, y, mark, Bright);
    grey = Bright;
  }
  const char label[] = {static_cast<char>(line == GraphLineF ? 0x66 : 0x67), 0x28, 0x10, 0x29, 0};
  DrawText(LabelX, y, label, grey);
  if (!Defined(line)) {
    std::fill(text.begin(), text.end(), 0);
  } else if (refresh) {
    RefreshText(line, text);
  }
  DrawTokenTextGrey(TextX, y, text, grey);
  DrawText(SeparatorX, y, text[0] != 0 ? "=" : ":", grey);
  const char arrow[] = {static_cast<char>(0xF0), 0x17, 0};
  DrawText(ArrowX, y, arrow, ArrowGrey);
}

// The draw line's key: the graph screen, or the error that keeps it away; NowKeyCode is HOME
// when the mode is to end.
void DrawTheGraph() {
  // With nothing to draw, the stores and plot state are left untouched.
  if (!AnyGraphToDraw()) return;
  uint8_t status = CheckShownDefinitions();
  if (status != 0) {
    status = SyntaxError;
  } else {
    // Rows read back as -1, and status 0 makes element 0 StoreFresh.
    std::memset(loc_y_fx.Data(), 0xFF, loc_y_fx.Size());
    std::memset(loc_y_gx.Data(), 0xFF, loc_y_gx.Size());
    std::memset(err_fx.Data(), 0, err_fx.Size());
    std::memset(err_gx.Data(), 0, err_gx.Size());
    graph_y_axis = 96;
    graph_x_axis = 32;
    graph_operation = PlotFull;
    graph_pan_y = 0;
    graph_all_cal = 0;
    status = RunGraphScreen();
  }
  // A screen left with HOME has set NowKeyCode; its status is not shown again.
  if (status != 0 && NowKeyCode != KeyCodeHome && ShowError(status) == KeyCodeHome) NowKeyCode = KeyCodeHome;
  // The next entry starts with a full plot again.
  graph_operation = PlotFull;
  graph_pan_y = 0;
  graph_all_cal = 0;
}

// The answers of the trace and G-Solve screens as the graph screen's next key.
uint16_t OverlayResultKey(uint16_t result) {
  // BACK and AC give 0, HOME passes on, and any other result gives the current NowKeyCode.
  if (result == KeyCodeBack || result == KeyCodeAc) return 0;
  if (result == KeyCodeHome) return KeyCodeHome;
  return NowKeyCode;
}

uint16_t ZoomAboutPickedCentre(uint16_t item) {
  graph_zoom_mode = item;
  NowKeyCode = 0;
  // The old centre is kept because MoveFreeCursor overwrites it on execute. It is put back below
  // if the zoom fails.
  const BcdNumber centre = graph::Load(graph_center);
  const BcdNumber centre_y = graph::Load(graph_center_y);
  const uint16_t key = MoveFreeCursor(item);
  if (key == KeyCodeHome) return KeyCodeHome;
  if (!IsExecuteKey(key)) return NowKeyCode;
  const uint8_t status = ZoomViewWindow(item == GraphToolZoomIn ? ZoomInKey : ZoomOutKey);
  if (status == 0) return NowKeyCode;
  graph::Store(graph_center, centre);
  graph::Store(graph_center_y, centre_y);
  if (ShowError(status) == KeyCodeHome) return KeyCodeHome;
  // After the error screen, a RangeError gives 0 and any other error gives BACK.
  return status == RangeError ? 0 : KeyCodeBack;
}

uint16_t FitYRange() {
  graph_zoom_mode = GraphToolAutoY;
  NowKeyCode = 0;
  StateMain = 0;
  ShowBusyIndicator();
  // When graph_all_cal is 1, the stored columns are used without computing them again.
  if (graph_all_cal != 1) {
    if (const uint8_t status = PlotGraph(PlotComputeOnly); status != 0) {
      return ShowError(status) == KeyCodeHome ? KeyCodeHome : KeyCodeBack;
    }
  }
  const uint8_t status = RescaleViewWindow();
  if (status == 0) return NowKeyCode;
  if (ShowError(status) == KeyCodeHome) return KeyCodeHome;
  return status == RangeError ? 0 : KeyCodeBack;
}

}  // namespace

bool AnyGraphToDraw() {
  return (graph_show_fx != 0 && Defined(GraphLineF)) || (graph_show_gx != 0 && Defined(GraphLineG));
}

// Returns 1 at the first shown definition that holds an ungraphable token; hidden definitions are
// not checked.
uint8_t CheckShownDefinitions() {
  for (uint8_t line : {GraphLineF, GraphLineG}) {
    if (ShowFlag(line) == 0) continue;
    const emu::RamArea& stored = Definition(line);
    if (HasUngraphableToken(std::span<const uint8_t>(stored.Data(), stored.Size()))) return 1;
  }
  return 0;
}

// Draws into VRAM. Both definitions are refreshed if either is dirty. The highlight bar uses write
// type 3 over the cursor's line at y = 16 × line + 1, 188 wide and 15 high. GradationType is
// restored to Bright at the end.
void DrawGraphListScreen(uint8_t line, std::span<uint8_t, DefinitionTextBytes> f_text,
                         std::span<uint8_t, DefinitionTextBytes> g_text, bool f_dirty, bool g_dirty) {
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  StateInput = InputResultShown;
  graph_view_id = GraphListView;
  StateMain = 0;
  StateDisp = DispGraph;
  bFontSize = LargeFont;
  const bool refresh = f_dirty || g_dirty;
  DrawDefinitionLine(GraphLineF, line, f_text, refresh);
  DrawDefinitionLine(GraphLineG, line, g_text, refresh);
  const uint8_t draw_grey = AnyGraphToDraw() ? Bright : Dim;
  const char mark[] = {static_cast<char>(0xF0), static_cast<char>(draw_grey == Bright ? 0x33 : 0x32), 0};
  const int y = 2 + LineHeight * GraphLineDraw;
  DrawText(0, y, mark, draw_grey);
  GradationType = draw_grey;
  DrawMessageText(LabelX, y, GetMessage(MessageDraw));
  GradationType = Bright;
  bWriteType = 3;
  GradationType = line == GraphLineDraw ? draw_grey : Bright;
  FillRect(0, LineHeight * line + 1, 188, 15, 1);
  bWriteType = 0;
  GradationType = Bright;
}

// Returns ListHome, 0, or KeyCodeLeave once the expression editor answers 1 or 2. That answer sets
// dirty and turns on f for 1 or g for 2.
uint16_t EditFunctionLine(uint8_t line, bool& dirty) {
  NowKeyCode = 0;
  graph_edit_fxgx = line;
  uint16_t item = GraphLineOptionList;
  const uint8_t result = SelectFromList(item);
  if (result == ListHome) {
    NowKeyCode = KeyCodeHome;
    return ListHome;
  }
  NowKeyCode = KeyCodeSettings;
  if (result != ListChosen || item != GraphEditDefinitionItem) return 0;
  const uint8_t edited = RunExpressionEditScreen(line == GraphLineF ? DefineFItem : DefineGItem);
  NowKeyCode = KeyCodeSettings;
  if (edited == ListHome) return ListHome;
  if (edited != 1 && edited != 2) return 0;
  dirty = true;
  (edited == 1 ? graph_show_fx : graph_show_gx) = 1;
  return KeyCodeLeave;
}

// pending holds the error from the last pan or zoom. A RangeError is shown and the loop replots.
// Any other error leaves the screen with that status. graph_operation is set to PlotNothing after
// each plot, so a replot happens only when a key sets it again. AC, BACK and HOME leave with 0.
uint8_t RunGraphScreen() {
  uint8_t pending = 0;
  for (;;) {
    IsWriteVRAM = 1;
    StateMain = 0;
    StateDisp = DispGraph;
    graph_view_id = GraphScreenView;
    StateInput = InputResultShown;
    if (pending == RangeError) {
      pending = 0;
      if (ShowError(RangeError) == KeyCodeHome) {
        NowKeyCode = KeyCodeHome;
        return RangeError;
      }
      graph_operation = PlotRedraw;
    } else if (pending != 0) {
      return pending;
    }
    if (const uint8_t status = PlotGraph(graph_operation); status != 0) return status;
    graph_operation = PlotNothing;
    const uint16_t key = GetKey(KeysNoFormatCatalogFunctionSettings);
    if (key == KeyCodeSettings || key == KeyCodeQr) graph_operation = PlotRedraw;
    if (IsArrowKey(key)) {
      pending = PanViewWindow(key);
      // After a successful pan, the loop continues at once, keeping key repeat for a held arrow.
      if (pending == 0) {
        StartKeyRepeat();
        continue;
      }
      StopKeyRepeat();
    } else if (key == ZoomInKey || key == ZoomOutKey) {
      pending = ZoomViewWindow(key);
    } else if (key == KeyCodeAc) {
      NowKeyCode = KeyCodeAc;
      return 0;
    } else if (key == KeyCodeBack) {
      return 0;
    } else if (key == KeyCodeHome || NowKeyCode == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      return 0;
    } else if (key == 0) {
      // A 0 key asks for a redraw unless a zoom tool was in use. The zoom mode is cleared either
      // way.
      if (graph_zoom_mode == 0) graph_operation = PlotRedraw;
      graph_zoom_mode = 0;
    }
    StopKeyRepeat();
  }
}

void RunGraphMode() {
  uint8_t line = GraphLineF;
  bool f_dirty = true;
  bool g_dirty = true;
  std::array<uint8_t, DefinitionTextBytes> f_text{};
  std::array<uint8_t, DefinitionTextBytes> g_text{};
  do {
    // A line cannot stay shown once its definition is empty.
    if (!Defined(GraphLineF)) graph_show_fx = 0;
    if (!Defined(GraphLineG)) graph_show_gx = 0;
    DrawGraphListScreen(line, f_text, g_text, f_dirty, g_dirty);
    // Text is refreshed only on the first pass and after an edit or a delete.
    f_dirty = g_dirty = false;
    DrawStatusIndicators();
    VramToLcd(0);
    NowKeyCode =
        GetKey(line == GraphLineDraw ? KeysNoKeyFunctionsSettingsPassQr : KeysNoFormatCatalogFunctionPassQr);
    const uint16_t key = NowKeyCode;
    bool repeat_kept = false;
    if (key == KeyCodeUp) {
      // UP and DOWN wrap between the f line and the draw line. Key repeat stops when the cursor
      // reaches that end.
      line = line == GraphLineF ? GraphLineDraw : static_cast<uint8_t>(line - 1);
      StartKeyRepeat();
      if (line == GraphLineF) StopKeyRepeat();
      repeat_kept = true;
    } else if (key == KeyCodeDown) {
      line = line == GraphLineDraw ? GraphLineF : static_cast<uint8_t>(line + 1);
      StartKeyRepeat();
      if (line == GraphLineDraw) StopKeyRepeat();
      repeat_kept = true;
    } else if (key == KeyCodePageUp) {
      line = GraphLineF;
    } else if (key == KeyCodePageDown) {
      line = GraphLineDraw;
    } else if (key == KeyCodeDel) {
      if (line != GraphLineDraw) {
        const emu::RamArea& stored = Definition(line);
        std::memset(stored.Data(), 0, stored.Size());
        ShowFlag(line) = 0;
        (line == GraphLineF ? f_dirty : g_dirty) = true;
      }
    } else if (key == KeyCodeHome || key == KeyCodeBack) {
      NowKeyCode = KeyCodeHome;
    } else if (line != GraphLineDraw && (key == KeyCodeRight || IsExecuteKey(key))) {
      bool& dirty = line == GraphLineF ? f_dirty : g_dirty;
      const uint16_t result = EditFunctionLine(line, dirty);
      if (result == ListHome) {
        NowKeyCode = KeyCodeHome;
      } else if (result == KeyCodeLeave) {
        // After a saved edit, the cursor moves to the next line.
        line = static_cast<uint8_t>(line + 1);
      }
    } else if (line == GraphLineDraw && IsExecuteKey(key)) {
      if (AnyGraphToDraw()) {
        DrawTheGraph();
        if (NowKeyCode != KeyCodeHome) line = GraphLineF;
      }
    } else {
      // Any other key clears NowKeyCode, so the loop continues.
      NowKeyCode = 0;
    }
    if (!repeat_kept) StopKeyRepeat();
  } while (NowKeyCode != KeyCodeHome);
  StopKeyRepeat();
}

// A result of 0 from the list means nothing was chosen. The view window editor's 1 maps to BACK
// and its 2 to HOME. Items in GraphSolveItems run G-Solve, and any other item gives 0.
uint16_t RunGraphToolChoice(uint8_t result, uint16_t item) {
  graph_zoom_mode = 0;
  if (result == ListHome) {
    NowKeyCode = KeyCodeHome;
    return KeyCodeHome;
  }
  if (result == 0) return 0;
  switch (item) {
    case GraphToolViewWindow: {
      const uint8_t edited = EditViewWindow();
      return edited == 1 ? KeyCodeBack : edited == 2 ? KeyCodeHome : 0;
    }
    case GraphToolTrace:
    case GraphToolTangent:
      return OverlayResultKey(TraceGraph(item));
    case GraphToolFreeCursor: {
      const uint16_t key = MoveFreeCursor(item);
      if (key == KeyCodeHome) return KeyCodeHome;
      return key == KeyCodeAc || key == KeyCodeBack ? 0 : NowKeyCode;
    }
    case GraphToolZoomIn:
    case GraphToolZoomOut:
      return ZoomAboutPickedCentre(item);
    case GraphToolAutoY:
      return FitYRange();
    default:
      if (GraphSolveItems.Holds(item)) return OverlayResultKey(RunGraphSolve(item));
      return 0;
  }
}

}  // namespace fw

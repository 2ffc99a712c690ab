/*
 * Runs a full-screen editor for the view window: row 0 opens the preset list, rows 1-7 show the
 * numbers named in RowNumbers, and four rows fit on the screen. EditViewWindow loops: it reformats
 * the values after a change, redraws, reads a key and moves the cursor with MoveEditorCursor. It
 * then either applies a preset from the title row or runs value entry on the cursor row. While it
 * runs, graph_view_id is the editor view and graph_selected_item_index is the cursor row, which
 * CheckGraphEntry reads to check a confirmed number; the previous view id is restored on every
 * exit.
 */
#include "firmware/apps/graph/view_window_editor.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/styled_string.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr int Rows = 8;
constexpr int VisibleRows = 4;
constexpr int TitleRow = 0;
// Each text keeps its last byte 0 as a terminator, because formatting gets a span one byte short.
constexpr std::size_t ValueTextBytes = 16;

// Rows 1-7 in order.
const emu::RamArea* const RowNumbers[Rows] = {
    nullptr, &graph_xmin, &graph_xmax, &graph_scale_x, &graph_dotx, &graph_ymin, &graph_ymax, &graph_scale_y,
};

using ValueTexts = std::array<std::array<char, ValueTextBytes>, Rows>;

void CopyPage(PagePlanes from, PagePlanes to) {
  std::memcpy(to.plane1, from.plane1, kPlaneBytes);
  std::memcpy(to.plane2, from.plane2, kPlaneBytes);
}

// The display type is forced to 0 while formatting and restored afterwards, so the editor's texts
// do not depend on it.
void FormatValues(ValueTexts& texts) {
  const uint8_t disp_type = bSetDispType;
  bSetDispType = 0;
  for (int row = 1; row < Rows; ++row) {
    texts[row].fill(0);
    FormatMenuItemValue(std::span<char>(texts[row].data(), texts[row].size() - 1),
                        graph::Load(*RowNumbers[row]), 0, 6);
  }
  bSetDispType = disp_type;
}

// The four visible rows start at y 2, 18, 34 and 50.
void DrawEditor(const EditorCursor& state, const ValueTexts& texts) {
  StateMain = 0;
  StateDisp = DispForm;
  StateInput = InputResultShown;
  ClearVram(ClearFirstPage);
  bFontSize = 14;
  IsWriteVRAM = 1;
  for (int i = 0; i < VisibleRows; ++i) {
    const int row = state.top + i;
    const int y = 2 + 16 * i;
    if (row == TitleRow) {
      DrawMessageText(0, y, GetMessage(MessagePresetWindow));
      const char arrow[] = {static_cast<char>(0xF0), 0x17, 0};
      DrawStringStyled(176, y, arrow, 2);
    } else {
      // Message ids are assumed consecutive from MessageXmin, in row order.
      DrawMessageText(0, y, GetMessage(MessageXmin + row - 1));
      DrawStringStyled(66, y, ":", 3);
      DrawStringStyled(77, y, texts[row].data(), 3);
    }
    if (row == state.cursor) {
      // The highlight is drawn with write type 3, and the type is reset to 0 for later drawing.
      bWriteType = 3;
      FillRect(0, y - 1, 188, 15, 1);
      bWriteType = 0;
    }
  }
  DrawScrollBar(Rows, state.top, VisibleRows, 1);
  VramToLcd(0);
}

// Unlike the Down key this never wraps; on the last row it does nothing. Example: cursor 3 with
// top 0 becomes cursor 4 with top 1.
void StepDown(EditorCursor& state) {
  if (state.cursor >= state.count - 1) return;
  ++state.cursor;
  if (state.cursor >= state.top + state.visible) state.top = state.cursor - state.visible + 1;
}

}  // namespace

// Example with 8 rows and 4 visible: Up on row 0 goes to row 7 with top max(0, 8 - 4) = 4. Page
// Down raises top to at most 4 and puts the cursor there if top passed the old cursor, else on the
// last row: top 0, cursor 2 goes to row 4; top 4, cursor 5 goes to row 7. Page Up moves top back
// by four, not below 0, and puts the cursor on it.
uint8_t MoveEditorCursor(uint16_t key, EditorCursor& state) {
  const int old = state.cursor;
  bool wrapped = false;
  bool plain_step = false;
  switch (key) {
    case KeyCodeUp:
      if (state.cursor == 0) {
        state.cursor = state.count - 1;
        state.top = std::max(0, state.count - state.visible);
        wrapped = true;
      } else {
        --state.cursor;
        if (state.cursor < state.top) state.top = state.cursor;
        plain_step = true;
      }
      break;
    case KeyCodeDown:
      if (state.cursor >= state.count - 1) {
        state.cursor = 0;
        state.top = 0;
        wrapped = true;
      } else {
        ++state.cursor;
        if (state.cursor >= state.top + state.visible) state.top = state.cursor - state.visible + 1;
        plain_step = true;
      }
      break;
    case KeyCodePageUp:
      state.top = std::max(0, state.top - state.visible);
      state.cursor = state.top;
      break;
    case KeyCodePageDown: {
      state.top = std::min(state.top + state.visible, std::max(0, state.count - state.visible));
      state.cursor = state.top > old ? state.top : state.count - 1;
      break;
    }
    default:
      break;
  }
  // Any key that leaves the cursor where it was, including keys not handled here, stops key repeat
  // and returns 1.
  if (state.cursor == old) {
    StopKeyRepeat();
    return 1;
  }
  StartKeyRepeat();
  // Stepping onto the first or last row stops repeat, so a held arrow halts there instead of
  // wrapping on the next repeat.
  if (plain_step && !wrapped && (state.cursor == 0 || state.cursor == state.count - 1)) StopKeyRepeat();
  return 0;
}

uint8_t EditViewWindow() {
  const uint16_t saved_view = graph_view_id;
  // The first page is kept on the second page on entry; the preset list below uses the same pair
  // of pages.
  CopyPage(FirstPage(), SecondPage());
  graph_view_id = GraphWindowEditorView;
  EditorCursor state{Rows, VisibleRows, 0, 0};
  ValueTexts texts{};
  bool texts_due = true;
  bool changed = false;
  // Restores the previous view on every way out.
  const auto leave = [&](uint8_t home) -> uint8_t {
    graph_view_id = saved_view;
    if (home != 0) return 2;
    return changed && saved_view != GraphListView ? 1 : 0;
  };
  for (;;) {
    if (texts_due) FormatValues(texts);
    texts_due = false;
    DrawEditor(state, texts);
    const bool on_title = state.cursor == TitleRow;
    // The title row reads keys from a different key set.
    NowKeyCode = GetKey(on_title ? KeysNoMenusSettingsPassQr : KeysNoFormatFunctionToolsSettingsPassQr);
    const uint16_t key = NowKeyCode;
    // The cursor moves before the key is acted on. on_title is read before the move, so an arrow
    // that leaves row 0 falls through to the next pass without opening the list.
    MoveEditorCursor(key, state);
    // Published for CheckGraphEntry's row checks.
    graph_selected_item_index = static_cast<uint16_t>(state.cursor);
    if (key == KeyCodeBack || key == KeyCodeAc) return leave(0);
    if (key == KeyCodeHome) return leave(1);
    if (on_title) {
      if (key != KeyCodeRight && !IsEqualsKey(key)) continue;
      // The screen is saved before the list and put back after it.
      CopyPage(FirstPage(), SecondPage());
      uint16_t item = ViewWindowPresetList;
      const uint8_t result = SelectFromList(item);
      CopyPage(SecondPage(), FirstPage());
      // A list result of 4 leaves as HOME does. A result of 0 stays in the editor after the list's
      // back key and otherwise leaves as BACK does.
      if (result == 4) return leave(1);
      if (result == 0) {
        if (NowKeyCode == KeyCodeListBack) continue;
        return leave(0);
      }
      // Only an item in ViewWindowPresets is applied, written straight into the stored window's
      // RAM areas; the cursor then steps to the Xmin row.
      if (ViewWindowPresets.Holds(item)) {
        SetViewWindowPreset(
            item,
            ViewWindowTargets{graph_xmin.Data(), graph_xmax.Data(), graph_scale_x.Data(), graph_dotx.Data(),
                              graph_ymin.Data(), graph_ymax.Data(), graph_scale_y.Data(), graph_doty.Data()});
        changed = true;
        texts_due = true;
        StepDown(state);
      }
      continue;
    }
    if (key == 0) continue;
    // Right or = loads the row's number into the input line and marks the key as edit, so value
    // entry starts from the current number. Other token keys go to value entry as they are, and
    // all remaining keys are ignored.
    if (key == KeyCodeRight || IsEqualsKey(key)) {
      // StateDispSub is the screen line of the row being edited, 0 to 3.
      StateDispSub = static_cast<uint8_t>(state.cursor - state.top);
      EnterInputScreen(0);
      LoadNumberIntoInputLine(graph::Load(*RowNumbers[state.cursor]));
      NowKeyCode = KeyCodeEdit;
    } else if (!IsTokenKeyCode(key)) {
      continue;
    }
    StateDispSub = static_cast<uint8_t>(state.cursor - state.top);
    FillRect(188, 1, 4, 63, 0);
    RunValueEntry();
    // A confirmed number marks the window changed, forces the texts to be reformatted and moves to
    // the next row; HOME leaves the editor.
    if (IsEqualsKey(NowKeyCode)) {
      changed = true;
      texts_due = true;
      StepDown(state);
    } else if (NowKeyCode == KeyCodeHome) {
      return leave(1);
    }
  }
}

}  // namespace fw

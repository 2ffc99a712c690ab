// The variable screen (VARIABLE key): a two-column list of the variables drawn on the
// second page over the calculation screen, which is set aside and brought back after.
#include "firmware/system/screens/variable_screen.h"
#include "firmware/system/screens/menu_codes.h"

#include <algorithm>
#include <array>
#include <string>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/calc_screen_snapshot.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/variable_keys.h"
#include "firmware/system/text/charset.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Width of the inverted bar over a cell; a left cell's bar runs from x 0 to 90, short of the right
// column at x 96.
constexpr int kCellWidth = 91;
// Cell i sits at y = 13 * (i / 2), so cell 5 is drawn at (96, 26) and cell 8 at (0, 52).
constexpr int kLineHeight = 13;

// Letters as the list draws them: A-F, then the calculator's x, y, z, and the tenth
// variable of mode 0x0E.
constexpr std::array<uint8_t, 10> kLetters = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x10, 0x11, 0x12, 0xC4};
// The key code RecallIntoLine hands on for each cell; an index past the end takes the last entry.
constexpr std::array<uint16_t, 10> kRecallTokens = {0x41, 0x42, 0x43, 0x44, 0x45,
                                                    0x46, 0x47, 0x48, 0x49, 0x4B};

// True where the list may only be looked at: four page steps of the math box, and the graph view
// of the graph mode.
bool IsViewOnly() {
  if (MODE_Main == ModeMathBox) {
    const uint8_t step = now_page;
    return step == 0x15 || step == 0x1B || step == 0x1C || step == 0x1D;
  }
  if (MODE_Main == ModeGraph) {
    return graph_view_id == GraphScreenView;
  }
  return false;
}

void ShowListOnSecondPage(uint8_t cursor) {
  ClearVram(ClearSecondPage);
  IsWriteVRAM = 0;
  bWriteType = 0;
  DrawVariableList(cursor, MODE_Main);
  VramToLcd(1);
  IsWriteVRAM = 1;
}

// No cursor: HOME returns 1 with NowKeyCode set to HOME, AC or BACK returns 0, and every other key
// is ignored.
uint8_t RunViewOnlyList() {
  ShowListOnSecondPage(NoVariableCursor);
  for (;;) {
    const uint16_t key = ReadKey();
    if (key == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      return 1;
    }
    if (key == KeyCodeAc || key == KeyCodeBack) return 0;
  }
}

// The repeat of a held cursor key stops at the first and the last cell.
void NoteMove(uint8_t cursor, uint8_t last) {
  StartKeyRepeat();
  // At an end cell the repeat is stopped right after it starts, so a held key halts there instead
  // of wrapping round.
  if (cursor == 0 || cursor == last) StopKeyRepeat();
}

// The cell the cursor key leads to; false when the key is no cursor key.
bool MoveCursor(uint16_t key, uint8_t& cursor, uint8_t last) {
  switch (key) {
    case KeyCodeUp:
      // Cells run 0 1 / 2 3 / 4 5 / 6 7 / 8 9; up steps two back, from 0 to 8 and from 1 to the
      // last cell, e.g. 5 goes to 3.
      cursor = cursor == 0 ? 8 : cursor == 1 ? last : static_cast<uint8_t>(cursor - 2);
      break;
    case KeyCodeDown:
      // Down steps two on, from 7 to the last cell, and from 8 or 9 back to the top of its column:
      // 8 to 0, 9 to 1.
      cursor = cursor >= 8   ? static_cast<uint8_t>(cursor % 2)
               : cursor == 7 ? last
                             : static_cast<uint8_t>(cursor + 2);
      break;
    case KeyCodeRight:
      cursor = cursor >= last ? 0 : static_cast<uint8_t>(cursor + 1);
      break;
    case KeyCodeLeft:
      cursor = cursor == 0 ? last : static_cast<uint8_t>(cursor - 1);
      break;
    case KeyCodePageUp:
      cursor = 0;
      break;
    case KeyCodePageDown:
      cursor = last;
      break;
    default:
      return false;
  }
  NoteMove(cursor, last);
  return true;
}

// Brings the calculation screen back as the saved input state left it; the answer for
// GetKey, with the key to go on with in NowKeyCode.
uint8_t RestoreCalcScreen(const CalcScreenSnapshot& saved) {
  saved.Put();
  gRclStrSW = 0;
  ghanten = 0;
  LastCode = 0;
  natCountMax = 0;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  bDispLocateX = 0;
  // The saved input state picks how the screen comes back; only two branches answer 0, both for
  // the equation, ratio and inequality modes.
  const uint8_t v = saved.input;
  if (v == InputTyping) {
    EnterInputScreen(0x81);
    const std::span<uint8_t> copy = ExecuteCopyBuffer();
    // In math input the line's bytes are copied into the execute copy buffer, no more than either
    // holds, and the saved cursor is put back; an empty copy buffer skips both.
    if (IsMathInput() && !copy.empty()) {
      std::copy_n(emu::INPUTBUFTOP.Data(), std::min<std::size_t>(copy.size(), emu::INPUTBUFTOP.Size()),
                  copy.begin());
      bCursolPosLast = saved.cursor;
    }
    NowKeyCode = KeyCodeEdit;
    return 1;
  }
  ResetResultView();
  if (InputKindOf(v) != InputResultShown) {
    NowKeyCode = 0;
    return 1;
  }
  // With the browsing bit set the entry is loaded back into the line for editing, except in the
  // equation, ratio and inequality modes, which answer 0.
  if ((v & InputBrowsingBit) != 0) {
    if (MODE_Main == ModeEquation || MODE_Main == ModeRatio || MODE_Main == ModeInequality) {
      NowKeyCode = 0;
      return 0;
    }
    LoadEntryIntoInput();
    NowKeyCode = KeyCodeEdit;
    return 1;
  }
  // A calculation display, or assignment entry at sub-state 16, goes back to the calculation
  // display with the line marked for relayout, except in equation and inequality modes.
  if (saved.disp == DispCalculation || (saved.disp == DispAssignmentEntry && saved.disp_sub == 16)) {
    StateDisp = DispCalculation;
    StateDispSub = 0;
    if (MODE_Main == ModeEquation || MODE_Main == ModeInequality) return 0;
    ResetLineOrigin();
    StateInputSub = StateInputSub | InputSubRelayoutBit;
    NowKeyCode = KeyCodeEdit;
    return 1;
  }
  NowKeyCode = 0;
  return 1;
}

uint8_t RecallIntoLine(const CalcScreenSnapshot& saved, uint8_t index) {
  RestoreCalcScreen(saved);
  const uint8_t v = saved.input;
  if (!IsMathInput() && InputKindOf(v) == InputResultShown) EnterInputScreen(1);
  StateInput = v;
  const uint16_t token = kRecallTokens[std::min<std::size_t>(index, kRecallTokens.size() - 1)];
  // The restored screen's answer is dropped; on the calculation or assignment-entry display the
  // recall key is taken at once, elsewhere it waits in NextKeyCode with NowKeyCode cleared.
  if (saved.disp == DispCalculation || saved.disp == DispAssignmentEntry) {
    NowKeyCode = token;
  } else {
    NextKeyCode = token;
    NowKeyCode = 0;
  }
  return 1;
}

}  // namespace

void DrawVariableList(uint8_t cursor, uint8_t) {
  bFontSize = 10;
  bWriteType = 0;
  // Cells 0-8 are drawn, cell i reading variable i + 1; NoVariableCursor never equals i, so then
  // no cell is inverted.
  for (uint8_t i = 0; i <= 8; ++i) {
    std::array<uint8_t, ValueRecordBytes> value{};
    RecallVariable(static_cast<uint8_t>(i + 1), value);
    std::array<char, 40> number{};
    FormatVariableValue(value, number);
    std::string text;
    text += static_cast<char>(kLetters[i]);
    text += '=';
    text += number.data();
    const int x = i % 2 == 0 ? 0 : 96;
    const int y = kLineHeight * (i / 2);
    const uint8_t grey = GradationType;
    GradationType = 3;
    DrawString(x, y + 2, text);
    GradationType = grey;
    if (i != cursor) continue;
    // When Edit_Enable is 0 the cursor cell gets a lock glyph at x 84 or 180 before the cell is
    // inverted with bWriteType 3.
    if (Edit_Enable == 0) DrawGlyph(i % 2 == 0 ? 84 : 180, y + 2, kCharLocked);
    bWriteType = 3;
    FillRect(x, y + 1, kCellWidth, 11, 1);
    bWriteType = 0;
  }
}

void DrawVariableLetter(int y) {
  const uint8_t index = ghanten < kLetters.size() ? ghanten : 0;
  const uint8_t grey = GradationType;
  GradationType = 3;
  const char text[] = {static_cast<char>(kLetters[index]), '=', 0};
  DrawString(0, y, text);
  GradationType = grey;
}

void StoreSelectedVariable(ConstValueRecord value, uint8_t index) {
  // Cell 9 writes only the first BcdBytes of the value into MathBoxValue; the other cells go to
  // StoreVariable, numbered from 1.
  if (index == 9) {
    std::copy_n(value.begin(), BcdBytes, MathBoxValue.Data());
    return;
  }
  StoreVariable(static_cast<uint8_t>(index + 1), value);
}

namespace {

uint8_t RunEditableList() {
  CalcScreenSnapshot saved;
  // Taken before anything changes, so every exit through RestoreCalcScreen brings the screen back
  // as it was.
  saved.Take();
  TableCursor = 0;
  bSetDispType = 2;
  gRclStrSW = 0;
  ghanten = 0;
  uint8_t cursor = 0;
  const uint8_t last = MODE_Main == ModeTenVariables ? 9 : 8;

  uint8_t answer = 1;
  for (bool running = true; running;) {
    ShowListOnSecondPage(cursor);
    uint16_t key = DropVariableScreenKey(ReadKey());
    // A token key starts editing the cursor cell with that key kept in NowKeyCode; while editing
    // is locked the key is ignored.
    if (IsTokenKeyCode(key)) {
      if (Edit_Enable == 0) continue;
      NowKeyCode = key;
      key = KeyCodeEditCommand;
    }
    if (MoveCursor(key, cursor, last)) continue;
    if (key == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      answer = 1;
      break;
    }
    if (key == KeyCodeAc || key == KeyCodeBack) {
      answer = RestoreCalcScreen(saved);
      break;
    }
    uint16_t command = key;
    // 3 stands for a chosen item, so the edit command goes straight to editing; the equals key
    // instead opens the variable menu to choose a command.
    uint8_t result = 3;
    if (IsEqualsKey(key)) {
      command = VariableMenuList;
      result = SelectFromList(command);
      NowKeyCode = KeyCodeEdit;
    } else if (key != KeyCodeEditCommand) {
      continue;
    }
    if (result == 3 && (command == EditVariableItem || command == KeyCodeEditCommand)) {
      ghanten = cursor;
      // Nonzero means HOME ended the editing line; otherwise the saved display state is put back
      // and the list is drawn again.
      if (EditVariableValue(cursor) != 0) {
        answer = 1;
        break;
      }
      StateDisp = saved.disp;
    } else if (result == 3 && command == RecallVariableItem) {
      answer = RecallIntoLine(saved, cursor);
      break;
    } else if (result == 3 && command == StoreVariableItem) {
      StoreSelectedVariable(saved.result, cursor);
      answer = RestoreCalcScreen(saved);
      break;
    } else if (result == 4) {
      NowKeyCode = KeyCodeHome;
      answer = 1;
      break;
    } else if (result == 0 && command == MenuTopLeaveAsAc) {
      continue;
    } else if (result <= 2) {
      if (result == 0) NowKeyCode = KeyCodeAc;
      answer = RestoreCalcScreen(saved);
      break;
    }
  }
  bSetDispType = saved.display_type;
  gRclStrSW = 0;
  ghanten = 0;
  return answer;
}

}  // namespace

uint8_t RunVariableScreen() {
  // The list shows its values as display characters even over a result shown in natural
  // display, whose form writes the negative sign as another letter; the result's form comes
  // back with the screen underneath.
  const uint8_t result_form = FcdShift;
  FcdShift = 0;
  const uint8_t answer = IsViewOnly() ? RunViewOnlyList() : RunEditableList();
  FcdShift = result_form;
  return answer;
}

}  // namespace fw

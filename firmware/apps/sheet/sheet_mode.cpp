// The spreadsheet's key loop, the cell-reference pick of the catalogue and the free-space
// screen.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/sheet/sheet_commit.h"
#include "firmware/apps/sheet/sheet_cursor.h"
#include "firmware/apps/sheet/sheet_fill.h"
#include "firmware/apps/sheet/sheet_fill_screen.h"
#include "firmware/apps/sheet/sheet_recalc.h"
#include "firmware/apps/sheet/sheet_screen.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/apps/value_entry.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

constexpr std::string_view kFreeBytesCaption = "\x02\xEE";  // message 238

// The cell's reference as tokens: the column letter, then one or two row digits.
std::string ReferenceText(uint8_t row, uint8_t column) {
  // Row 7 in column 2 gives B7; row 23 gives B23.
  std::string text(1, static_cast<char>(0x40 + column));
  if (row >= 10) text += static_cast<char>(0x30 + row / 10);
  text += static_cast<char>(0x30 + row % 10);
  return text;
}

uint8_t TokenSizeAtCursor() {
  // The index is clamped to the buffer's last byte. A lead byte of 0xF0 or above is a two-byte
  // token, and the terminator counts as 0.
  const uint8_t byte = emu::INPUTBUFTOP.Data()[std::min<std::size_t>(bCursolPos, emu::INPUTBUFTOP.Size() - 1)];
  return byte == 0 ? 0 : byte >= 0xF0 ? 2 : 1;
}

void TypeReference(uint8_t row, uint8_t column) {
  const std::string reference = ReferenceText(row, column);
  ReenterInputAfterKey();
  // In overwrite mode (KEY_MODIFY bit 7) the token at the cursor is replaced, so its size does not
  // add to the length.
  const bool overwrite = (KEY_MODIFY & 0x80) != 0;
  const std::size_t length = InputLineLength() + reference.size() - (overwrite ? TokenSizeAtCursor() : 0);
  // A reference that would make the line too long is not inserted, and NowKeyCode is cleared.
  if (length > MaxInputLength() - 1U) {
    NowKeyCode = 0;
    return;
  }
  std::array<uint8_t, 200> scratch{};
  const uint8_t modify = KEY_MODIFY;
  // The first character goes in under the current mode. Bits 0x80 and 0x08 are then cleared so the
  // remaining characters are inserted, and the saved mode is put back afterwards.
  InsertToken(0, static_cast<uint8_t>(reference[0]), scratch);
  if ((KEY_MODIFY & 0x80) != 0) KEY_MODIFY = static_cast<uint8_t>(KEY_MODIFY & ~0x88);
  for (std::size_t i = 1; i < reference.size(); ++i) InsertToken(0, static_cast<uint8_t>(reference[i]), scratch);
  KEY_MODIFY = modify;
  NowKeyCode = KeyCodeEdit;
}

void ShowSheetError(uint8_t status) {
  // Statuses outside 1 to LastErrorNumber show nothing, including 0 from a clean recalculation.
  if (status < 1 || status > LastErrorNumber) return;
  StateInput = ErrorShown;
  ShowError(status);
  StateInput = InputResultShown;
}

}  // namespace

void RunSpreadsheetMode() {
  for (;;) {
    // Each outer pass redraws the whole sheet. The inner loop reads keys without redrawing for as
    // long as redraw stays false.
    StateInput = InputResultShown;
    StateDisp = DispSheet;
    SheetFillKind = 0;
    DrawSheet(SheetScreenCell);
    VramToLcd(0);
    for (bool redraw = false; !redraw;) {
      const uint16_t key = GetKey(KeysAllFunctions);
      NowKeyCode = key;
      redraw = true;
      // Key 0 leaves redraw true, so the continue ends the inner loop and the sheet is redrawn.
      if (key == 0) continue;
      if (IsTokenKeyCode(key) || IsExecuteKey(key)) {
        // EXE loads the cursor cell onto the input line and enters value entry as EDIT, with
        // natCountMax reset.
        if (IsExecuteKey(key)) {
          NowKeyCode = KeyCodeEdit;
          LoadCellToInputLine();
          natCountMax = 0;
        }
        RunValueEntry();
        if (NowKeyCode == KeyCodeHome) return;
      } else if (IsValueCommandKeyCode(key)) {
        // Value commands run only when KEKKADATA's kind is 0; otherwise the key is dropped without
        // a redraw.
        if (emu::CallBcdKind(emu::KEKKADATA.Data()) == 0)
          InputKeyDispatch(key);
        else
          redraw = false;
      } else if (IsUnshiftedCursorKey(key)) {
        StartKeyRepeat();
        // A cursor key that moves nothing stops key repeat and skips the redraw.
        if (MoveSheetCursor(key) != 0) {
          StopKeyRepeat();
          redraw = false;
        }
      } else if (key == KeyCodeDel) {
        // DEL clears the cell, then recalculates the whole sheet and shows any error.
        ClearCell(SheetCursorRow(), SheetCursorColumn());
        ShowSheetError(RecalculateSheet(0));
      } else if (key == KeyCodeFillFormula || key == KeyCodeFillValue) {
        // Kind 1 is a formula fill and 2 a value fill. The fill runs only when the form answers 1,
        // and a HOME from the form ends the mode.
        SheetFillKind = key == KeyCodeFillFormula ? 1 : 2;
        if (RunFillScreen() == 1)
          ExecuteFill();
        else if (NowKeyCode == KeyCodeHome)
          return;
      } else if (key == KeyCodeBack) {
        // BACK sets StateDisp to the calculation screen before returning; HOME returns without
        // changing it.
        StateDisp = DispCalculation;
        return;
      } else if (key == KeyCodeHome) {
        return;
      }
    }
  }
}

bool SheetCursorHoldsFormula() {
  return GetCellFormula(SheetCursorRow(), SheetCursorColumn()) != nullptr;
}

void PickCellReference() {
  // The pick moves the real cursor and window. They are saved here and put back on every exit,
  // including before the reference is typed, after its row and column have been read.
  const uint8_t saved[4] = {bCurGyou, bCurRetu, bDispTop, bDispTop2};
  for (bool draw = true;;) {
    if (draw) {
      IsWriteVRAM = 0;
      DrawSheet(SheetScreenPick);
      VramToLcd(1);
    }
    draw = true;
    const uint16_t key = ReadKey();
    // HOME also sets ErrorToHOME along with NowKeyCode.
    if (key == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      ErrorToHOME = 1;
      break;
    }
    if (key == KeyCodeAc || key == KeyCodeBack) break;
    if (IsExecuteKey(key)) {
      const uint8_t row = SheetCursorRow();
      const uint8_t column = SheetCursorColumn();
      bCurGyou = saved[0];
      bCurRetu = saved[1];
      bDispTop = saved[2];
      bDispTop2 = saved[3];
      TypeReference(row, column);
      natCountMax = 0;
      break;
    }
    // Every other key goes to MoveSheetCursor. A key that moves nothing, including one it does not
    // handle, skips the redraw.
    if (MoveSheetCursor(key) != 0) {
      StopKeyRepeat();
      draw = false;
    }
  }
  bCurGyou = saved[0];
  bCurRetu = saved[1];
  bDispTop = saved[2];
  bDispTop2 = saved[3];
  IsWriteVRAM = 1;
  VramToLcd(0);
}

uint8_t ShowSheetFreeSpace() {
  bFontSize = 14;
  IsWriteVRAM = 0;
  ClearVram(ClearSecondPage);
  // Free space is clamped at 0 when the used bytes exceed the data area.
  const int free = std::max(0, static_cast<int>(SheetDataBytes) - static_cast<int>(SheetUsedBytes));
  const std::string digits = std::to_string(free);
  // The digits end at x 44, 11 pixels each, so "125" starts at x 11.
  DrawString(44 - 11 * static_cast<int>(digits.size()), 1, digits);
  DrawMessageText(55, 1, kFreeBytesCaption);
  VramToLcd(1);
  uint8_t answer = 0;
  for (;;) {
    const uint16_t key = ReadKey();
    if (key == KeyCodeBack || key == KeyCodeAc) break;
    if (key == KeyCodeHome) {
      NowKeyCode = KeyCodeHome;
      answer = 1;
      break;
    }
  }
  IsWriteVRAM = 1;
  // Answers 1 only when HOME closed the screen, 0 for BACK or AC.
  return answer;
}

}  // namespace fw

// The TOOLS menu of the vector application: which vector is edited, copying it into
// another, and a vector's dimension.
#include <algorithm>
#include <cstring>
#include <string>

#include "firmware/apps/mode_handlers.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// Bytes of APPWORK per slot; slot s starts at s * 224, so slot 2's data, zeroed for a new
// dimension, starts at byte 448.
constexpr std::size_t kSlotBytes = 224;

// Answers of RunMatrixOptionMenu; kAnswerEditor is returned once EnterEditor has set up the vector
// editor.
constexpr uint8_t kAnswerNothing = 0;
constexpr uint8_t kAnswerInLoop = 1;
constexpr uint8_t kAnswerHome = 4;
constexpr uint8_t kAnswerEditor = 0xFF;

// Messages: 494 the title, 495 the dimension label, 570 "Confirmer", 598 an undefined slot.
constexpr std::string_view kTitle = "\x04\xEF";
constexpr std::string_view kDimensionLabel = "\x04\xF0";
constexpr std::string_view kConfirmRow = "\xF0\x33\x05\x3C";
constexpr std::string_view kUndefined = "\x05\x58";
constexpr uint16_t kSubMenuMark = 0xF017;

void RepeatStep(bool at_end) {
  StartKeyRepeat();
  if (at_end) StopKeyRepeat();
}

void ClearInputStates() {
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

// A chooser line such as "VctA:", then the undefined message when both sizes are 0, else the size:
// a matrix gives rows, the kCharTimes byte 0x24 and columns, a vector only its columns; each size
// is one digit, capped at 9.
std::string SlotLine(bool matrices, uint8_t slot) {
  std::string line = matrices ? "Mat" : "Vct";
  line += static_cast<char>('A' + slot);
  line += ':';
  const uint8_t rows = MatKanriAll[slot].bGyou;
  const uint8_t columns = MatKanriAll[slot].bRetu;
  if (rows == 0 && columns == 0) return line + std::string(kUndefined);
  const auto digit = [](uint8_t n) { return static_cast<char>('0' + std::min<uint8_t>(n, 9)); };
  if (matrices) {
    line += digit(rows);
    line += '\x24';
  }
  return line + digit(columns);
}

// Text rows sit at y 2, 18, 34 and 50; the bar for row r starts at y 16r - 15, so row 2 covers the
// dimension line and row 3 the confirm line.
void DrawDimensionScreen(uint8_t dimension, int row) {
  ClearVram(ClearSecondPage);
  IsWriteVRAM = 0;
  bFontSize = 14;
  GradationType = 3;
  DrawMessageText(0, 2, kTitle);
  DrawMessageText(0, 18, kDimensionLabel);
  const char value[] = {':', static_cast<char>('0' + std::min<uint8_t>(dimension, 9)), 0};
  DrawString(132, 18, value);
  GradationType = 2;
  DrawGlyph(176, 18, kSubMenuMark);
  GradationType = 3;
  DrawMessageText(0, 34, kConfirmRow);
  DrawString(0, 50, "                ");
  bWriteType = 3;
  FillRect(0, 16 * row - 15, 188, 15, 1);
  bWriteType = 0;
  IsWriteVRAM = 1;
  VramToLcd(1);
}

// The edited vector into `slot`, with its size.
void CopyEditedInto(uint8_t slot) {
  // CopyMatrixSlot is given the target slot in R0 and the edited slot, MODE_sub, in R1.
  emu::Regs.R[0] = slot;
  emu::Regs.R[1] = MODE_sub;
  CopyMatrixSlot();
}

// Switches to the vector display on `slot`, with the input states cleared and the editor cursor at
// home.
uint8_t EnterEditor(uint8_t slot) {
  StateDisp = DispVector;
  MODE_sub = slot;
  NowKeyCode = 0;
  ClearInputStates();
  EditorCursorHome();
  return kAnswerEditor;
}

}  // namespace

uint8_t ChooseMatrixSlot(uint16_t& code) {
  // The same chooser serves matrices and vectors; on EXE `code` is replaced by the chosen row's
  // item.
  const bool matrices = code == MatrixSlotChooser;
  int line = 1;
  for (;;) {
    ShowFourLineScreen(SlotLine(matrices, 0), SlotLine(matrices, 1), SlotLine(matrices, 2),
                       SlotLine(matrices, 3), static_cast<uint8_t>(line));
    const uint16_t key = ReadKey();
    switch (key) {
      case KeyCodeUp:
        // Screen rows 1-4 wrap, and the key repeat stops on reaching row 1 or 4.
        line = line == 1 ? 4 : line - 1;
        RepeatStep(line == 1 || line == 4);
        continue;
      case KeyCodeDown:
        line = line == 4 ? 1 : line + 1;
        RepeatStep(line == 1 || line == 4);
        continue;
      case KeyCodePageUp:
        line = 1;
        continue;
      case KeyCodePageDown:
        line = 4;
        continue;
      default:
        break;
    }
    // Any other key is kept in NowKeyCode; keys with no meaning here just redraw the chooser.
    IsWriteVRAM = 1;
    NowKeyCode = key;
    if (IsExecuteKey(key)) {
      // Row 3, for example, gives the item first + 2, the third slot.
      code = static_cast<uint16_t>((matrices ? MatrixSlotItems.first : VectorSlotItems.first) + line - 1);
      return 3;
    }
    if (key == KeyCodeHome) return 4;
    if (key == KeyCodeAc) return 0;
    if (key == KeyCodeBack) {
      code = MenuTopBackKey;
      return 1;
    }
  }
}

uint8_t RunVectorDimensionScreen(uint8_t& rows, uint8_t& dimension) {
  // A dimension of 0 starts the screen at 2; row 2 is the dimension line and row 3 the confirm
  // line.
  uint8_t d = dimension == 0 ? 2 : dimension;
  int row = 2;
  for (;;) {
    DrawDimensionScreen(d, row);
    const uint16_t key = ReadKey();
    switch (key) {
      case KeyCodeUp:
      case KeyCodeDown:
        row = row == 2 ? 3 : 2;
        RepeatStep(true);
        continue;
      case KeyCodePageUp:
        row = 2;
        continue;
      case KeyCodePageDown:
        row = 3;
        continue;
      case KeyCodeHome:
        return 4;
      case KeyCodeAc:
        NowKeyCode = 0;
        return 0;
      case KeyCodeBack:
        return 1;
      case KeyCodeRight:
      case KeyCodeShiftedExe:
      case KeyCodeExe:
      case KeyCodeLeave:
        break;
      default:
        continue;
    }
    // EXE on the confirm row ends with one row and the shown dimension; RIGHT there does nothing.
    if (row == 3) {
      if (key == KeyCodeRight) continue;
      rows = 1;
      dimension = d;
      return 3;
    }
    uint16_t item = VectorDimensionList;
    const uint8_t result = SelectFromList(item);
    if (result == 3) {
      // The list's items begin at dimension 2, so its second item gives 3, and the bar moves to
      // the confirm row.
      d = static_cast<uint8_t>(VectorDimensionItems.IndexOf(item) + 2);
      row = 3;
    } else if (result == 1 || result == 2 || result == 4) {
      return result;
    } else if (result == 0 && NowKeyCode == 0) {
      return 0;
    }
  }
}

uint8_t RunMatrixOptionMenu(uint16_t code) {
  // Kept so that after a backed-out chooser the outer loop starts over as called: with the menu
  // for VectorOptionList, else with the chooser.
  const uint16_t called_with = code;
  for (;;) {
    if (code == VectorOptionList) {
      uint16_t item = VectorOptionList;
      const uint8_t result = SelectFromList(item);
      if (result == 4) {
        StateDisp = DispCalculation;
        return kAnswerHome;
      }
      if (result != 3) return kAnswerNothing;
      // A copy item copies the edited vector into its slot unless it is the same one, and editing
      // carries on in that slot.
      if (CopyToVectorItems.Holds(item)) {
        const auto slot = static_cast<uint8_t>(CopyToVectorItems.IndexOf(item));
        if (slot != MODE_sub) CopyEditedInto(slot);
        MODE_sub = slot;
        EditorCursorHome();
        ClearInputStates();
        return kAnswerNothing;
      }
      if (item != VectorChooseItem) return kAnswerNothing;
    }
    // The slot chooser, and back to it from the editor's BACK.
    for (;;) {
      uint16_t chosen = VectorSlotChooser;
      const uint8_t result = ChooseMatrixSlot(chosen);
      if (result == 4) {
        StateDisp = DispCalculation;
        return kAnswerHome;
      }
      if (result != 3) return kAnswerNothing;
      {
        const auto slot = static_cast<uint8_t>(VectorSlotItems.IndexOf(chosen));
        // A slot with no rows and no columns has to be given a dimension before it is edited.
        bool define = MatKanriAll[slot].bGyou == 0 && MatKanriAll[slot].bRetu == 0;
        uint8_t rows = 0;
        uint8_t dimension = 0;
        if (!define) {
          uint16_t choice = VectorKeepOrRedefineList;
          const uint8_t kept = SelectFromList(choice);
          if (kept == 4) {
            StateDisp = DispCalculation;
            return kAnswerHome;
          }
          if (kept == 3 && choice == VectorKeepItem) return EnterEditor(slot);
          // Redefining starts the dimension screen at one row of dimension 2; any other answer of
          // the list skips to backing out.
          if (kept == 3 && choice == VectorRedefineItem) {
            define = true;
            rows = 1;
            dimension = 2;
          }
        }
        if (define) {
          const uint8_t confirmed = RunVectorDimensionScreen(rows, dimension);
          if (confirmed == 3) {
            MatKanriAll[slot].bGyou = rows;
            MatKanriAll[slot].bRetu = dimension;
            // The new dimension wipes the slot's old values before the editor opens.
            std::memset(emu::APPWORK.Data() + slot * kSlotBytes, 0, kSlotBytes);
            return EnterEditor(slot);
          }
          if (confirmed == 4) {
            StateDisp = DispCalculation;
            return kAnswerHome;
          }
        }
      }
      // Backing out: from an editor BACK returns to the chooser, another key to the loop.
      if (IsStateDisp19Or20()) {
        if (NowKeyCode == KeyCodeBack || NowKeyCode == KeyCodeListBack) continue;
        return kAnswerInLoop;
      }
      // With no key left the display goes back to the calculation screen; any other key restarts
      // the outer loop.
      if (NowKeyCode == 0) {
        StateDisp = DispCalculation;
        return kAnswerNothing;
      }
      break;
    }
    code = called_with;
  }
}

}  // namespace fw

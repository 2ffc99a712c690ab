// Entering the input screen, the styles of input and output, and redrawing the line.
#include "firmware/system/input/input_screen.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "firmware/number/bcd_display_settings.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/linear_layout.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t kCellEntrySub = 10;  // StateDisp 9's sub-state that is no cell row
// The entry row used when no editor-specific row applies; other pending input clears the screen
// from here.
constexpr int kValueEntryRow = 50;
// The strip blanked under a fresh value entry, starting one row above bDispLocateY.
constexpr int kValueEntryBlankWidth = 188;
constexpr int kValueEntryBlankHeight = 15;
constexpr int kLeftArrowColumnOffset = 0;
constexpr int kRightArrowColumnSmall = 186;
constexpr int kRightArrowColumnLarge = 181;

// Shared by IsStateDispHighSub2 and ValueEntryRow.
bool IsSpreadsheetCellPrompt() {
  return (StateDisp & DispEntryRowsBit) != 0 && StateDispSub == 2;
}

// Typing into a value-entry row or another pending input rather than the calculation line.
bool IsEntryLine() {
  return ((StateDisp & DispInputPendingBit) != 0 && StateInput == InputTyping) || IsValueEntryState();
}

// One scroll arrow's cell is 6x10 in the small font and 11x14 in the large one.
int ArrowCellWidth() {
  return bFontSize == kFontSmall9 ? 6 : 11;
}

int ArrowCellHeight() {
  return bFontSize == kFontSmall9 ? 10 : 14;
}

// Clears one arrow cell at gradation 3, then puts back the caller's GradationType.
void EraseArrowCell(int x, uint8_t row) {
  const uint8_t gradation = GradationType;
  GradationType = 3;
  FillRect(x, row, ArrowCellWidth(), ArrowCellHeight(), 0);
  GradationType = gradation;
}

// The row of a value being entered into an editor.
int ValueEntryRow() {
  // Rows are 16 pixels apart. A coefficient row with bCurGyou 2 gives 34. Form rows count from
  // SetupPageNo in the function table, so sub-state 3 on page 1 gives (3-1)*16+2 = 34.
  const uint8_t mode = MODE_Main;
  if (mode == ModeEquation && MODE_sub == 8) return IsSpreadsheetCellPrompt() ? 34 : kValueEntryRow;
  if (mode == ModeEquation && StateDisp == DispCoefficientEditor && StateDispSub == 4)
    return bCurGyou * 16 + 2;
  if (mode == ModeCalculation && StateDispSub == 2 && IsSetup2D == 0) return bDispTop * 16 + 18;
  if (StateDisp == DispForm) {
    const int page = mode == ModeFunctionTable ? SetupPageNo : 0;
    return (StateDispSub - page) * 16 + 2;
  }
  if (StateDisp == DispValueView) return bCurGyou * 16 + 2;
  return kValueEntryRow;
}

// Zeroes both planes of the first page.
void ClearFirstPagePlanes() {
  const PagePlanes page = FirstPage();
  std::memset(page.plane1, 0, kPlaneBytes);
  std::memset(page.plane2, 0, kPlaneBytes);
}

}  // namespace

// Natural input is linearized from the edited line. Linear input is copied byte for byte, cut to
// leave one byte for the terminator. text[0] is zeroed first so the area starts empty on either
// path.
void CopyLineToHost() {
  const std::span<uint8_t> text(emu::MailboxRefs.ReportText, emu::HostMailbox.ReportText.size());
  text[0] = 0;
  if (IsMathInput()) {
    LinearizeTemplates(text, EditedLine(), 0, LinearizeScope::CopyOnly);
  } else {
    const std::size_t length = std::min(InputLineLength(), text.size() - 1);
    std::copy_n(emu::INPUTBUFTOP.Data(), length, text.begin());
    text[length] = 0;
  }
  emu::MarkHostReportText(emu::ReportMarkTokens);
}

// Value-view rows except sub-state kCellEntrySub, form sub-states 1 to 3, and entry-row screens in
// sub-state 2.
bool IsCellEntryState() {
  const uint8_t disp = StateDisp;
  const uint8_t sub = StateDispSub;
  return (disp == DispValueView && sub != kCellEntrySub) || (disp == DispForm && sub >= 1 && sub <= 3) ||
         ((disp & DispEntryRowsBit) != 0 && sub == 2);
}

bool IsStateDispHighSub2() {
  return IsSpreadsheetCellPrompt();
}

// Needs the 2D setup with no pending input and no cell entry row. After that, the mode's own rule,
// equation sub-mode 8, tables and recall each turn it on.
bool IsMathInput() {
  if ((StateDisp & DispInputPendingBit) != 0 || IsCellEntryState() || IsSetup2D == 0) return false;
  const uint8_t mode = MODE_Main;
  return ModeTakesNaturalInput(mode) || (mode == ModeEquation && MODE_sub == 8) || TableCursor != 0 ||
         gRclStrSW != 0;
}

// Conversion states 0x0E and 0x0F in StateConve's low nibble give natural output even when the
// mode's setting does not.
bool IsMathOutput() {
  if ((StateDisp & DispInputPendingBit) != 0 || IsCellEntryState()) return false;
  const uint8_t conversion = StateConve & 0x0F;
  return conversion == 0x0E || conversion == 0x0F || NaturalDisplaySetForMode();
}

// The left arrow sits at the line's start column, bDispLocateX.
void EraseLeftScrollArrow(uint8_t row) {
  EraseArrowCell(bDispLocateX + kLeftArrowColumnOffset, row);
}

void EraseRightScrollArrow(uint8_t row) {
  EraseArrowCell(bFontSize == kFontSmall9 ? kRightArrowColumnSmall : kRightArrowColumnLarge, row);
}

// Skipped for pending and natural input. Otherwise it resets ActivePart, erases each arrow that
// has a recorded row, and forgets both.
void ClearLineScrollArrows() {
  if ((StateDisp & DispInputPendingBit) != 0 || IsMathInput()) return;
  ActivePart = 0;
  if (bYArrowLeft != 0) EraseLeftScrollArrow(bYArrowLeft);
  if (bYArrowRight != 0) EraseRightScrollArrow(bYArrowRight);
  bYArrowLeft = 0;
  bYArrowRight = 0;
}

// Resets typing state and line position. The line and cursor are zeroed unless bit 7 keeps them;
// the undo copy is zeroed with them only in undo mode. Cursor, conversion, scroll and layout state
// are reset on both paths, and pExecuteDisp points back to the line buffer.
void EnterInputScreen(uint8_t flags) {
  const bool keep_line = (flags & 0x80) != 0;
  Sikisyori1 = 0;
  StateInput = InputTyping;
  StateInputSub = InputSubNone;
  if (!keep_line) {
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    bCursolPos = 0;
    if (IsUndoMode()) {
      std::fill_n(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size(), 0);
      bCursolPosLast = 0;
    }
  }
  bDispLocateX = 0;
  bDispLocateY = 1;
  bFontSize = SETUP_MultiLineFontSize;
  // For the calculation line, a non-zero low nibble wipes the first page and forgets the arrows.
  // ClearInputAndResult's 2 wipes the page and the line; 0x81 and 0x82 wipe the page but keep the
  // line.
  if (!IsEntryLine()) {
    if ((flags & 0x0F) != 0) {
      ClearFirstPagePlanes();
      bYArrowLeft = 0;
      bYArrowRight = 0;
    }
    ClearLineScrollArrows();
  } else {
    bFontSize = kFontLarge;
    bDispLocateY = kValueEntryRow;
    // An entry line uses the large font at an editor-specific row or at kValueEntryRow.
    if (IsValueEntryState()) {
      bDispLocateY = static_cast<uint8_t>(ValueEntryRow());
      // A kept line's strip is left as it is; a new entry is blanked with gradation and write type
      // 3, and both are restored afterwards.
      if (!keep_line) {
        const uint8_t gradation = GradationType;
        const uint8_t write_type = bWriteType;
        GradationType = 3;
        bWriteType = 3;
        FillRect(0, bDispLocateY - 1, kValueEntryBlankWidth, kValueEntryBlankHeight, 0);
        GradationType = gradation;
        bWriteType = write_type;
      }
    } else {
      ClearVramFromRow(kValueEntryRow);
    }
  }
  bCursorX = 0;
  bCursorY = 1;
  UpdateCursorShape();
  // The cursor takes the font chosen above, so this must follow the font selection.
  cCursorSize = bFontSize;
  bCursorYHeight = bFontSize;
  bSetDispType = 3;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  FcdShift = 0;
  ExpYsize = 0;
  TopPos = 0;
  TopPosChr = 0;
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  natCountMax = 0;
}

// Picks ActivePart and whether to draw. Solver sub-state 0x40 draws nothing and, in linear input,
// only sets ExpYsize below the line. Solver sub-state 0x20 breaks the text into lines. When not
// typing, the cursor goes to 0, and only the calculation, form, value-view and entry-row screens
// draw. Every path copies the line to the host and clears the relayout bit.
void RefreshInputLine() {
  const bool natural = IsMathInput();
  bool draw = true;
  if (StateDisp == DispSolver && StateDispSub == 0x40) {
    if (!natural) ExpYsize = static_cast<uint8_t>(bDispLocateY + bFontSize);
    draw = false;
  } else if (StateDisp == DispSolver && StateDispSub == 0x20) {
    ActivePart = 0;
  } else if (StateInput == InputTyping) {
    ActivePart = 1;
  } else {
    ActivePart = 0;
    bCursolPos = 0;
    const uint8_t disp = StateDisp;
    draw = disp == DispCalculation || disp == DispForm || disp == DispValueView ||
           (disp & DispEntryRowsBit) != 0;
  }
  if (draw && natural) {
    // When bit 7 of KEY_MODIFY is set, bits 7 and 3 are cleared before layout.
    if ((KEY_MODIFY & 0x80) != 0) KEY_MODIFY = static_cast<uint8_t>(KEY_MODIFY & ~0x88);
    LayoutInputLine(LayoutKindInput);
    // The glyph follows the line's new length and the insert state just ended.
    UpdateCursorShape();
  } else if (draw) {
    if (StateDisp == DispSolver && StateDispSub == 0x20) {
      BreakInputLines();
    } else if (StateInput == InputTyping || (StateInput & InputBrowsingBit) != 0 ||
               (StateInputSub & InputSubRelayoutBit) != 0) {
      LayoutLinearInput(1);
    }
  }
  CopyLineToHost();
  // The relayout request is used up once the line has been handled.
  StateInputSub = static_cast<uint8_t>(StateInputSub & ~InputSubRelayoutBit);
}

// Moves the line origin to the top. In Base-N, the line and cursor move down one font height.
void ResetLineOrigin() {
  bDispLocateY = 1;
  TopPos = 0;
  TopPosChr = 0;
  if (MODE_Main == ModeBaseN) {
    bCursorY = static_cast<uint8_t>(bCursorY + bFontSize);
    bDispLocateY = static_cast<uint8_t>(bFontSize + 1);
  }
}

}  // namespace fw

// The number line's window settings (screen 22): the graduation and the centre typed by
// hand, confirmed into a view request or put back on cancel.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t WindowPage = 22;
// The glyph before Confirm: the active one once both fields hold text, the inactive one otherwise.
constexpr uint16_t ActivePrefix = 0xF033;
constexpr uint16_t InactivePrefix = 0xF032;
constexpr uint8_t ValueDigits = 6;
// Rows 0 and 1 are the graduation and the centre; row 2 is Confirm.
constexpr int ConfirmRow = 2;
// Returned on Back or AC, after the stored graduation and centre have been put back.
constexpr uint8_t Cancelled = 0xFF;

using FieldText = std::array<char, 50>;

BcdNumber Stored(const emu::RamArea& area) {
  BcdNumber value;
  std::memcpy(value.data(), area.Data(), BcdBytes);
  return value;
}

// The value is formatted with display type 0, which is restored afterwards.
FieldText Formatted(const emu::RamArea& area) {
  const uint8_t disp_type = bSetDispType;
  bSetDispType = 0;
  FieldText text{};
  FormatMenuItemValue(text, Stored(area), 0, ValueDigits);
  bSetDispType = disp_type;
  return text;
}

// Row 0 edits the graduation; every other row maps to the centre.
const emu::RamArea& RowValue(int row) {
  return row == 0 ? line_result_data.scaleSize : line_result_data.center;
}

void Draw(const std::array<FieldText, 2>& texts, int row) {
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  bFontSize = kFontLarge;
  GradationType = 3;
  DrawMessageText(0, 2, GetMessage(MessageGraduation));
  DrawString(66, 2, ":");
  DrawString(77, 2, texts[0].data());
  DrawMessageText(0, 18, GetMessage(MessageCentre));
  DrawString(66, 18, ":");
  DrawString(77, 18, texts[1].data());
  const bool complete = texts[0][0] != 0 && texts[1][0] != 0;
  GradationType = complete ? 3 : 2;
  DrawGlyph(0, 34, complete ? ActivePrefix : InactivePrefix);
  DrawMessageText(11, 34, GetMessage(MessageConfirm));
  GradationType = 3;
  bWriteType = 3;
  // The bar is drawn with bWriteType 3 on rows 16 × row + 1; for row 1 that is 17 to 31, over the
  // centre text drawn on row 18.
  FillRect(0, 16 * row + 1, 188, 15, 1);
  bWriteType = 0;
  // The host report gets the highlighted field's text; Confirm sends none.
  if (row < ConfirmRow) emu::SetHostReportText(texts[static_cast<std::size_t>(row)].data());
}

// Runs the value entry on the row's field, the line holding the row's number when it is
// `prefill`ed; true when it stored a value.
bool EnterValue(int row, bool prefill) {
  EnterInputScreen(0);
  if (prefill) {
    LoadNumberIntoInputLine(Stored(RowValue(row)));
    // With KeyCodeEdit set, the entry starts out editing the loaded number and not on an empty
    // line.
    NowKeyCode = KeyCodeEdit;
  }
  RunValueEntry();
  const uint16_t end = NowKeyCode;
  // The key that ended the entry decides the result; only an equals key counts as stored.
  return IsEqualsKey(end);
}

}  // namespace

// Lets the user type the graduation and the centre. Confirm returns 0 with line_review set to
// ReviewWindow, Home returns 0, and Back or AC restores both values and returns Cancelled.
uint8_t EditNumberLineView() {
  now_page = WindowPage;
  pageno = 0;
  const BcdNumber kept_scale = Stored(line_result_data.scaleSize);
  const BcdNumber kept_center = Stored(line_result_data.center);
  std::array<FieldText, 2> texts = {Formatted(line_result_data.scaleSize),
                                    Formatted(line_result_data.center)};
  StateDispSub = 0;
  for (;;) {
    StateMain = 0;
    StateDisp = DispForm;
    // Cleared on each pass, so only Confirm leaves a request for the view.
    line_review = 0;
    StateInput = InputResultShown;
    // StateDispSub keeps the row between passes; a value above 2 is treated as Confirm.
    const int row = std::min<int>(StateDispSub, ConfirmRow);
    Draw(texts, row);
    VramToLcd(0);
    const uint16_t key =
        GetKey(row == ConfirmRow ? KeysNoMenusSettingsPassQr : KeysNoFormatFunctionToolsSettingsPassQr);
    NowKeyCode = key;
    switch (key) {
      case KeyCodeUp:
        // Up and Down wrap over the three rows (0 up to 2, 2 down to 0), and repeat stops on
        // reaching the top or bottom row respectively.
        StateDispSub = static_cast<uint8_t>(row == 0 ? ConfirmRow : row - 1);
        if (StateDispSub == 0) StopKeyRepeat();
        break;
      case KeyCodeDown:
        StateDispSub = static_cast<uint8_t>(row == ConfirmRow ? 0 : row + 1);
        if (StateDispSub == ConfirmRow) StopKeyRepeat();
        break;
      case KeyCodePageUp:
        StateDispSub = 0;
        break;
      case KeyCodePageDown:
        StateDispSub = ConfirmRow;
        break;
      case KeyCodeLeft:
      case 0:
        break;
      case KeyCodeBack:
      case KeyCodeAc:
        std::memcpy(line_result_data.scaleSize.Data(), kept_scale.data(), BcdBytes);
        std::memcpy(line_result_data.center.Data(), kept_center.data(), BcdBytes);
        // The key that closed this screen must not also close the view beneath it.
        NowKeyCode = 0;
        return Cancelled;
      case KeyCodeHome:
        return 0;
      case KeyCodeExe:
      case KeyCodeShiftedExe:
        // EXE on Confirm asks the view to rebuild its window from the typed centre and graduation;
        // on a field it falls through and edits the value.
        if (row == ConfirmRow) {
          line_review = ReviewWindow;
          return 0;
        }
        [[fallthrough]];
      case KeyCodeRight:
        if (row < ConfirmRow) {
          StateDispSub = static_cast<uint8_t>(row);
          if (EnterValue(row, true)) {
            texts[static_cast<std::size_t>(row)] = Formatted(RowValue(row));
            // A stored value moves the cursor down one row, from the graduation to the centre or
            // from the centre to Confirm.
            StateDispSub = static_cast<uint8_t>(row + 1);
          } else if (NowKeyCode == KeyCodeHome) {
            return 0;
          }
        }
        break;
      default:
        // A token key on a field starts a fresh entry instead of editing the stored number.
        if (row < ConfirmRow && IsTokenKeyCode(key)) {
          StateDispSub = static_cast<uint8_t>(row);
          if (EnterValue(row, false)) {
            texts[static_cast<std::size_t>(row)] = Formatted(RowValue(row));
            StateDispSub = static_cast<uint8_t>(row + 1);
          } else if (NowKeyCode == KeyCodeHome) {
            return 0;
          }
        }
        break;
    }
  }
}

}  // namespace fw

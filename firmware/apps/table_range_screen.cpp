// The table's range screen: Start, End and Step typed row by row, and the row that
// generates the table from them.
#include <array>
#include <cstring>
#include <string>

#include "firmware/apps/table_app.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_report.h"

namespace fw {
namespace {

// StateDispSub holds rows 1 to 3 for Start, End and Step, and row 4 for the execute row. Page 0
// shows rows 1 to 3, and page 1 shows rows 2 to 4.
constexpr uint8_t ExecuteRow = 4;
// This sub state is kept while the table is generated and is handed to the list screen afterward.
constexpr uint8_t GeneratingSub = 5;
constexpr uint16_t ExecuteGlyph = 0xF033;
// The pixel column where ":" and the value start.
constexpr int ValueColumn = 66;
// The cells left of the screen's edge after the ":" that follows ValueColumn: a longer text
// would lose its end, the exponent of a large number among it.
constexpr uint8_t ValueCells = 10;
// The scroll thumb's height in pixels.
constexpr int ThumbLength = 50;

// The order matches the drawn rows 0 to 2 and the messages from MessageTableStart.
constexpr std::array<emu::RamArea, 3> RangeValues = {TableStart, TableEnd, TableStep};

// Formats the stored number in at most ValueCells cells, so it fits beside ":" at ValueColumn.
std::string RangeValueText(uint8_t row) {
  std::array<char, 50> text{};
  BcdNumber value;
  std::memcpy(value.data(), RangeValues[row].Data(), BcdBytes);
  FormatMenuItemValue(text, value, 0, ValueCells);
  return std::string(text.data());
}

// Going up from row 1 wraps to the execute row on page 1. Going up from row 2 on page 1 scrolls
// back to page 0. Key repeat stops on reaching row 1, so a held key halts at the top instead of
// wrapping.
void StepUp() {
  const uint8_t row = StateDispSub;
  if (row == 1) {
    StateDispSub = ExecuteRow;
    SetupPageNo = 1;
  } else {
    if (row == 2 && SetupPageNo == 1) SetupPageNo = 0;
    StateDispSub = static_cast<uint8_t>(row - 1);
  }
  if (StateDispSub == 1) StopKeyRepeat();
}

// Mirrors StepUp. Going down from row 3 on page 0 scrolls to page 1, going down past the execute
// row wraps to row 1 on page 0, and a held key halts at the execute row.
void StepDown() {
  const uint8_t row = StateDispSub;
  if (row >= ExecuteRow) {
    StateDispSub = 1;
    SetupPageNo = 0;
  } else {
    if (row == 3 && SetupPageNo == 0) SetupPageNo = 1;
    StateDispSub = static_cast<uint8_t>(row + 1);
  }
  if (StateDispSub == ExecuteRow) StopKeyRepeat();
}

// Redraw keeps the key loop running. Restart reopens the screen at row 1 after an error. The other
// outcomes leave the screen with the codes set in RunOptionEntryScreen.
enum class Outcome { Redraw, Restart, Generated, Left, Home };

// RunValueEntry leaves HOME in NowKeyCode, so the caller can go home instead of redrawing.
Outcome AfterValueEntry() {
  return NowKeyCode == KeyCodeHome ? Outcome::Home : Outcome::Redraw;
}

Outcome HandleRangeKey(uint16_t key) {
  const uint8_t row = StateDispSub;
  // On a value row, typing a token starts the line editor with that key.
  if (row < ExecuteRow && IsTokenKeyCode(key)) {
    FillRect(190, 1, 2, 63, 0);
    RunValueEntry();
    return AfterValueEntry();
  }
  if (key == KeyCodeUp) {
    StepUp();
  } else if (key == KeyCodeDown) {
    StepDown();
  } else if (key == KeyCodePageUp) {
    StateDispSub = 1;
    SetupPageNo = 0;
  } else if (key == KeyCodePageDown) {
    StateDispSub = ExecuteRow;
    SetupPageNo = 1;
  } else if (row < ExecuteRow && (key == KeyCodeRight || IsExecuteKey(key))) {
    // Setting KeyCodeEdit makes RunValueEntry re-enter the input line before taking keys, so the
    // stored value is edited in place.
    EnterInputScreen(0);
    NowKeyCode = KeyCodeEdit;
    RunValueEntry();
    return AfterValueEntry();
  } else if (row == ExecuteRow && IsExecuteKey(key)) {
    // The generating sub state is set before the build, which may call into the row evaluation.
    StateDispSub = GeneratingSub;
    const uint8_t status = BuildTableFromRange();
    if (status == 0) {
      StateDisp = DispList;
      StateDispSub = GeneratingSub;
      return Outcome::Generated;
    }
    // After the error screen, Restart resets the row and page in RunOptionEntryScreen.
    StateInput = ErrorShown;
    ShowError(status);
    return Outcome::Restart;
  } else if (key == KeyCodeAc || key == KeyCodeBack) {
    StateDisp = DispList;
    StateDispSub = GeneratingSub;
    // The key has closed this screen. Left in hand, the table's list would take it as its
    // own: BACK would leave the application, and AC would wait on this screen's picture.
    NowKeyCode = 0;
    return Outcome::Left;
  }
  return Outcome::Redraw;
}

}  // namespace

// Draws three rows from SetupPageNo, at y = 16 * (b - page) + 18, and highlights the row whose b +
// 1 equals StateDispSub. The highlight is drawn with write type 3, which is then restored. The
// selected row's value text is reported to the host; the execute row reports an empty string. The
// thumb top is (126 * page + 5) / 10 + 1, which is 1 on page 0 and 14 on page 1.
void DrawTableRangeScreen() {
  ClearVram(ClearFirstPage);
  bFontSize = 14;
  DrawMessageText(0, 2, GetMessage(MessageTableRange));
  // A page above 1 is drawn as page 1.
  const uint8_t page = SetupPageNo > 1 ? 1 : SetupPageNo;
  for (uint8_t b = page; b <= 3 && b < page + 3; ++b) {
    const int y = 16 * (b - page) + 18;
    std::string value;
    if (b < 3) {
      DrawMessageText(0, y, GetMessage(MessageTableStart + b));
      value = RangeValueText(b);
      DrawString(ValueColumn, y, ":" + value);
    } else {
      DrawGlyph(0, y, ExecuteGlyph);
      DrawMessageText(11, y, GetMessage(MessageExecute));
    }
    if (b + 1 == StateDispSub) {
      emu::SetHostReportText(value);
      const uint8_t write_type = bWriteType;
      bWriteType = 3;
      FillRect(0, 16 * (b + 1 - page) + 1, 188, 15, 1);
      bWriteType = write_type;
    }
  }
  FillRect(188, (126 * page + 5) / 10 + 1, 3, ThumbLength, 1);
}

// Returns 0 after a generated table, 1 when AC or BACK closed the screen, and 4 for HOME. A key
// read of 0 only redraws. The key set differs on the execute row.
uint8_t RunOptionEntryScreen() {
  for (;;) {
    StateMain = 0;
    StateDisp = DispForm;
    StateDispSub = 1;
    SetupPageNo = 0;
    Outcome outcome = Outcome::Redraw;
    while (outcome == Outcome::Redraw) {
      StateInput = InputResultShown;
      DrawTableRangeScreen();
      VramToLcd(0);
      const uint16_t key =
          GetKey(StateDispSub == ExecuteRow ? KeysNoKeyFunctionsSettings : KeysNoFormatToolsSettings);
      NowKeyCode = key;
      if (key == 0) continue;
      outcome = HandleRangeKey(key);
    }
    switch (outcome) {
      case Outcome::Generated:
        return 0;
      case Outcome::Left:
        return 1;
      case Outcome::Home:
        return 4;
      default:
        break;  // the range error was shown: the screen starts again
    }
  }
}

}  // namespace fw

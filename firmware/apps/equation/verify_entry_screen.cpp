// The entry screen of a verify claim's values: one row per value, typed as expressions and
// evaluated together from the execute line.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/apps/value_entry.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Each row's typed text takes 50 bytes after the four value records; RowLength stops at the first
// zero byte or at 50.
constexpr unsigned RowTextBytes = 50;
constexpr unsigned ValuesBytes = 4 * ValueRecordBytes;
constexpr uint8_t EntrySub = 4;
constexpr uint8_t LargeFont = 14;
constexpr std::string_view QuadraticHeader = "ax\xa2+bx+c=0";
// first_label_ picks where the labels start: the first two for x and y, the last two for two
// roots.
constexpr std::array<std::string_view, 4> RowLabels = {"x :", "y :", "x\xb1:", "x\xb2:"};

constexpr uint8_t KindRoots = 0x30;
constexpr uint8_t KindMaximum = 0x33;
constexpr uint8_t KindMinimum = 0x34;

uint8_t* RowValue(uint8_t row) {
  return VERIFY_Data.Data() + ValueRecordBytes * row;
}
uint8_t* RowText(uint8_t row) {
  return VERIFY_Data.Data() + ValuesBytes + RowTextBytes * row;
}
std::size_t RowLength(uint8_t row) {
  const uint8_t* text = RowText(row);
  return static_cast<std::size_t>(std::find(text, text + RowTextBytes, uint8_t{0}) - text);
}

class EntryScreen {
 public:
  EntryScreen(uint8_t rows, uint8_t kind)
      : rows_(std::min<uint8_t>(rows, 4)),
        kind_(kind),
        header_(kind == KindRoots || kind == KindMaximum || kind == KindMinimum ? 1 : 0),
        first_label_(kind == KindRoots && rows == 2 ? 2 : 0) {}

  // Draw overwrites StateDisp and StateDispSub, so both are kept and restored. The answer is
  // NowKeyCode: HOME, BACK, or the execute key after a Done evaluation.
  uint16_t Run() {
    const uint8_t state = StateDisp;
    const uint8_t sub = StateDispSub;
    ToFirstRow();
    for (;;) {
      Draw();
      const bool on_execute = Cursor() == ExecuteLine();
      const uint16_t key = GetKey(on_execute ? KeysNoKeyFunctionsSettings : KeysNoFormatToolsPassQr);
      NowKeyCode = key;
      // An ignored key reads as 0 and only redraws.
      if (key == 0) continue;
      // On a row, a token key starts a new text, and Right or execute reopens the row's text. On
      // the execute line these keys do nothing, apart from execute.
      if (!on_execute && (IsTokenKeyCode(key) || key == KeyCodeRight || IsExecuteKey(key))) {
        if (Edit(key)) break;
      } else if (key == KeyCodeUp || key == KeyCodeDown) {
        StartKeyRepeat();
        Move(key == KeyCodeUp ? -1 : 1);
      } else if (key == KeyCodePageUp) {
        ToFirstRow();
      } else if (key == KeyCodePageDown) {
        bCurGyou = ExecuteLine();
      } else if (key == KeyCodeHome || key == KeyCodeBack) {
        break;
      } else if (on_execute && IsExecuteKey(key) && !AnyRowEmpty()) {
        const Evaluation outcome = Evaluate();
        if (outcome == Evaluation::Restart) ToFirstRow();
        if (outcome == Evaluation::Home) NowKeyCode = KeyCodeHome;
        if (outcome != Evaluation::Restart) break;
      }
    }
    StateDisp = state;
    StateDispSub = sub;
    EnterInputScreen(0);
    return NowKeyCode;
  }

 private:
  enum class Evaluation { Done, Restart, Home };

  // Lines: the header (when there is one), the rows, the execute line; at most four, so the
  // screen never scrolls.
  uint8_t ExecuteLine() const { return static_cast<uint8_t>(header_ + rows_); }
  uint8_t Cursor() const { return static_cast<uint8_t>(bDispTop + bCurGyou); }
  void ToFirstRow() {
    bDispTop = 0;
    bCurGyou = header_;
    SetupPageNo = 0;
  }
  // Wraps between the first row and the execute line: with a header and two rows the lines are 1
  // to 3, so Up from 1 goes to 3 and Down from 3 goes to 1. Key repeat stops on the execute line.
  void Move(int step) {
    const int c = Cursor();
    int next = c + step;
    if (next < header_) next = ExecuteLine();
    if (next > ExecuteLine()) next = header_;
    bCurGyou = static_cast<uint8_t>(next);
    if (next == ExecuteLine()) StopKeyRepeat();
  }
  bool AnyRowEmpty() const {
    for (uint8_t r = 0; r < rows_; ++r)
      if (RowText(r)[0] == 0) return true;
    return false;
  }

  // Rows are drawn 16 pixels apart from y = 2, with labels at x 0 and texts at x 33. The execute
  // line's prefix and GradationType change while any row is empty.
  void Draw() const {
    StateDispSub = EntrySub;
    StateInput = InputResultShown;
    StateDisp = DispCoefficientEditor;
    bFontSize = LargeFont;
    ClearVram(ClearFirstPage);
    GradationType = 3;
    if (header_ == 1) {
      if (kind_ == KindRoots) DrawString(0, 2, QuadraticHeader);
      else
        DrawMessageText(0, 2, GetMessage(kind_ == KindMaximum ? MessageMaximumVertex : MessageMinimumVertex));
    }
    for (uint8_t r = 0; r < rows_; ++r) {
      const int y = 2 + 16 * (header_ + r);
      DrawString(0, y, RowLabels[first_label_ + r]);
      DrawTokenText(33, y, std::span<const uint8_t>(RowText(r), RowLength(r)));
    }
    const bool empty = AnyRowEmpty();
    std::string execute = empty ? "\xF0\x32" : "\xF0\x33";
    execute += GetMessage(MessageExecute);
    GradationType = empty ? 2 : 3;
    DrawMessageText(0, 2 + 16 * ExecuteLine(), execute);
    const bool on_execute = Cursor() == ExecuteLine();
    if (!on_execute) {
      const auto row = static_cast<uint8_t>(Cursor() - header_);
      // The text of the row under the cursor is handed to the host report as tokens.
      emu::SetHostReportText(std::span(RowText(row), RowLength(row)), emu::ReportMarkTokens);
    }
    GradationType = on_execute && empty ? 2 : 3;
    // The cursor line is filled with write type 3, and the previous write type is put back so
    // later drawing is unaffected.
    const uint8_t write_type = bWriteType;
    bWriteType = 3;
    FillRect(0, 16 * bCurGyou + 1, 188, 15, 1);
    bWriteType = write_type;
    GradationType = 3;
    VramToLcd(0);
  }

  // The value-entry keys on the row under the cursor; true when HOME ends the screen.
  bool Edit(uint16_t key) {
    const auto row = static_cast<uint8_t>(Cursor() - header_);
    // A token key enters value entry with NowKeyCode still that key, which starts a new text; the
    // 4-pixel strip from x 188 is filled with 0 first.
    if (IsTokenKeyCode(key)) {
      FillRect(188, 0, 4, 64, 0);
    } else {
      // Right or execute loads the stored text into the input buffer, puts the cursor at its end
      // and enters value entry as KeyCodeEdit.
      EnterInputScreen(0);
      std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
      std::copy_n(RowText(row), RowLength(row), emu::INPUTBUFTOP.Data());
      bCursolPos = static_cast<uint8_t>(RowLength(row));
      NowKeyCode = KeyCodeEdit;
    }
    RunValueEntry();
    if (IsExecuteKey(NowKeyCode)) {
      uint8_t* text = RowText(row);
      // The row is cleared first and at most 49 bytes are copied, so the stored text keeps a zero
      // byte within its 50.
      std::memset(text, 0, RowTextBytes);
      const uint8_t* line = emu::INPUTBUFTOP.Data();
      const std::size_t n = std::find(line, line + RowTextBytes - 1, uint8_t{0}) - line;
      std::copy_n(line, n, text);
      // After a stored row the cursor moves down; from the last row it lands on the execute line.
      Move(1);
      return false;
    }
    // Any other ending, such as AC, leaves the row's text unchanged.
    return NowKeyCode == KeyCodeHome;
  }

  Evaluation Evaluate() const {
    for (uint8_t r = 0; r < rows_; ++r) {
      std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
      std::copy_n(RowText(r), RowLength(r), emu::INPUTBUFTOP.Data());
      // For MODE_sub 4 to 6 with complex results on, the row is calculated with MODE_Main set to
      // ModeComplex and Mode_OnCHK set to ModeEquation, and both are restored right after the
      // call.
      const bool complex = IsSetupEqnComplexResult != 0 && MODE_sub >= 4 && MODE_sub <= 6;
      const uint8_t mode = MODE_Main;
      if (complex) {
        Mode_OnCHK = ModeEquation;
        MODE_Main = ModeComplex;
      }
      std::array<uint8_t, ValueRecordBytes> value{};
      std::span<uint8_t> position(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
      const uint8_t status = emu::CallCalcWithText(CalcEntry, position, value.data());
      MODE_Main = mode;
      if (complex) Mode_OnCHK = 0;
      // An error shows the error screen. Left or Right restarts at the first row, HOME ends the
      // screen, and any other key goes on to the next row, leaving the failing row's earlier value
      // in place.
      if (status >= 1 && status <= LastErrorNumber) {
        StateInput = ErrorShown;
        const uint16_t key = ShowError(status);
        StateInput = InputResultShown;
        if (key == KeyCodeLeft || key == KeyCodeRight) return Evaluation::Restart;
        if (key == KeyCodeHome) return Evaluation::Home;
        continue;
      }
      // A plain value, or one of the two-part outcomes, whose second half is no imaginary
      // part outside the complex calculation.
      if (status == 0 || (status >= 0x22 && status <= 0x26)) {
        // Outside the complex calculation the second half is zeroed, so only real parts count
        // later. A status outside these cases stores nothing for the row.
        if (!complex) std::fill(value.begin() + BcdBytes, value.end(), uint8_t{0});
        std::copy(value.begin(), value.end(), RowValue(r));
      }
    }
    return Evaluation::Done;
  }

  uint8_t rows_;
  uint8_t kind_;
  uint8_t header_;
  uint8_t first_label_;
};

}  // namespace

uint16_t RunVerifyEntryScreen(uint8_t rows, uint8_t kind) {
  EntryScreen screen(rows, kind);
  return screen.Run();
}

}  // namespace fw

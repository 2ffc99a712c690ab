// The prompt that offers a relation for a line typed without one while verify is on.
#include "firmware/apps/verify/verify_prompt.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "firmware/apps/verify/verify_relations.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Every line this file inspects is taken to be LineBytes bytes long.
constexpr std::size_t LineBytes = 200;
constexpr uint8_t ListItemChosen = 2;
constexpr uint8_t ListHome = 4;
constexpr uint8_t FirstChoiceLine = 3;
constexpr uint8_t LastChoiceLine = 4;
constexpr uint8_t QrInfoVerify = 0x33;
constexpr std::string_view BlankLine = "                ";
constexpr std::string_view ReportNoOperator = "No Operator";

// Walks the tokens until a 0 byte or the end of LineBytes. A narrow-character prefix is stepped
// over as two bytes, and every other token by TokenLine::Next. Any relation token makes the line
// runnable.
bool HoldsRelation(const uint8_t* line) {
  const TokenLine tokens(std::span<const uint8_t>(line, LineBytes));
  for (std::size_t at = 0; at < LineBytes && tokens[at] != 0;) {
    if (HasRelationToken(tokens.TokenAt(at))) return true;
    at = tokens[at] == NarrowCharacterPrefix ? at + 2 : tokens.Next(at);
  }
  return false;
}

// The search stops one byte short, so a line with no 0 in its first 199 bytes gives a length of
// 199.
uint8_t LineLength(const uint8_t* line) {
  const auto* end = std::find(line, line + LineBytes - 1, uint8_t{0});
  return static_cast<uint8_t>(end - line);
}

// There are only two choice lines, so up and down both toggle between them. Page up and page down
// jump to the first and the last, and any other key keeps the selection. The prompt also applies
// this to the key that opened it.
uint8_t MovedSelection(uint8_t selected, uint16_t key) {
  if (key == KeyCodeUp || key == KeyCodeDown) return selected == FirstChoiceLine ? LastChoiceLine : FirstChoiceLine;
  if (key == KeyCodePageUp) return FirstChoiceLine;
  if (key == KeyCodePageDown) return LastChoiceLine;
  return selected;
}

// IsWriteVRAM is cleared only around the break error and put back after it. A HOME answer sets
// ErrorToHOME and NowKeyCode, and the prompt loop then goes on reading keys.
void RunQrScreen() {
  QRinfo = QrInfoVerify;
  const uint8_t answer = ShowQrCode(QrKindErrorScreen, QrOnSecondPage);
  if (answer == QrAnswerTextRefused) {
    ShowMessageScreen(MessageScreenQrRefused);
  } else if (answer == QrAnswerTextFailed) {
    const uint8_t writing = IsWriteVRAM;
    IsWriteVRAM = 0;
    ShowError(BreakError);
    IsWriteVRAM = writing;
  } else if (answer == QrAnswerHome) {
    ErrorToHOME = 1;
    NowKeyCode = KeyCodeHome;
  }
}

// The operator list from the choice line; true when a relation went to the end of the line.
bool ChooseRelation(uint8_t* line) {
  uint16_t code = RelationList;
  const uint8_t answer = SelectFromList(code);
  if (answer == ListItemChosen) {
    NowKeyCode = code;
    // bCursolPos is moved to the line's end before InsertToken takes the chosen code, and the code
    // is also left in NowKeyCode.
    bCursolPos = LineLength(line);
    std::array<uint8_t, LineBytes> scratch{};
    InsertToken(0, code, scratch);
    return true;
  }
  // ListHome sets ErrorToHOME. Any other answer except a chosen item clears NowKeyCode.
  if (answer == ListHome) {
    ErrorToHOME = 1;
  } else {
    NowKeyCode = 0;
  }
  return false;
}

// The prompt's screen until a key leaves it; true when a relation was inserted.
bool RunPrompt(uint8_t* line) {
  const std::string_view no_operator = GetMessage(MessageNoOperator);
  const std::string_view choose = GetMessage(MessageChooseOperator);
  const std::string_view previous = GetMessage(MessageBack);
  uint8_t selected = FirstChoiceLine;
  // The first pass applies the key that opened the prompt to the selection.
  uint16_t last_key = NowKeyCode;
  for (;;) {
    selected = MovedSelection(selected, last_key);
    // Every pass repeats the host report, sets StateInput to the error state and redraws the four
    // lines with the current selection marked.
    emu::SetHostReportText(ReportNoOperator);
    StateInput = ErrorShown;
    ShowFourLineScreen(no_operator, BlankLine, choose, previous, selected);
    const uint16_t key = ReadKey();
    last_key = key;
    if (key == KeyCodeQr) {
      RunQrScreen();
    } else if (key == KeyCodeHome) {
      ErrorToHOME = 1;
      return false;
    } else if (key == KeyCodeAc || key == KeyCodeBack) {
      NowKeyCode = 0;
      return false;
    } else if (IsExecuteKey(key)) {
      // Execute on the first choice line opens the operator list. On the second (back) it leaves
      // as AC does.
      if (selected == FirstChoiceLine) return ChooseRelation(line);
      NowKeyCode = 0;
      return false;
    }
  }
}

}  // namespace

// Font size and IsWriteVRAM are saved before the prompt and restored after it. The cursor goes to
// the line's end whether or not a relation was inserted.
uint8_t RunVerifyPrompt(uint8_t* line) {
  if (IsVerify != 1) return 1;
  if (HoldsRelation(line)) return 1;
  const uint8_t font = bFontSize;
  const uint8_t writing = IsWriteVRAM;
  const bool inserted = RunPrompt(line);
  bCursolPos = LineLength(line);
  bFontSize = font;
  IsWriteVRAM = writing;
  // When nothing was inserted in math input, the input buffer is copied into the execute copy
  // buffer. The copy is cut to LineBytes and one byte is kept for the closing 0, so a 10-byte
  // buffer takes 9 bytes. bCursolPosLast then records the cursor.
  if (!inserted && IsMathInput()) {
    const std::span<uint8_t> copy = ExecuteCopyBuffer();
    if (!copy.empty()) {
      const std::size_t n = std::min<std::size_t>(copy.size() - 1, LineBytes);
      std::copy_n(emu::INPUTBUFTOP.Data(), n, copy.begin());
      copy[n] = 0;
      bCursolPosLast = bCursolPos;
    }
  }
  // Every path that reaches the prompt answers VerifyPromptLeft, whether or not a relation was
  // inserted.
  return VerifyPromptLeft;
}

}  // namespace fw

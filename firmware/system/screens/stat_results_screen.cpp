// The statistics results: the paged list of every summary value and the regression
// screen, computed when drawn, on the second page over the statistics menu.
#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/screens/stat_value_calls.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_texts.h"

namespace fw {
namespace {

// Rows on one page: page p shows slots 6p to 6p+5.
constexpr int kRowsAPage = 6;
// Status a value routine returns when it has no value; it is also the error number shown.
constexpr uint8_t kNoValue = 1;
constexpr uint8_t kQuadraticRegression = 3;
// The large QR version, the value item 0xEC45 writes.
constexpr uint8_t kQrVersionLarge = 11;

// Answers of the screens.
constexpr uint8_t kDone = 0;
// Answers from the screens: 2 sends the caller back to the statistics menu.
constexpr uint8_t kBackToMenu = 2;
// Only ShowResultsQr answers this, and it means "draw the current screen again".
constexpr uint8_t kDrawAgain = 0xFF;

struct ResultList {
  std::span<const StatValueRoutine> routines;
  std::span<const char* const> labels;
  // The list's length as shown by the scroll bar and used to find the last page, independent of
  // the two spans' sizes.
  int slots;
};

ResultList CurrentList() {
  // MODE_sub 1 is the one-variable list of 18 slots (3 pages); every other type uses the 24-slot
  // two-variable list (4 pages).
  if (MODE_sub == 1) return {StatValues.one_variable, StatResultLabels1, 18};
  return {StatValues.two_variable, StatResultLabels2, 24};
}

void StartSecondPage() {
  bFontSize = 10;
  GradationType = 3;
  ClearVram(ClearSecondPage);
  // Leaves IsWriteVRAM at 0, so the drawing that follows goes to the second page. The busy
  // indicator is shown while the values are computed.
  IsWriteVRAM = 0;
  ShowBusyIndicator();
  ClearVram(ClearSecondPage);
}

void ShowSecondPage() {
  // Every successful draw ends here, which puts IsWriteVRAM back to 1.
  VramToLcd(1);
  IsWriteVRAM = 1;
}

// A value's text from the menu field's form, beside its caption.
void DrawValue(int x, int y, const BcdNumber& number) {
  std::array<char, 40> text{};
  FormatMenuItemValue(text, number, 0, 12);
  DrawString(x, y, text.data());
}

// Switches back to the first page before the error is shown. It answers kDone so callers can
// return its result directly.
uint8_t FailWithError(uint8_t error) {
  IsWriteVRAM = 1;
  ShowError(error);
  return kDone;
}

// False when a value could not be given (error 1 has been shown).
bool DrawResultPage(const ResultList& list, int page) {
  StartSecondPage();
  BcdNumber number{};
  // On page 1 of the one-variable list, the first quartile is tried before anything is drawn,
  // unless the cached statistics are marked valid.
  if (MODE_sub == 1 && page == 1 && IsStatBIOSok == 0 && StatValues.quartile1(number) == kNoValue) {
    FailWithError(kNoValue);
    return false;
  }
  for (int k = 0; k < kRowsAPage; ++k) {
    const std::size_t slot = static_cast<std::size_t>(kRowsAPage * page + k);
    // A slot past either span is left blank rather than ending the page.
    if (slot >= list.routines.size() || slot >= list.labels.size()) continue;
    // Rows are 10 pixels apart from y 1, so the sixth row is at y 51.
    const int y = 1 + 10 * k;
    DrawString(36, y, list.labels[slot]);
    DrawString(78, y, "=");
    number.fill(0);
    // One failing row abandons the whole page. RunStatResultsScreen then answers kDone.
    if (list.routines[slot](number) == kNoValue) {
      FailWithError(kNoValue);
      return false;
    }
    DrawValue(84, y, number);
  }
  // For example, one-variable page 2 calls DrawScrollBar(18, 12, 6, 0). That gives a thumb from
  // row (12*630/18+5)/10+1 = 43 with length (6*630/18+5)/10 = 21, on the second page.
  DrawScrollBar(list.slots, kRowsAPage * page, kRowsAPage, 0);
  ShowSecondPage();
  return true;
}

// The QR key on a result screen: the screen's answer, or kDrawAgain.
uint8_t ShowResultsQr(uint8_t kind) {
  NowKeyCode = KeyCodeQr;
  switch (ShowQrCode(kind, QrOnSecondPage)) {
    case 1:
      // A QR answer of 1 goes back to the menu.
      return kBackToMenu;
    case QrAnswerHome:
      // HOME from the QR screen sets ErrorToHOME and the HOME key code for the caller.
      ErrorToHOME = 1;
      NowKeyCode = KeyCodeHome;
      return kDone;
    case QrAnswerTextRefused:
      return ShowMessageScreen(MessageScreenQrRefused) == KeyCodeHome ? kDone : kBackToMenu;
    case QrAnswerTextFailed: {
      const uint8_t page = IsWriteVRAM;
      // The error is drawn with IsWriteVRAM at 0, then the page in use is restored.
      IsWriteVRAM = 0;
      ShowError(kNoValue);
      IsWriteVRAM = page;
      return kBackToMenu;
    }
    default:
      // Every other QR answer redraws the screen it came from.
      return kDrawAgain;
  }
}

// HOME, AC and BACK leave every result screen alike.
bool LeavingKey(uint16_t key, uint8_t& answer) {
  // HOME also sets NowKeyCode so the caller passes HOME on. For any other key the answer is left
  // untouched.
  if (key == KeyCodeHome) {
    NowKeyCode = KeyCodeHome;
    answer = kDone;
    return true;
  }
  if (key == KeyCodeAc || key == KeyCodeBack) {
    answer = kBackToMenu;
    return true;
  }
  return false;
}

// The regression screen once; false when its values failed (the error has been shown).
bool DrawRegression(uint8_t& answer) {
  StartSecondPage();
  const uint8_t type = MODE_sub;
  // The caption is drawn only for a MODE_sub inside the caption table, counting from 1.
  if (type >= 1 && type <= StatTypeCaptionTable.size()) DrawString(36, 1, StatTypeCaptionTable[type - 1]);
  const StatValueRoutine routines[] = {
      StatValues.coef_a, StatValues.coef_b,
      type == kQuadraticRegression ? StatValues.coef_c : StatValues.correlation_r};
  const std::string_view captions[] = {"a=", "b=", type == kQuadraticRegression ? "c=" : "r="};
  std::array<uint8_t, 3> status{};
  for (int i = 0; i < 3; ++i) {
    const int y = 11 + 10 * i;
    DrawString(66, y, captions[i]);
    BcdNumber number{};
    status[i] = routines[i](number);
    // Each value is drawn before its status is checked; a status of kNoValue stops the screen at
    // once.
    DrawValue(78, y, number);
    if (status[i] == kNoValue) {
      answer = FailWithError(kNoValue);
      return false;
    }
  }
  // Other non-zero statuses fail the screen only when all three values have one, and then the
  // first value's status is shown as the error.
  if (status[0] != 0 && status[1] != 0 && status[2] != 0) {
    answer = FailWithError(status[0]);
    return false;
  }
  ShowSecondPage();
  return true;
}

}  // namespace

uint8_t RunStatResultsScreen() {
  BcdNumber count{};
  // A failing count is an error only while the list is empty; otherwise the screen goes on.
  if (StatValues.count_n(count) != 0 && xListLine == 0) return FailWithError(MathError);
  const ResultList list = CurrentList();
  // 18 slots give last page 2 and 24 give 3, so paging stops at the ends.
  const int last_page = list.slots / kRowsAPage - 1;
  int page = 0;
  for (;;) {
    if (!DrawResultPage(list, page)) return kDone;
    // Keys that do nothing here are read again without redrawing the page.
    for (bool waiting = true; waiting;) {
      const uint16_t key = ReadKey();
      uint8_t answer = kDone;
      if (LeavingKey(key, answer)) return answer;
      if (key == KeyCodeUp || key == KeyCodePageUp) {
        page = std::max(page - 1, 0);
        waiting = false;
      } else if (key == KeyCodeDown || key == KeyCodePageDown) {
        page = std::min(page + 1, last_page);
        waiting = false;
      } else if (key == KeyCodeQr) {
        BcdNumber quartile{};
        if (MODE_sub == 1 && SETUP_QRversion == kQrVersionLarge) StatValues.quartile1(quartile);
        answer = ShowResultsQr(MODE_sub == 1 ? QrKindOneVariable : QrKindTwoVariable);
        // kDrawAgain redraws the page in view; every other QR answer leaves the screen.
        if (answer != kDrawAgain) return answer;
        waiting = false;
      }
    }
  }
}

uint8_t RunRegressionScreen(uint16_t) {
  for (;;) {
    uint8_t answer = kDone;
    // A failed draw has already shown its error, and its answer is returned.
    if (!DrawRegression(answer)) return answer;
    for (bool waiting = true; waiting;) {
      const uint16_t key = ReadKey();
      if (LeavingKey(key, answer)) return answer;
      if (key == KeyCodeQr) {
        answer = ShowResultsQr(QrKindRegression);
        if (answer != kDrawAgain) return answer;
        waiting = false;
      }
    }
  }
}

}  // namespace fw

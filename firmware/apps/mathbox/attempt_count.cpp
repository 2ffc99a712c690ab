// The attempt count's entry screen, and the ranges every number typed in the Reri Zaz must
// keep to.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "firmware/apps/mathbox/mathbox_checks.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// StateDispSub rows on this screen: the value line is row 1 and confirm is row 3, and the
// highlight bar sits 16 pixels per row.
constexpr uint8_t ValueRow = 1;
constexpr uint8_t ConfirmRow = 3;
// The largest count accepted: 250 passes, while 251 or 250.5 is refused by IsAttemptCount.
constexpr uint8_t MostAttempts = 250;
// The size of the formatted value text, and also the most bytes TakeEnteredText scans in the input
// buffer.
constexpr unsigned ValueTextBytes = 50;
// Pages whose values must lie within plus or minus 1E10, checked in CheckMathBoxValue.
constexpr uint8_t LineBoundsPage1 = 19;
constexpr uint8_t LineBoundsPage2 = 20;
constexpr uint8_t ViewWindowPage = 22;

// 1E10, -1E10 and 1E-10: leading digit 1, exponent + 100 in BCD (plus 0x500 when negative).
constexpr BcdNumber TenToTen{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x01};
constexpr BcdNumber MinusTenToTen{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x06};
constexpr BcdNumber TenToMinusTen{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 0x00};

std::string AttemptText() {
  std::array<char, ValueTextBytes> text{};
  BcdNumber value;
  std::memcpy(value.data(), dicecoin_attempts.Data(), BcdBytes);
  FormatMenuItemValue(text, value, 0, 6);
  return std::string(text.data());
}

// The bar is 188 x 15 at y = 16 * row + 1, so row 1 is lit from y 17 and row 3 from y 49.
void DrawAttemptScreen(const std::string& value) {
  bFontSize = kFontLarge;
  StateInput = InputResultShown;
  IsWriteVRAM = 1;
  StateMain = 0;
  ClearVram(ClearFirstPage);
  GradationType = 3;
  DrawMessageText(0, 2, GetMessage(MessageAttempts));
  DrawString(0, 18, ":" + value);
  DrawString(0, 34, "1~250");
  DrawGlyph(0, 50, 0xF033);
  DrawMessageText(11, 50, GetMessage(MessageConfirm));
  const uint8_t row = StateDispSub;
  bWriteType = 3;
  FillRect(0, 16 * row + 1, 188, 15, 1);
  bWriteType = 0;
  // Only the value row reports its text to the host.
  if (row == ValueRow) emu::SetHostReportText(value);
  VramToLcd(0);
}

// The line as the value entry left it, when it fits the value text.
void TakeEnteredText(std::string& value) {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  // A line with no terminator in its first 50 bytes is too long, and `value` keeps its earlier
  // text.
  const auto* end = std::find(line, line + ValueTextBytes, 0);
  if (end == line + ValueTextBytes) return;
  value.assign(line, end);
}

// A comparison that finds a special value counts as within the bound.
bool Above(const BcdNumber& value, const BcdNumber& bound) {
  return emu::CallBcdCompare(value.data(), bound.data()) == BcdGreater;
}
bool Below(const BcdNumber& value, const BcdNumber& bound) {
  return emu::CallBcdCompare(value.data(), bound.data()) == BcdLess;
}

bool IsAttemptCount(const BcdNumber& value) {
  // Refuses zero, negatives, any flagged value, and fractions, where a fraction shows up as a
  // floored copy that differs from the original.
  if (emu::CallBcdSignOf(value.data()) != BcdSignPositive) return false;
  if (emu::CallBcdFlags(value.data()) != 0) return false;
  BcdNumber whole = value;
  emu::CallBcdFloor(whole.data());
  if (emu::CallBcdCompare(whole.data(), value.data()) != BcdEqual) return false;
  BcdNumber most{};
  emu::CallBcdFromByte(MostAttempts, most.data());
  return !Above(value, most);
}

}  // namespace

// Returns 1 with status set to RangeError when refused, and otherwise 0 with status untouched.
// Pages not named here accept any value.
uint8_t CheckMathBoxValue(const BcdNumber& value, uint8_t& status) {
  const uint8_t page = now_page;
  bool refused = false;
  if (page == AttemptScreen) {
    refused = !IsAttemptCount(value);
  } else if (page == LineBoundsPage1 || page == LineBoundsPage2 || page == ViewWindowPage) {
    BcdNumber normal = value;
    // Flags are cleared on a copy, so the bounds compare the plain number.
    emu::CallBcdClearFlagNormalize(normal.data());
    // On the view window page row 0 the lower bound is 1E-10, so 0 or -5 is refused there. 1E10
    // itself passes on every page because only values strictly above it are refused.
    const bool graduation = page == ViewWindowPage && StateDispSub == 0;
    refused = Above(normal, TenToTen) || Below(normal, graduation ? TenToMinusTen : MinusTenToTen);
  }
  if (refused) status = RangeError;
  return refused ? 1 : 0;
}

uint16_t EnterAttemptCount() {
  StateDisp = DispForm;
  StateDispSub = ValueRow;
  std::string value = AttemptText();
  BcdNumber saved;
  // The stored count is saved so that Back or Left can undo any change made to it during this
  // visit.
  std::memcpy(saved.data(), dicecoin_attempts.Data(), BcdBytes);
  const auto restore = [&] { std::memcpy(dicecoin_attempts.Data(), saved.data(), BcdBytes); };
  for (;;) {
    DrawAttemptScreen(value);
    const uint8_t row = StateDispSub;
    const uint16_t key =
        GetKey(row == ValueRow ? KeysNoFormatFunctionToolsSettingsPassQr : KeysNoMenusSettingsPassQr);
    NowKeyCode = key;
    if (key == 0) continue;
    bool entry = false;
    // A typed token starts value entry with that key. Right or execute first opens the input
    // screen and sets NowKeyCode to KeyCodeEdit.
    if (row == ValueRow && IsTokenKeyCode(key)) {
      entry = true;
    } else if (row == ValueRow && (key == KeyCodeRight || IsExecuteKey(key))) {
      EnterInputScreen(0);
      NowKeyCode = KeyCodeEdit;
      entry = true;
    } else if (row == ConfirmRow && IsExecuteKey(key)) {
      return StepDone;
    } else if (key == KeyCodeUp || key == KeyCodeDown) {
      StartKeyRepeat();
      // Up and Down toggle between the two rows. The repeat stops once the row lies in the key's
      // direction, for example Down reaching confirm.
      StateDispSub = row == ValueRow ? ConfirmRow : ValueRow;
      if ((key == KeyCodeDown && StateDispSub == ConfirmRow) || (key == KeyCodeUp && StateDispSub == ValueRow))
        StopKeyRepeat();
    } else if (key == KeyCodePageUp) {
      StateDispSub = ValueRow;
    } else if (key == KeyCodePageDown) {
      StateDispSub = ConfirmRow;
    } else if (key == KeyCodeBack || key == KeyCodeLeft) {
      restore();
      return StepBack;
    } else if (key == KeyCodeHome) {
      // Home returns without restoring the saved count.
      return StepHome;
    }
    if (!entry) continue;
    RunValueEntry();
    const uint16_t end = NowKeyCode;
    // Only an entry ended by an equals key takes the typed text and moves to confirm; any other
    // ending just redraws.
    if (IsEqualsKey(end)) {
      TakeEnteredText(value);
      StateDispSub = ConfirmRow;
    } else if (end == KeyCodeHome) {
      return StepHome;
    }
    // Value entry may change StateDisp, so it is set back to DispForm before the next draw.
    StateDisp = DispForm;
  }
}

}  // namespace fw

// The set-up pages of the dice and coins: their rows, values and cursor keys.
#include <array>
#include <cstring>
#include <string>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/messages.h"

namespace fw {
namespace {

constexpr uint16_t ConfirmMessage = 570;
constexpr uint16_t ExecuteMessage = 571;
constexpr uint16_t RowMarker = 0xF017;
constexpr uint16_t ActivePrefix = 0xF033;
constexpr uint16_t InactivePrefix = 0xF032;
constexpr int NoSameResultMessage = 624;
constexpr int FirstSeedMessage = 549;
constexpr uint16_t FlagsOnLastRow = 0xFA11;
constexpr uint16_t FlagsOnOtherRows = 0xF811;
constexpr uint8_t RepeatStarted = 0x88;
constexpr int PrefixWidth = 11;

int RowTop(int row) {
  return 16 * row + 2;
}

bool IsCommandRow(const MathBoxPageRows& page, int row) {
  const uint16_t message = page.messages[row];
  return row == page.rows - 1 && (message == ConfirmMessage || message == ExecuteMessage);
}

void DrawDiceCoinValues() {
  for (int row = 0; row < 3; ++row) {
    DrawString(132, RowTop(row), ":");
    GradationType = 2;
    DrawGlyph(176, RowTop(row), RowMarker);
    GradationType = 3;
  }
  const std::array<uint8_t, 2> count{static_cast<uint8_t>('0' + HeldDiceCoinCount()), 0};
  DrawTokenText(143, RowTop(0), count);
  std::array<char, 50> attempts{};
  BcdNumber value;
  std::memcpy(value.data(), dicecoin_attempts.Data(), BcdBytes);
  FormatMenuItemValue(attempts, value, 0, 6);
  DrawString(143, RowTop(1), attempts.data());
  const uint8_t same = dicecoin_results;
  const int message = same >= 1 && same <= 3 ? FirstSeedMessage + same - 1 : NoSameResultMessage;
  DrawMessageText(143, RowTop(2), GetMessage(message));
}

void MoveUp(const MathBoxPageRows& page) {
  if (!(IsRepeatKey & 0x80)) IsRepeatKey = RepeatStarted;
  const uint8_t row = pageno;
  pageno = row <= page.first ? static_cast<uint8_t>(page.rows - 1) : static_cast<uint8_t>(row - 1);
  if (pageno == page.first) IsRepeatKey = 0;
}

void MoveDown(const MathBoxPageRows& page) {
  if (!(IsRepeatKey & 0x80)) IsRepeatKey = RepeatStarted;
  const uint8_t row = pageno;
  pageno = row + 1 >= page.rows ? page.first : static_cast<uint8_t>(row + 1);
  if (pageno == page.rows - 1) IsRepeatKey = 0;
}

}  // namespace

void DrawMathBoxPage(const MathBoxPageRows& page, uint8_t command_state) {
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  bFontSize = kFontLarge;
  GradationType = 3;
  if (page.page == DicePage || page.page == CoinPage) DrawDiceCoinValues();
  for (int row = 0; row < page.rows; ++row) {
    const uint16_t message = page.messages[row];
    if (IsCommandRow(page, row)) {
      const bool active = command_state == CommandActive;
      GradationType = active ? 3 : 2;
      DrawGlyph(0, RowTop(row), active ? ActivePrefix : InactivePrefix);
      DrawMessageText(PrefixWidth, RowTop(row), GetMessage(message));
      GradationType = 3;
    } else if (message != 0) {
      DrawMessageText(0, RowTop(row), GetMessage(message));
    }
  }
  const int cursor = pageno;
  if (cursor < page.rows) {
    bWriteType = 3;
    GradationType = IsCommandRow(page, cursor) && command_state != CommandActive ? 2 : 3;
    FillRect(0, 16 * cursor + 1, 188, 15, 1);
    bWriteType = 0;
    GradationType = 3;
  }
}

uint16_t RunMathBoxPage(const MathBoxPageRows& page, uint8_t state) {
  if (pageno >= page.rows || pageno < page.first) pageno = page.first;
  for (;;) {
    StateInput = 3;
    StateMain = 0;
    DrawMathBoxPage(page, state);
    VramToLcd(0);
    const bool on_last = pageno == page.rows - 1;
    const uint16_t key = GetKey(on_last ? FlagsOnLastRow : FlagsOnOtherRows);
    NowKeyCode = key;
    switch (key) {
      case KeyCodeUp:
        MoveUp(page);
        break;
      case KeyCodeDown:
        MoveDown(page);
        break;
      case 0xFC48:
        pageno = page.first;
        break;
      case 0xFC49:
        pageno = static_cast<uint8_t>(page.rows - 1);
        break;
      case KeyCodeRight:
        if (!on_last) return StepDone;
        break;
      case KeyCodeExe:
      case KeyCodeShiftedExe:
      case KeyCodeLeave:
        if (!on_last || state == CommandActive) return StepDone;
        break;
      case KeyCodeBack:
        return StepBack;
      case KeyCodeHome:
        return StepHome;
      default:
        break;
    }
  }
}

}  // namespace fw

// The fixed four-line message screens of the menus.
#include "firmware/system/screens/message_screens.h"

#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/text/messages.h"

namespace fw {
namespace {

// Drawn for message number 0, so that row is filled with spaces instead of being looked up.
constexpr std::string_view BlankLine = "                ";

struct MessageScreen {
  int number;
  int lines[4];  // message numbers; 0 a blank line
};

// ShowMessageScreen looks these up by screen number. The four message numbers go to
// ShowFourLineScreen in order.
constexpr MessageScreen MessageScreens[] = {
    {MessageScreenNotWhileVerifying, {512, 513, 0, 573}},
    {MessageScreenQrRefused, {265, 266, 0, 573}},
    {MessageScreenEqual, {61, 0, 0, 509}},
    {MessageScreenNotEqual, {62, 0, 0, 573}},
};

std::string_view LineText(int message) {
  return message == 0 ? BlankLine : GetMessage(message);
}

bool ClosesMessageScreen(uint16_t key) {
  switch (key) {
    case KeyCodeHome:
    case KeyCodeAc:
    case KeyCodeShiftedExe:
    case KeyCodeExe:
    case KeyCodeBack:
    case KeyCodeLeave:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The whole table is scanned, so a repeated number would take its last entry. An unknown number
// returns 0 before anything is drawn or read.
uint16_t ShowMessageScreen(int number) {
  const MessageScreen* screen = nullptr;
  for (const MessageScreen& s : MessageScreens) {
    if (s.number == number) screen = &s;
  }
  if (screen == nullptr) return 0;

  const uint8_t write_page = IsWriteVRAM;
  const uint8_t font = bFontSize;
  ShowFourLineScreen(LineText(screen->lines[0]), LineText(screen->lines[1]), LineText(screen->lines[2]),
                     LineText(screen->lines[3]), 0);
  uint16_t key = 0;
  // Keys that ClosesMessageScreen rejects are read and dropped. Only HOME, AC, EXE, shifted EXE,
  // BACK or the leave key end the screen.
  do {
    key = ReadKey();
  } while (!ClosesMessageScreen(key));
  // HOME is also left in NowKeyCode with ErrorToHOME set. After that, the page and font read
  // before drawing are put back.
  if (key == KeyCodeHome) {
    ErrorToHOME = 1;
    NowKeyCode = KeyCodeHome;
  }
  IsWriteVRAM = write_page;
  bFontSize = font;
  return key;
}

}  // namespace fw

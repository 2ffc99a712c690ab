// The error screen: drawn on the second page so that the caller's screen survives on the
// first, and left only by the keys that go back to the input or HOME.
#include "firmware/system/screens/error_screen.h"

#include <array>
#include <string_view>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/text/firmware_pictures.h"
#include "firmware/system/text/messages.h"

namespace fw {
namespace {
constexpr uint16_t kGraphErrorView = 5;

constexpr int kSymbolX = 85;
constexpr int kSymbolY = 22;
constexpr int kSymbolWidth = 22;
constexpr int kSymbolHeight = 21;

// Titles of errors 1-15 by error number minus 1, as message references.
constexpr std::array<std::string_view, 15> ErrorTitles = {
    "\x02\x7D", "\x02\x7E", "\x02\x7F", "\x02\x80", "\x04\x08", "\x02\xD1", "\x02\x81", "\x02\x82",
    "\x02\x83", "\x02\x84", "\x02\x85", "\x02\x86", "\x02\x87", "\x02\xD0", "\x04\x86",
};
constexpr std::string_view SimplifyErrorTitle = "\x04\x10";
constexpr std::string_view BlankLine = "                ";
constexpr std::string_view ReturnHint = "\x05\x3F";

// Callers pass statuses beyond the errors that have a screen; those show the screen of the
// system error, under whose name they are reported too.
uint8_t ScreenOf(uint8_t error) {
  if ((error >= 1 && error <= ErrorTitles.size()) || error == NestingError) return error;
  return SystemError;
}

void DrawErrorScreen(uint8_t error) {
  const uint8_t screen = ScreenOf(error);
  const std::string_view title = screen == NestingError ? SimplifyErrorTitle : ErrorTitles[screen - 1];
  ShowFourLineScreen(title, BlankLine, BlankLine, ReturnHint, 4);
  if (screen == BreakError) return;
  IsWriteVRAM = 0;
  BlitBitmapShifted(kSymbolX, kSymbolY, kSymbolWidth, kSymbolHeight, ErrorSymbolPlane1.data(),
                    ErrorSymbolPlane2.data());
  IsWriteVRAM = 1;
  VramToLcd(1);
}

bool LeavesToInput(uint16_t key) {
  return key == KeyCodeAc || IsExecuteKey(key) || key == KeyCodeBack;
}

void ShowErrorQr(uint8_t error) {
  const uint8_t state_main = StateMain;
  QRinfo = error;
  switch (ShowQrCode(QrKindErrorScreen, QrOnSecondPage)) {
    case QrAnswerTextRefused:
      ShowMessageScreen(MessageScreenQrRefused);
      break;
    case QrAnswerTextFailed: {
      const uint8_t page = IsWriteVRAM;
      IsWriteVRAM = 0;
      ShowError(BreakError);
      IsWriteVRAM = page;
      break;
    }
    case QrAnswerHome:
      ErrorToHOME = 1;
      NowKeyCode = KeyCodeHome;
      break;
    default:
      break;
  }
  StateMain = state_main;
}

}  // namespace

uint16_t ShowError(uint8_t error) {
  const bool graph = MODE_Main == ModeGraph;
  const uint16_t graph_view = graph_view_id;
  if (graph) graph_view_id = kGraphErrorView;
  DrawErrorScreen(error);
  uint16_t result;
  for (;;) {
    ReportErrorText(error);
    const uint16_t key = ReadKey();
    if (key == KeyCodeQr) {
      // The break has nothing to tell the QR screen: the key only redraws.
      if (error != BreakError) ShowErrorQr(error);
      DrawErrorScreen(error);
      continue;
    }
    if (key == KeyCodeHome) {
      ErrorToHOME = 1;
      NowKeyCode = KeyCodeHome;
      result = KeyCodeHome;
      break;
    }
    if (LeavesToInput(key)) {
      result = KeyCodeLeft;
      break;
    }
  }
  if (graph) graph_view_id = graph_view;
  return result;
}

}  // namespace fw

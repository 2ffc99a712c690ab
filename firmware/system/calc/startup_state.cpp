/*
 * Sets up the system state at start-up and brings stored settings into range. Also runs the
 * contrast screen. InitSystemState resets the display, input, table and mode state, resumes only
 * the mode menu or mode entry screens, and ends by sending page 0 to the LCD. RunContrastScreen
 * draws its screen once into VRAM. Then it loops on keys, writing Contrast after every key. Step
 * starts key repeat for each change and stops it at either end of 9–27.
 */
#include "firmware/system/calc/startup_state.h"

#include <cstring>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/line_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Zero-fills the area over its whole size.
void Clear(const emu::RamArea& area) {
  std::memset(area.Data(), 0, area.Size());
}

// The text ends at `right`: its x is the right edge minus its width.
void DrawRightAlignedAt(int right, int y, std::string_view text) {
  DrawString(right - TextWidth(text), y, text);
}

// Drawing goes to VRAM with IsWriteVRAM at 0. VramToLcd then shows the finished screen, and
// IsWriteVRAM is set back to 1.
void DrawContrastScreen() {
  IsWriteVRAM = 0;
  bFontSize = kFontLarge;
  ClearVram2();
  GradationType = 2;
  DrawString(0, 34, GetMessage(MessageLight));
  GradationType = 3;
  DrawRightAlignedAt(190, 34, GetMessage(MessageDark));
  // Row 50 shows the two keys that change the contrast.
  DrawRightAlignedAt(190, 50, "< >");
  DrawLineInGrey(3, 5, 188, 5, 2);
  DrawLineInGrey(188, 5, 188, 24, 2);
  DrawLineInGrey(188, 24, 3, 24, 2);
  DrawLineInGrey(3, 24, 3, 5, 2);
  // Each bar is 46 wide, so they adjoin: 50 + 46 = 96, 96 + 46 = 142, and 142 + 46 = 188, the
  // frame's right line.
  constexpr int BarX[] = {50, 96, 142};
  for (int level = 1; level <= 3; ++level) {
    GradationType = static_cast<uint8_t>(level);
    FillRect(BarX[level - 1], 6, 46, 18, 1);
  }
  GradationType = 3;
  VramToLcd(1);
  IsWriteVRAM = 1;
}

// One step of the contrast; at either end the key stops repeating.
uint8_t Step(uint8_t contrast, bool up) {
  // At 27 a right step, or at 9 a left step, stops the repeat and keeps the value.
  const bool at_end = up ? contrast >= ContrastHighest : contrast <= ContrastLowest;
  if (at_end) {
    StopKeyRepeat();
    return contrast;
  }
  StartKeyRepeat();
  return static_cast<uint8_t>(up ? contrast + 1 : contrast - 1);
}

}  // namespace

void InitSystemState() {
  // Only bit 7 of KEY_MODIFY survives.
  KEY_MODIFY = KEY_MODIFY & 0x80;
  StateDisp = DispCalculation;
  BatteryState = 0;
  IsWriteVRAM = 1;
  StopKeyRepeat();
  FcdShift = 0;
  NowKeyCode = KeyCodeAc;  // the screen starts as after AC
  YajirushiSymbol = 0;
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
  bWriteType = 0;
  GradationType = 3;
  // The mode menu (1) and the step into a mode (2) are resumed; any other screen is left.
  if (StateMain != 1 && StateMain != 2) StateMain = 0;
  MenuOnMenu = 0;
  TableCursor = 0;
  gRclStrSW = 0;
  ENGminmax = 0;
  IsENGFormat = 0;
  ErrorToHOME = 0;
  Sikisyori1 = 0;
  pExecuteTop = 0;
  // A pending Mode_OnCHK becomes the main mode and is then cleared.
  if (Mode_OnCHK != 0) MODE_Main = Mode_OnCHK;
  Mode_OnCHK = 0;
  Clear(emu::TBL_FX_KEEP);
  Clear(emu::TBL_GX_KEEP);
  if (MODE_Main == ModeFunctionTable) {
    ClearListData();
    // TableCalculating is read here, before it is reset below, so this test has to come first.
    if (IsVerify == 0 && TableCalculating == 1) ClearListData();
  }
  IsVerify = 0;
  IsResultVerify = 0;
  EditorCursorHome();
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  ClearAppData(ModeSpreadsheet - ModeDataFirst);
  ClearVram(ClearFirstPage);
  Clear(emu::INPUTBUFTOP);
  ClearReplayBuffers();
  if (MODE_Main == ModeFunctionTable) TableCalculating = 0;
  VramToLcd(0);
}

// Some settings are always forced to fixed values. An auto-power-off setting above 1 becomes 0. A
// contrast outside 9–27 puts both contrasts back to 18.
void ValidateSettings() {
  IsSetupENGDisp = 0;
  IsSetupFRACabc = 0;
  IsSetupDOT = 1;
  SETUP_Language = 0;
  if (SETupAPO > 1) SETupAPO = 0;
  if (Contrast < ContrastLowest || Contrast > ContrastHighest) {
    Contrast = ContrastDefault;
    Contrast_for_QR = ContrastDefault;
  }
}

// Any key other than right, left, HOME, AC and BACK leaves the contrast as it is and the loop goes
// on. Contrast is written after every key, so it holds the last step when the screen is left.
uint16_t RunContrastScreen() {
  DrawContrastScreen();
  uint8_t contrast = Contrast;
  for (;;) {
    const uint16_t key = ReadKey();
    if (key == KeyCodeRight) contrast = Step(contrast, true);
    if (key == KeyCodeLeft) contrast = Step(contrast, false);
    Contrast = contrast;
    if (key == KeyCodeHome || key == KeyCodeAc || key == KeyCodeBack) return key;
  }
}

}  // namespace fw

/*
 * Rebuilds the indicator row. DrawStatusIndicators clears row 0 of the first page in both planes.
 * LightFromVariables then lights one byte per active state from the mode and setup variables.
 * Finally the row is copied to both LCD planes, and the battery indicator is applied to the LCD
 * after the copy.
 */
#include "firmware/system/display/status_indicators.h"

#include <cstring>

#include "firmware/apps/graph/graph_indicators.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/lcd_planes.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"

namespace fw {
namespace {

bool ShowsComplexResults() {
  if (MODE_Main == ModeComplex) return true;
  // Equation sub-modes 4 to 6 show complex results only when the setup asks for them; the complex
  // mode always shows them.
  return MODE_Main == ModeEquation && MODE_sub >= 4 && MODE_sub <= 6 && IsSetupEqnComplexResult == 1;
}

void LightFromVariables() {
  if (KEY_MODIFY & 0x08) LightIndicator(IndicatorShift);
  if (IsSetup2D != 0 && IsUndoMode()) LightIndicator(IndicatorNaturalDisplay);
  // No angle, display format or engineering indicator shows in the base-n mode.
  if (MODE_Main != ModeBaseN) {
    // SETUP_ANGLE 4, 5 and 6 map onto the degrees, radians and gradians indicators, in that order.
    if (SETUP_ANGLE >= 4 && SETUP_ANGLE <= 6) LightIndicator(IndicatorDegrees + SETUP_ANGLE - 4);
    if (SETUP_DISP == 8) LightIndicator(IndicatorDisplayFormat8);
    if (SETUP_DISP == 9) LightIndicator(IndicatorDisplayFormat9);
    if (IsSetupENGDisp == 1) LightIndicator(IndicatorEngineering);
  }
  if (ShowsComplexResults())
    LightIndicator(IsSetupComplexDisp == 1 ? IndicatorComplexForm1 : IndicatorComplexFormOther);
  if (IsSetupSimpMAN != 0 && MODE_Main == ModeCalculation) LightIndicator(IndicatorManualSimplify);
  if (IsVerify == 1) LightIndicator(IndicatorVerify);
  // On the graph screen, the graph's own arrows replace the scroll arrows of YajirushiSymbol.
  if (MODE_Main == ModeGraph && graph_view_id == GraphScreenView) {
    if (graph_show_fx != 0) LightIndicator(IndicatorGraphFx);
    if (graph_show_gx != 0) LightIndicator(IndicatorGraphGx);
    DrawGraphArrowIndicators();
  } else {
    // The scroll arrows by YajirushiSymbol: the value 4 left, bit 1 down, bit 0 up, the
    // value 8 right.
    const uint8_t arrows = YajirushiSymbol;
    // Left and right need the whole value, so a value with other bits set lights neither of them.
    // Up and down are single bits and can light together; for example, 3 lights both.
    if (arrows == 4) LightIndicator(IndicatorArrowLeft);
    if (arrows & 0x02) LightIndicator(IndicatorArrowDown);
    if (arrows & 0x01) LightIndicator(IndicatorArrowUp);
    if (arrows == 8) LightIndicator(IndicatorArrowRight);
  }
  if (StateInput & InputStatementsBit) LightIndicator(IndicatorKeyFunctionsLimited);
  if (BatteryIndicatorLit()) LightIndicator(IndicatorBattery);
}

}  // namespace

void LightIndicator(int k) {
  // An index outside one page row is ignored.
  if (k < 0 || k >= kPageRowBytes) return;
  const PagePlanes page = FirstPage();
  // The whole byte is set to 1, since bit 0 is the lit flag.
  page.plane1[k] = 1;
  page.plane2[k] = 1;
}

void DrawStatusIndicators() {
  const PagePlanes page = FirstPage();
  // Both planes of row 0 start dark, so only the indicators lit below show.
  std::memset(page.plane1, 0, kPageRowBytes);
  std::memset(page.plane2, 0, kPageRowBytes);
  LightFromVariables();
  // The plane-1 row goes to both LCD planes.
  CopyIndicatorRowToLcd(page.plane1);
  ApplyBatteryIndicatorToLcd();
}

}  // namespace fw

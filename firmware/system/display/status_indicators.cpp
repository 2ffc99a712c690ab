#include "firmware/system/display/status_indicators.h"

#include <cstring>

#include "firmware/apps/graph/graph_indicators.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/lcd_planes.h"
#include "firmware/system/modes.h"

namespace fw {
namespace {

enum Indicator : int {
  Shift = 1,
  NaturalDisplay = 3,
  Degrees = 4,         // 5 radians, 6 gradians
  DisplayFormat8 = 7,  // SETUP_DISP 8
  DisplayFormat9 = 8,  // SETUP_DISP 9
  GraphFx = 9,
  Engineering = 10,
  ComplexForm1 = 11,  // IsSetupComplexDisp 1
  ComplexFormOther = 12,
  ManualSimplify = 13,
  Verify = 14,
  GraphGx = 15,
  // The scroll arrows, by the YajirushiSymbol bits that light them.
  ArrowValue4 = 16,
  ArrowBit1 = 17,
  ArrowBit0 = 18,
  ArrowValue8 = 19,
  KeyFunctionsLimited = 21,
  Battery = 22,
};

bool ShowsComplexResults() {
  if (MODE_Main == ModeComplex) return true;
  return MODE_Main == ModeEquation && MODE_sub >= 4 && MODE_sub <= 6 && IsSetupEqnComplexResult == 1;
}

void LightFromVariables() {
  if (KEY_MODIFY & 0x08) LightIndicator(Shift);
  if (IsSetup2D != 0 && (MODE_Main > 0x3F || gRclStrSW != 0 || TableCursor != 0))
    LightIndicator(NaturalDisplay);
  if (MODE_Main != ModeBaseN) {
    if (SETUP_ANGLE >= 4 && SETUP_ANGLE <= 6) LightIndicator(Degrees + SETUP_ANGLE - 4);
    if (SETUP_DISP == 8) LightIndicator(DisplayFormat8);
    if (SETUP_DISP == 9) LightIndicator(DisplayFormat9);
    if (IsSetupENGDisp == 1) LightIndicator(Engineering);
  }
  if (ShowsComplexResults()) LightIndicator(IsSetupComplexDisp == 1 ? ComplexForm1 : ComplexFormOther);
  if (IsSetupSimpMAN != 0 && MODE_Main == ModeCalculation) LightIndicator(ManualSimplify);
  if (IsVerify == 1) LightIndicator(Verify);
  if (MODE_Main == ModeGraph && graph_view_id == GraphScreenView) {
    if (graph_show_fx != 0) LightIndicator(GraphFx);
    if (graph_show_gx != 0) LightIndicator(GraphGx);
    DrawGraphArrowIndicators();
  } else {
    const uint8_t arrows = YajirushiSymbol;
    if (arrows == 4) LightIndicator(ArrowValue4);
    if (arrows & 0x02) LightIndicator(ArrowBit1);
    if (arrows & 0x01) LightIndicator(ArrowBit0);
    if (arrows == 8) LightIndicator(ArrowValue8);
  }
  if (StateInput & 0x40) LightIndicator(KeyFunctionsLimited);
  if (BatteryIndicatorLit()) LightIndicator(Battery);
}

}  // namespace

void LightIndicator(int k) {
  if (k < 0 || k >= kPageRowBytes) return;
  const PagePlanes page = FirstPage();
  page.plane1[k] = 1;
  page.plane2[k] = 1;
}

void DrawStatusIndicators() {
  const PagePlanes page = FirstPage();
  std::memset(page.plane1, 0, kPageRowBytes);
  std::memset(page.plane2, 0, kPageRowBytes);
  LightFromVariables();
  CopyIndicatorRowToLcd(page.plane1);
  ApplyBatteryIndicatorToLcd();
}

}  // namespace fw

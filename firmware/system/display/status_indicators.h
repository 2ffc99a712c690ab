// The status indicator row: byte k of row 0 is indicator k, lit when bit 0 is set in both
// planes.
#pragma once

namespace fw {

// The indicators by their pictures above the display; 0, 2, 20 and 23 have none.
enum Indicator : int {
  IndicatorShift = 1,
  IndicatorNaturalDisplay = 3,
  IndicatorDegrees = 4,
  IndicatorRadians = 5,
  IndicatorGradians = 6,
  IndicatorDisplayFormat8 = 7,  // SETUP_DISP 8
  IndicatorDisplayFormat9 = 8,  // SETUP_DISP 9
  IndicatorGraphFx = 9,
  IndicatorEngineering = 10,
  IndicatorComplexForm1 = 11,  // IsSetupComplexDisp 1
  IndicatorComplexFormOther = 12,
  IndicatorManualSimplify = 13,
  IndicatorVerify = 14,
  IndicatorGraphGx = 15,
  IndicatorArrowLeft = 16,
  IndicatorArrowDown = 17,
  IndicatorArrowUp = 18,
  IndicatorArrowRight = 19,
  IndicatorKeyFunctionsLimited = 21,
  IndicatorBattery = 22,
};

// Lights indicator k (0-23) in row 0 of the first page.
void LightIndicator(int k);

// Rebuilds row 0 of the first page from the system variables and copies it to the LCD.
void DrawStatusIndicators();

}  // namespace fw

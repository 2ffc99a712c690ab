// The Reri Zaz's circle: angles typed on the angle page shown on a unit circle or a
// semicircle with their sine, cosine and tangent, and the clock face.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// circle_type values; any other value is drawn as the unit circle.
inline constexpr uint16_t UnitCircle = 0;
inline constexpr uint16_t SemiCircle = 1;
inline constexpr uint16_t ClockFace = 2;

// An arm's place on the figure: top-left corner and size.
struct ArmPlace {
  int x, y, w, h;
  bool replaces;  // drawn with bWriteType 0, over the axis beneath it
};
// The sector (0-24) of an angle in whole degrees 0-360.
int AngleSector(uint32_t degrees);
ArmPlace ArmPlaceOf(int sector, bool shown);
// The arm picture of a sector, rows of (w + 7) / 8 bytes, leftmost pixel in the top bit.
const uint8_t* ArmPicture(int sector, bool shown);

// The unit-circle figure, 69 x 63 (its top 38 rows the semicircle), one plane.
const uint8_t* CircleFigure();

// Screen 24: StepDone, StepBack or StepHome; another type than before clears both angles.
uint16_t ChooseCircleType();
// Evaluates an angle's 50-byte token text: 0 with `value` set, else the answer of the error
// screen shown.
uint16_t EvaluateAngleText(const uint8_t* text, BcdNumber& value);
// 1 when the angle lies outside the figure's range, else 0.
uint8_t CheckCircleAngle(const BcdNumber& value);
uint8_t AngleToDegrees(BcdNumber& value);
// The whole degrees 0-359 of an angle in the current unit: 0, or the failing status.
uint8_t WholeDegreesOf(const BcdNumber& angle, uint32_t& degrees);
// kind 3 the shown angle's arm (black), kind 2 the other's (grey 2).
uint8_t DrawAngleArm(const BcdNumber& angle, uint8_t kind);
// Screens 27 and 28: StepBack, StepHome, or 0xFFFF for an angle out of range.
uint16_t RunCircleView();
// The clock (screen 29): StepBack or StepHome; it opens at 12:00.
uint16_t RunClockView();
// The hour hand of Hn 0-11 (12 o'clock is 0) in black; nothing above 11.
void DrawHourHand(uint8_t hn);

}  // namespace fw

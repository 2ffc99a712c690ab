// The circle's angles: evaluated from their texts, held to the figure's range and brought
// to whole degrees for the arm and the label.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_int32_conversions.h"
#include "firmware/number/bcd_reduce_degrees.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/error_screen.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// SETUP_ANGLE values for radians and grads; any other value is treated as degrees.
constexpr uint8_t Radians = 5;
constexpr uint8_t Grads = 6;
constexpr std::size_t AngleTextBytes = 50;
constexpr BcdNumber Pi = BcdLiteral("3.1415926535897932384626");
constexpr BcdNumber HalfTurnDegrees = BcdLiteral("180");
constexpr BcdNumber HalfTurnGrads = BcdLiteral("200");
// On the unit circle and clock face, angles must lie strictly between these two limits.
constexpr BcdNumber UnitCircleLimit = BcdLiteral("10000");
constexpr BcdNumber NegativeUnitCircleLimit = BcdLiteral("-10000");
constexpr BcdNumber Nine = BcdLiteral("9");
constexpr BcdNumber Ten = BcdLiteral("10");

// True when the comparison result shares any bit with `accepted`; a result that is not comparable
// is never accepted.
bool Is(uint8_t relation, uint8_t accepted) {
  return relation != BcdNotComparable && (relation & accepted) != 0;
}

}  // namespace

uint16_t EvaluateAngleText(const uint8_t* text, BcdNumber& value) {
  // The text is read from a copy that ends within its 50 bytes.
  std::array<uint8_t, emu::CalcTextBytes> copy{};
  // The search stops at byte 49, so a text with no terminator is cut to 49 bytes and the rest of
  // the copy stays zero.
  const uint8_t* end = std::find(text, text + AngleTextBytes - 1, 0);
  std::copy(text, end, copy.begin());
  std::span<uint8_t> position(copy);
  std::array<uint8_t, emu::CalcResultBytes> result{};
  const uint8_t status = emu::CallCalcWithText(CalcEntry, position, result.data());
  if (status != 0) {
    const uint16_t key = ShowError(status);
    // A zero answer from the error screen becomes 1, so that a failure can never read as success.
    return key == 0 ? 1 : key;
  }
  std::memcpy(value.data(), result.data(), BcdBytes);
  return 0;
}

uint8_t CheckCircleAngle(const BcdNumber& value) {
  BcdNumber angle = value;
  emu::CallBcdClearFlagNormalize(angle.data());
  // On the semicircle an angle must lie from 0 through a half turn inclusive in the current unit,
  // so 180 degrees passes and 180.1 fails. Other figures need a value strictly between -10000 and
  // 10000.
  if (circle_type == SemiCircle) {
    const uint8_t unit = SETUP_ANGLE;
    const BcdNumber& upper = unit == Radians ? Pi : unit == Grads ? HalfTurnGrads : HalfTurnDegrees;
    const bool inside = Is(emu::CallBcdCompare(angle.data(), BcdNumber{}.data()), BcdEqual | BcdGreater) &&
                        Is(emu::CallBcdCompare(angle.data(), upper.data()), BcdEqual | BcdLess);
    return inside ? 0 : 1;
  }
  const bool inside = Is(emu::CallBcdCompare(angle.data(), NegativeUnitCircleLimit.data()), BcdGreater) &&
                      Is(emu::CallBcdCompare(angle.data(), UnitCircleLimit.data()), BcdLess);
  return inside ? 0 : 1;
}

uint8_t AngleToDegrees(BcdNumber& value) {
  const uint8_t unit = SETUP_ANGLE;
  if (unit == Radians) {
    // Radians are multiplied by 180 and divided by pi, and grads by 9 and then 10, so 200 grads
    // becomes 180. Only the division's status is returned.
    emu::CallBcdMul(value.data(), HalfTurnDegrees.data());
    return emu::CallBcdDiv(value.data(), Pi.data());
  }
  if (unit == Grads) {
    emu::CallBcdMul(value.data(), Nine.data());
    return emu::CallBcdDiv(value.data(), Ten.data());
  }
  return 0;
}

uint8_t WholeDegreesOf(const BcdNumber& angle, uint32_t& degrees) {
  BcdNumber copy = angle;
  emu::CallBcdClearFlagNormalize(copy.data());
  if (const uint8_t status = AngleToDegrees(copy); status != 0) return status;
  // The value is reduced to one turn before its integer part is taken, which keeps the result
  // within 0-359.
  if (const uint8_t status = BcdReduceDegrees(copy.data()); status != 0) return status;
  emu::CallBcdIntPart(copy.data());
  degrees = BcdToInt32(copy.data());
  return 0;
}

}  // namespace fw

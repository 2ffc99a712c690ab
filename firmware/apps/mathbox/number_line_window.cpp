// The number line's window: the automatic view around the lines' bounds, pans and zooms held
// to the limits, and the column of a value.
#include <cstring>
#include <string>

#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// ComputeViewBounds refuses any centre or graduation outside these limits.
constexpr BcdNumber LowestCenter = BcdLiteral("-1e10");
constexpr BcdNumber HighestCenter = BcdLiteral("1e10");
constexpr BcdNumber FinestScale = BcdLiteral("1e-10");
constexpr BcdNumber CoarsestScale = BcdLiteral("1e10");
// Half of the 16 graduations; the window reaches 8 graduations either side of the centre.
constexpr BcdNumber HalfTicks = BcdLiteral("8");
constexpr BcdNumber Graduations = BcdLiteral("14");
constexpr BcdNumber Two = BcdLiteral("2");
constexpr BcdNumber Five = BcdLiteral("5");
constexpr BcdNumber Ten = BcdLiteral("10");
constexpr BcdNumber Shrink = BcdLiteral("0.7");
constexpr BcdNumber Stretch = BcdLiteral("1.3");
constexpr BcdNumber Quarter = BcdLiteral("0.25");
constexpr BcdNumber ThreeQuarters = BcdLiteral("0.75");

// The compare result is tested against a mask of BcdEqual, BcdGreater and BcdLess; a
// not-comparable result never matches.
bool RelationIs(const BcdNumber& a, const BcdNumber& b, uint8_t accepted) {
  const uint8_t relation = emu::CallBcdCompare(a.data(), b.data());
  return relation != BcdNotComparable && (relation & accepted) != 0;
}

// A nonzero kind is passed on as the error code by every caller here.
uint8_t KindOf(const BcdNumber& number) {
  return emu::CallBcdKind(number.data());
}

BcdNumber Bound(const emu::RamArea& line, uint16_t offset) {
  BcdNumber value;
  std::memcpy(value.data(), line.Data() + offset, BcdBytes);
  return value;
}

// The decimal exponent of a plain number; 0 for zero.
int DecimalExponent(const BcdNumber& number) {
  // The exponent word is reduced modulo BcdNegativeWord and read as three BCD digits, less 100.
  // For example, a word of 0x102 gives 100 + 0 + 2 − 100 = 2.
  if (number == BcdNumber{}) return 0;
  const uint16_t word = static_cast<uint16_t>(number[BcdExponentLow] | number[BcdExponentHigh] << 8) % BcdNegativeWord;
  return (word >> 8) * 100 + ((word >> 4) & 0xF) * 10 + (word & 0xF) - 100;
}

}  // namespace

uint16_t NumberLineTypeOf(const emu::RamArea& line) {
  return static_cast<uint16_t>(line[LineTypeOffset] | line[LineTypeOffset + 1] << 8);
}

// A reference in pLines picks one of the three records, but only while that record is defined; an
// unknown or zero reference, an undefined record or an index outside 0 to 2 gives nullptr.
const emu::RamArea* ViewLine(int index) {
  if (index < 0 || index > 2) return nullptr;
  const uint32_t reference = line_result_data.pLines[index];
  for (const emu::RamArea* line : {&line_a, &line_b, &line_c})
    if (reference == line->Address()) return NumberLineTypeOf(*line) <= LastNumberLineType ? line : nullptr;
  return nullptr;
}

// Checks the centre and graduation against their limits, then sets min and max to the centre minus
// and plus eight graduations. For example, a centre of 5 and a graduation of 2 gives min −11 and
// max 21.
uint8_t ComputeViewBounds(NumberLineWindow& w) {
  if (!RelationIs(w.center, LowestCenter, BcdEqual | BcdGreater) ||
      !RelationIs(w.center, HighestCenter, BcdEqual | BcdLess) ||
      !RelationIs(w.scale, FinestScale, BcdEqual | BcdGreater) ||
      !RelationIs(w.scale, CoarsestScale, BcdEqual | BcdLess))
    return RangeError;
  BcdNumber half = w.scale;
  emu::CallBcdMul(half.data(), HalfTicks.data());
  w.min = w.center;
  emu::CallBcdSubAlt(w.min.data(), half.data());
  w.max = w.center;
  emu::CallBcdAddAlt(w.max.data(), half.data());
  if (const uint8_t kind = KindOf(w.min); kind != 0) return kind;
  return KindOf(w.max);
}

// Collects the smallest and largest bound of the lines ViewLine accepts; the first bound found
// sets both, and the second bound only counts for two-bound types.
uint8_t FindLineExtremes(BcdNumber& min, BcdNumber& max) {
  bool seeded = false;
  const auto take = [&](const BcdNumber& value) {
    if (!seeded) {
      min = value;
      max = value;
      seeded = true;
      return;
    }
    if (emu::CallBcdCompare(value.data(), min.data()) == BcdLess) min = value;
    if (emu::CallBcdCompare(value.data(), max.data()) == BcdGreater) max = value;
  };
  for (int index = 2; index >= 0; --index) {
    const emu::RamArea* line = ViewLine(index);
    if (line == nullptr) continue;
    take(Bound(*line, LineObcdAOffset));
    if (NumberLineTypeOf(*line) >= FirstTwoBoundLineType) take(Bound(*line, LineObcdBOffset));
  }
  // No defined line gives NumberLineNoLine.
  if (!seeded) return NumberLineNoLine;
  if (const uint8_t kind = KindOf(min); kind != 0) return kind;
  return KindOf(max);
}

// Builds the automatic view: the graduation comes from the span between the extreme bounds, and
// the centre from their midpoint as a multiple of the graduation.
uint8_t ComputeAutoView(NumberLineWindow& w) {
  if (const uint8_t found = FindLineExtremes(w.min, w.max); found != 0) return found;
  const uint8_t relation = emu::CallBcdCompare(w.min.data(), w.max.data());
  if (relation >= BcdNotComparable) return RangeError;
  if (relation == BcdEqual) {
    // One value: a window around it, scaled with it.
    emu::CallBcdMul(w.min.data(), Shrink.data());
    // A value of 10 gives a window from 7 to 13. For a negative value min ends up above max, which
    // the Abs below covers.
    emu::CallBcdMul(w.max.data(), Stretch.data());
    if (const uint8_t kind = KindOf(w.min); kind != 0) return kind;
    if (const uint8_t kind = KindOf(w.max); kind != 0) return kind;
  }
  // The span of each graduation: bounds of −3 and 25 give |28| / 14 = 2.
  BcdNumber span = w.max;
  emu::CallBcdSubAlt(span.data(), w.min.data());
  emu::CallBcdAbs(span.data());
  emu::CallBcdDiv(span.data(), Graduations.data());
  // The smallest of 1, 2, 5 and 10 times a power of ten that fits the span in 14 graduations.
  const std::optional<BcdNumber> exponent = ParseBcdDecimal(std::to_string(DecimalExponent(span)));
  if (!exponent) return RangeError;
  BcdNumber power = Ten;
  emu::CallBcdPairOpF(power.data(), exponent->data());
  w.scale = power;
  // When power p is below the span, 2p and then 5p are tried and the first one not below the span
  // is kept; if neither fits, 10p is used. For a p of 1 and a span of 3, 2 is too small and 5 is
  // chosen. A p already at or above the span is kept as it is.
  if (emu::CallBcdCompare(power.data(), span.data()) == BcdLess) {
    bool found = false;
    for (const BcdNumber* factor : {&Two, &Five}) {
      BcdNumber step = power;
      emu::CallBcdMul(step.data(), factor->data());
      const uint8_t against = emu::CallBcdCompare(step.data(), span.data());
      if (against >= BcdNotComparable) return RangeError;
      if (against != BcdLess) {
        w.scale = step;
        found = true;
        break;
      }
    }
    if (!found) {
      w.scale = power;
      emu::CallBcdMul(w.scale.data(), Ten.data());
    }
  }
  if (const uint8_t kind = KindOf(w.scale); kind != 0) return kind;
  // The midpoint is divided by the graduation, passed through CallBcdIntegerOpA and multiplied
  // back, so the centre is the graduation times the result of that operation.
  w.center = w.max;
  emu::CallBcdAddAlt(w.center.data(), w.min.data());
  emu::CallBcdDiv(w.center.data(), Two.data());
  emu::CallBcdDiv(w.center.data(), w.scale.data());
  emu::CallBcdIntegerOpA(w.center.data());
  emu::CallBcdMul(w.center.data(), w.scale.data());
  return ComputeViewBounds(w);
}

// Zooming in halves the graduation and doubles zoom, and zooming out does the opposite. With zoom
// starting at 1, two zooms in from a graduation of 2 give a graduation of 0.5 and a zoom of 4; the
// limits are checked later in ComputeViewBounds.
uint8_t ZoomNumberLine(NumberLineWindow& w, int direction) {
  if (direction > 0) {
    emu::CallBcdDiv(w.scale.data(), Two.data());
    emu::CallBcdMul(w.zoom.data(), Two.data());
  } else {
    emu::CallBcdMul(w.scale.data(), Two.data());
    emu::CallBcdDiv(w.zoom.data(), Two.data());
  }
  if (const uint8_t kind = KindOf(w.scale); kind != 0) return kind;
  return KindOf(w.zoom);
}

// Gives the column for a value: 0 below min, 191 above max, and otherwise the nearest tick or
// half-tick. Values that cannot be compared give NumberLineNoLine.
uint8_t MapValueToPixel(int& column, const BcdNumber& value, const NumberLineWindow& w) {
  column = 0;
  const uint8_t left = emu::CallBcdCompare(value.data(), w.min.data());
  if (left == BcdNotComparable) return NumberLineNoLine;
  if (left == BcdLess) return 0;
  const uint8_t right = emu::CallBcdCompare(value.data(), w.max.data());
  if (right == BcdNotComparable) return NumberLineNoLine;
  if (right == BcdGreater) {
    column = 191;
    return 0;
  }
  BcdNumber whole = value;
  emu::CallBcdSubAlt(whole.data(), w.min.data());
  emu::CallBcdDiv(whole.data(), w.scale.data());
  BcdNumber fraction = whole;
  emu::CallBcdIntPart(whole.data());
  emu::CallBcdFracPart(fraction.data());
  if (const uint8_t kind = KindOf(whole); kind != 0) return kind;
  if (const uint8_t kind = KindOf(fraction); kind != 0) return kind;
  // Inside the window the graduations counted are 0-16, so a byte holds them.
  const int k = emu::CallBcdToByte(whole.data());
  const uint8_t first = emu::CallBcdCompare(fraction.data(), Quarter.data());
  if (first == BcdNotComparable) return NumberLineNoLine;
  // A fraction up to 0.25 uses tick k, up to 0.75 the half-tick at 18 + 10k, and above that tick k
  // + 1. With min −7 and a graduation of 1, the value 2.6 gives 9.6, so k is 9 and the column is
  // 18 + 90 = 108, between the ticks at 103 and 113.
  if (first != BcdGreater) {
    column = 13 + 10 * k;
    return 0;
  }
  const uint8_t second = emu::CallBcdCompare(fraction.data(), ThreeQuarters.data());
  if (second == BcdNotComparable) return NumberLineNoLine;
  column = (second == BcdGreater ? 23 : 18) + 10 * k;
  return 0;
}

}  // namespace fw

/*
 * Checks and derives the graph's view window. CheckViewValue screens one number, ComputeDotSize
 * turns a range into the size of one dot (190 columns across x, 62 rows across y), and
 * CheckRangeWidth refuses a range too narrow for the size of its bounds. PrepareViewWindow chains
 * these over the stored window and stores the centres and dot sizes. Each check writes
 * graph_last_err as its base code plus its status, so after a failure it shows which check ran
 * last. CheckGraphEntry picks among these checks by graph_view_id and graph_selected_item_index,
 * and SetViewWindowPreset writes preset bounds and their dot sizes into caller buffers.
 */
#include "firmware/apps/graph/view_window.h"

#include <cstring>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/screens/menu_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

using graph::Difference;
using graph::Load;
using graph::Product;
using graph::Quotient;
using graph::Relation;
using graph::Store;
using graph::Sum;

// Both limits are exclusive: 1E98 itself is refused.
constexpr BcdNumber Limit = BcdLiteral("1e98");
constexpr BcdNumber NegativeLimit = BcdLiteral("-1e98");
constexpr BcdNumber Zero{};

// The editor's cursor rows.
constexpr uint16_t RowXmin = 1;
constexpr uint16_t RowXmax = 2;
constexpr uint16_t RowXdot = 4;

// The engine's exponent is narrowed to 16 bits; CheckRangeWidth compares it with NotPlainExponent
// before doing any arithmetic on it.
int16_t DecimalExponent(const BcdNumber& number) {
  return static_cast<int16_t>(emu::CallBcdExponentOf(number.data()));
}

// The engine's answer for a value that is not a plain number.
constexpr int16_t NotPlainExponent = 0x5000;

// Copies exactly BcdBytes bytes between a caller buffer and a number, with no conversion.
void PutNumber(uint8_t* target, const BcdNumber& number) {
  std::memcpy(target, number.data(), BcdBytes);
}

BcdNumber Read(const uint8_t* source) {
  BcdNumber number{};
  std::memcpy(number.data(), source, BcdBytes);
  return number;
}

// 3 pi to the engine's 23 digits, from pi to 23 digits.
BcdNumber ThreePi() {
  return Product(BcdLiteral("3.1415926535897932384626"), graph::FromInt(3));
}

}  // namespace

uint8_t CheckViewValue(const BcdNumber& value) {
  uint8_t status = 0;
  if (graph::IsSpecial(value)) {
    // A special value of kind 0 would read as success.
    status = graph::SpecialKind(value) != 0 ? graph::SpecialKind(value) : RangeError;
  } else if (Relation(NegativeLimit, value) != BcdLess || Relation(value, Limit) != BcdLess) {
    status = RangeError;
  }
  // For example, a value of 2E98 gets RangeError (4) and stores 0x100 + 4 = 0x104.
  graph_last_err = static_cast<uint16_t>(LastCheckValue + status);
  return status;
}

uint8_t ComputeDotSize(uint8_t axis, const BcdNumber& min, const BcdNumber& max, bool strict,
                       BcdNumber* out) {
  if (const uint8_t status = CheckViewValue(min); status != 0) return status;
  if (const uint8_t status = CheckViewValue(max); status != 0) return status;
  // Example: the initial preset, -9.5 to 9.5, gives 19 / 190 = 0.1, and y from -3.1 to 3.1 gives
  // 6.2 / 62 = 0.1. The quotient is checked again because the difference of two valid bounds can
  // itself reach 1E98.
  const BcdNumber size = Quotient(Difference(max, min), graph::FromInt(axis == AxisX ? 190 : 62));
  uint8_t status = CheckViewValue(size);
  if (status != 0) return status;
  // Without strict, a zero or negative size (max at or below min) passes, so bounds typed with min
  // above max are accepted while being entered.
  if (strict) {
    status = Relation(size, Zero) == BcdGreater ? 0 : RangeError;
    graph_last_err = static_cast<uint16_t>(LastCheckDotSize + status);
  }
  // On failure `out` keeps its old value.
  if (status == 0 && out != nullptr) *out = size;
  return status;
}

// Example: min 1E12 and max 1E12 + 1 differ by 1, so the width's exponent is 0 and both bounds sit
// 12 orders above it, which is refused. If either bound lies within 12 orders of the width, the
// range passes.
uint8_t CheckRangeWidth(const BcdNumber& min, const BcdNumber& max) {
  const int16_t width = DecimalExponent(Difference(max, min));
  const int16_t low = DecimalExponent(min);
  const int16_t high = DecimalExponent(max);
  uint8_t status = 0;
  // A difference that is not a plain number, such as one that overflowed, yields NotPlainExponent
  // and is refused before any subtraction.
  if (width == NotPlainExponent || low == NotPlainExponent || high == NotPlainExponent) {
    status = RangeError;
  } else if (high - width >= 12 && low - width >= 12) {
    status = RangeError;
  }
  graph_last_err = static_cast<uint16_t>(LastCheckRangeWidth + status);
  return status;
}

// The centres are stored first, so they follow the stored bounds even when a check below fails.
// The checks run in the order y width, x width, x dot, y dot and stop at the first failure; a y
// dot failure leaves the new x dot already stored.
uint8_t PrepareViewWindow() {
  const BcdNumber xmin = Load(graph_xmin), xmax = Load(graph_xmax);
  const BcdNumber ymin = Load(graph_ymin), ymax = Load(graph_ymax);
  const BcdNumber two = graph::FromInt(2);
  Store(graph_center, Quotient(Sum(xmax, xmin), two));
  Store(graph_center_y, Quotient(Sum(ymax, ymin), two));
  if (const uint8_t status = CheckRangeWidth(ymin, ymax); status != 0) return status;
  if (const uint8_t status = CheckRangeWidth(xmin, xmax); status != 0) return status;
  BcdNumber dot{};
  if (const uint8_t status = ComputeDotSize(AxisX, xmin, xmax, true, &dot); status != 0) return status;
  Store(graph_dotx, dot);
  if (const uint8_t status = ComputeDotSize(AxisY, ymin, ymax, true, &dot); status != 0) return status;
  Store(graph_doty, dot);
  return 0;
}

// Example: xmin -9.5 and dot 0.1 give 190 × 0.1 - 9.5 = 9.5.
uint8_t SetXmaxFromDot(const BcdNumber& xmin, const BcdNumber& dot, BcdNumber* out) {
  const BcdNumber xmax = Sum(Product(graph::FromInt(190), dot), xmin);
  const uint8_t status = CheckViewValue(xmax);
  if (status == 0 && out != nullptr) *out = xmax;
  return status;
}

// status starts as the range error, so every invalid path reports 4 unless the x entry sets
// ViewOutsideWindow; it becomes 0 only on success.
uint8_t CheckGraphEntry(const BcdNumber& value, uint8_t& status) {
  status = RangeError;
  BcdNumber v = value;
  // The number is normalized on a copy because value is const.
  emu::CallBcdClearFlagNormalize(v.data());
  bool valid = false;
  if (CheckViewValue(v) == 0) {
    switch (graph_view_id) {
      case GraphWindowEditorView:
        switch (graph_selected_item_index) {
          case RowXmin:
            // The check is not strict, so a new Xmin above the stored Xmax is accepted; only a
            // size that is not a plain number within ±1E98 is refused.
            valid = ComputeDotSize(AxisX, v, Load(graph_xmax), false, nullptr) == 0;
            break;
          case RowXmax:
            valid = ComputeDotSize(AxisX, Load(graph_xmin), v, false, nullptr) == 0;
            break;
          case RowXdot:
            // A dot must be positive and must give an Xmax inside the ±1E98 limits.
            valid = Relation(v, Zero) == BcdGreater && SetXmaxFromDot(Load(graph_xmin), v, nullptr) == 0;
            break;
          // Rows 3, 5, 6 and 7 (the x scale, Ymin, Ymax and y scale, by the editor's RowNumbers)
          // need only the value check.
          case 3:
          case 5:
          case 6:
          case 7:
            valid = true;
            break;
          default:
            break;
        }
        break;
      case GraphXEntryView:
        // Both ends are inclusive: an x equal to Xmin or Xmax is accepted.
        valid = (Relation(Load(graph_xmin), v) & (BcdLess | BcdEqual)) != 0 &&
                (Relation(v, Load(graph_xmax)) & (BcdLess | BcdEqual)) != 0;
        if (!valid) status = ViewOutsideWindow;
        break;
      case GraphYEntryView:
        valid = true;
        break;
      default:
        break;
    }
  }
  // An invalid entry keeps the status chosen above.
  if (!valid) return 1;
  status = 0;
  return 0;
}

void SetViewWindowPreset(uint16_t item, const ViewWindowTargets& targets) {
  bool recompute = true;
  switch (item) {
    case ViewWindowInitial:
      PutNumber(targets.xmax, BcdLiteral("9.5"));
      PutNumber(targets.xmin, BcdLiteral("-9.5"));
      PutNumber(targets.xscale, BcdLiteral("1"));
      PutNumber(targets.ymax, BcdLiteral("3.1"));
      PutNumber(targets.ymin, BcdLiteral("-3.1"));
      PutNumber(targets.yscale, BcdLiteral("1"));
      break;
    case ViewWindowTrigonometric: {
      // For angle settings other than 4, 5 and 6, the x entries stay unwritten and the dot sizes
      // are skipped, though y is still set.
      switch (SETUP_ANGLE) {
        case 4:
          PutNumber(targets.xmax, BcdLiteral("540"));
          PutNumber(targets.xmin, BcdLiteral("-540"));
          PutNumber(targets.xscale, BcdLiteral("90"));
          break;
        case 5: {
          BcdNumber bound = ThreePi();
          PutNumber(targets.xmax, bound);
          // xmax is written before the in-place negation, so the same value gives -3π for xmin.
          emu::CallBcdNegate(bound.data());
          PutNumber(targets.xmin, bound);
          PutNumber(targets.xscale, Quotient(BcdLiteral("3.1415926535897932384626"), graph::FromInt(2)));
          break;
        }
        case 6:
          PutNumber(targets.xmax, BcdLiteral("600"));
          PutNumber(targets.xmin, BcdLiteral("-600"));
          PutNumber(targets.xscale, BcdLiteral("100"));
          break;
        default:
          recompute = false;
          break;
      }
      PutNumber(targets.ymax, BcdLiteral("1.6"));
      PutNumber(targets.ymin, BcdLiteral("-1.6"));
      PutNumber(targets.yscale, BcdLiteral("0.5"));
      break;
    }
    case ViewWindowStandard:
      PutNumber(targets.xmax, BcdLiteral("10"));
      PutNumber(targets.xmin, BcdLiteral("-10"));
      PutNumber(targets.xscale, BcdLiteral("1"));
      PutNumber(targets.ymax, BcdLiteral("10"));
      PutNumber(targets.ymin, BcdLiteral("-10"));
      PutNumber(targets.yscale, BcdLiteral("1"));
      break;
    default:
      return;
  }
  if (!recompute) return;
  BcdNumber dot{};
  // These sizes are not strict, and a size that fails leaves its target untouched. For the
  // standard preset the sizes are 20 / 190 and 20 / 62.
  if (targets.xdot != nullptr &&
      ComputeDotSize(AxisX, Read(targets.xmin), Read(targets.xmax), false, &dot) == 0)
    PutNumber(targets.xdot, dot);
  if (targets.ydot != nullptr &&
      ComputeDotSize(AxisY, Read(targets.ymin), Read(targets.ymax), false, &dot) == 0)
    PutNumber(targets.ydot, dot);
}

}  // namespace fw

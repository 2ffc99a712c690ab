// The angle of the point (x, y), from minus a half turn (excluded) to a half turn: the
// arctangent of y / x, moved by a half turn into the left half-plane.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_sign_digit.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

constexpr uint8_t kRadians = 5;
constexpr uint8_t kArctangentMember = 0x03;
constexpr uint8_t kInverseGroup = 0x09;

// W0 := the half turn H in the angle unit.
void LoadHalfTurnW0() {
  const uint8_t unit = AngleUnitByte;
  if (unit == kRadians) {
    BcdLoadPiW0();
    return;
  }
  if (unit < kRadians) {
    BcdLoad180W1();
  } else {
    BcdLoad200W1();
  }
  BcdMoveW1ToW0();
}

// W0 := the slot's value with the sign of y (in T2).
void WithSignOfY(const WorkSlot& value) {
  SlotW0.CopyFrom(value);
  AddSignDigit(SlotW0, SignDigitOf(SlotT2));
}

}  // namespace

void BcdPolarAngleWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial() || SlotW1.IsSpecial() || (SlotW0.Lead() == 0 && SlotW1.Lead() == 0)) {
    return BcdSetInvalidW0();
  }
  BcdMoveW0ToW3();
  BcdMoveW1ToT2();
  LoadHalfTurnW0();
  BcdMoveW0ToT0();
  BcdMoveW0ToT1();

  // On the x axis: 0 or a half turn.
  if (SlotT2.Lead() == 0) {
    if (SlotW3.IsNegative()) {
      SlotW0.CopyFrom(SlotT1);
    } else {
      SlotW0.Clear();
    }
    return;
  }

  // Q := H / 2, the answer on the y axis and for a y / x beyond the number range.
  BcdMoveT0ToW1();
  SlotW0.Set(BcdLiteral("2"));
  BcdDivideAltWorker();
  BcdMoveW0ToT0();
  if (SlotW3.Lead() == 0) return WithSignOfY(SlotT0);

  BcdMoveT2ToW0();
  BcdMoveW3ToW1();
  BcdDivideWorker();
  if (SlotW0.IsSpecial()) return WithSignOfY(SlotT0);

  SlotT0.CopyFrom(SlotW3);
  BcdFunctionCode = kArctangentMember;
  BcdFunctionGroup = kInverseGroup;
  BcdInverseTrigWorker();
  if (!SlotT0.IsNegative()) return;
  BcdMoveT1ToW1();
  if (SlotT2.IsNegative()) AddSignDigit(SlotW1, BcdMinusDigit);
  BcdAddInternal();
}

}  // namespace fw

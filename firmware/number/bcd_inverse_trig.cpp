// Inverse sine, cosine and tangent through one arctangent of a quotient between 0 and 1:
// asin x = atan(x / sqrt(1 - x^2)); when the quotient would exceed 1 its reciprocal is
// taken and the angle mirrored about half a quarter turn, so the kernel always works
// where it is exact.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_kernels.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_sign_digit.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

constexpr uint8_t kArccosine = 2;
constexpr uint8_t kArctangent = 3;
constexpr uint8_t kHyperbolicGroup = 0x0A;

constexpr uint8_t kExchanged = 5;

// W0 := Q - W0.
void FromQuarterTurn() {
  BcdLoadQuarterTurnW1();
  BcdReverseSubtractInternal();
}

}  // namespace

void BcdRootOneMinusSquare() {
  ReturnSlot frame;
  BcdNormSwap = 0;
  BcdMoveW0ToT2();
  BcdReverseSubtractInternal();
  BcdSwapW0T2();
  if (BcdFunctionGroup == kHyperbolicGroup) {
    BcdMoveW3ToW1();
    BcdAddInternal();
  } else {
    BcdIncrement();
  }
  BcdMoveT2ToW1();
  if (BcdFunctionCode == kArctangent) return;
  BcdMultiplyWorker();
  {
    SavedRamBlock keep_w3(SlotW3.Address(), BcdSlotBytes);
    BcdSqrtWorker();
  }
  BcdMoveW3ToW1();
}

void BcdInverseTrigWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  const uint8_t code = BcdFunctionCode;
  BcdMoveW0ToW3();
  BcdLoadOneW1();
  if (code != kArctangent) {
    BcdRootOneMinusSquare();
    BcdSwapW0W1();
  }

  // t := the smaller of numerator and denominator over the larger, 0 <= t <= 1.
  BcdResultSign = SignDigitOf(SlotW0);
  ClearSignDigit(SlotW0);
  BcdCompareMagnitude();
  if (emu::Regs.R[0] == 1) {
    BcdAtanState = 0;
  } else {
    BcdSwapW0W1();
    BcdAtanState = kExchanged;
  }
  BcdDivideWorker();

  LoadKernelOneW1();
  BcdAtanCore();
  BcdLoadQuarterTurnW1();
  BcdMultiplyWorker();
  BcdSnapLastDigits();

  // a = W0. asin and atan: Q - a for the exchanged quotient, then the sign. acos: Q - (+-a)
  // unless exchanged, where the quotient's own angle a is the answer for x >= 0 and 2Q - a
  // for x < 0; a is never taken through Q and back, which would cost its low digits.
  const bool exchanged = BcdAtanState == kExchanged;
  if (code != kArccosine) {
    if (exchanged) FromQuarterTurn();
    AddSignDigit(SlotW0, BcdResultSign);
  } else if (!exchanged) {
    AddSignDigit(SlotW0, BcdResultSign);
    FromQuarterTurn();
  } else if (BcdResultSign != BcdPlusDigit) {
    FromQuarterTurn();
    BcdLoadQuarterTurnW1();
    BcdAddInternal();
  }
}

}  // namespace fw

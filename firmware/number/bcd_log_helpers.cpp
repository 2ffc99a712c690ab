// The logarithm to a base, and log10(1 + x) for |x| below 1 without forming 1 + x where
// that would cut the digits of a small x.
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_kernels.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_sign_digit.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

constexpr uint8_t kDecimalLog = 3;
constexpr uint8_t kBelowOne = 0x00;          // high byte of the exponent word of 0 <= x < 1
constexpr uint8_t kNegativeBelowOne = 0x05;  // and of -1 < x < 0
constexpr uint16_t kNegativeIntegerZero = 0x0500;

void RunLogCore(uint16_t integer) {
  BcdIntExponent = integer;
  BcdResultSign = 0;
  BcdLogExpMode = kDecimalLog;
  BcdLogCore();
}

}  // namespace

void BcdLogBaseWorker() {
  ReturnSlot frame;
  BcdMoveW1ToT2();
  BcdResultSign = 0;
  BcdLog10Worker();
  BcdSwapW0T2();
  BcdResultSign = 0;
  BcdLog10Worker();
  BcdMoveT2ToW1();
  BcdDivideWorker();
}

void BcdLogNearOne() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  const uint8_t high = SlotW0.Bytes()[1];
  if (high == kBelowOne) {
    LoadKernelOneW1();
    RunLogCore(0x0000);
  } else {
    if (high != kNegativeBelowOne) return BcdSetInvalidW0();
    BcdMoveW0ToT2();
    BcdLoadNineTenthsW1();
    SlotW1.Bytes()[1] = kNegativeBelowOne;
    BcdUserCompareFlag = 0;
    BcdCompareW0W1();
    const bool below_minus_nine_tenths = emu::Regs.R[0] == BcdLess;
    BcdMoveT2ToW0();
    if (below_minus_nine_tenths) {
      // 1 + x keeps every digit here.
      BcdIncrement();
      BcdResultSign = 0;
      BcdLog10Worker();
      return;
    }
    // log10(1 + x) = -log10(1 + |x| / (1 + x)): the kernel forms the ratio from |x| and
    // 1 + x, |x| raised by one power of ten to meet the scale of 1 + x, which lies below
    // 1. An x too small to move 1 + x off 1 leaves the ratio |x| itself: raising it then
    // would make the logarithm ten times too large.
    BcdIncrement();
    const bool sum_below_one = SlotW0.Bytes()[1] == kBelowOne;
    BcdMoveW0ToW1();
    BcdMoveT2ToW0();
    ClearSignDigit(SlotW0);
    if (sum_below_one) {
      SlotW0.Bytes()[0] = BcdWordAdd(SlotW0.Bytes()[0], 1) & 0xFF;
    } else {
      LoadKernelOneW1();
    }
    RunLogCore(kNegativeIntegerZero);
  }
  BcdAddInternal();
  const uint8_t sign = static_cast<uint8_t>(BcdIntExponent >> 8);
  uint8_t& w0_high = SlotW0.Bytes()[1];
  w0_high = static_cast<uint8_t>(((w0_high & 0x0F) + sign) % 10);
}

}  // namespace fw

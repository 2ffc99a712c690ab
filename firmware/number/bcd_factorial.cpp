// The factorial, permutations and combinations, all built on one descending product
// m x (m - 1) x ... x (s + 1), run once or twice (the second time as a factorial that
// divides the first).
#include <cstring>

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The pass counter shares its byte with the function group: one pass costs 0x0A, so 0x0A
// runs one pass and 0x0C two, the second ending in a borrow that asks for the division.
constexpr emu::RamU8 PassCounter{BcdFunctionGroup.Address()};
constexpr uint8_t kOnePass = 0x0A;
constexpr uint8_t kTwoPasses = 0x0C;

constexpr uint8_t kPermutations = 8;
constexpr uint8_t kWholeTestPassed = 0;

// k descending whole factors of at least 1 make at least k!, and 70! is past the largest
// number: a pass of decimal digits multiplies at most 70 times (one of them by the factor 0)
// before it ends. A damaged factor need never reach the stop value, go below zero or
// overflow.
constexpr unsigned kMostFactors = 100;

// The factor has reached the stop value: same exponent word, same 24 mantissa digits.
bool FactorIsStop() {
  return std::memcmp(SlotW1.Bytes(), SlotW3.Bytes(), BcdSlotBytes) == 0;
}

// One pass: W0 := m x (m - 1) x ... x (s + 1) for m in W0 and s in W3 (1 when m = s);
// false, with the error value in W0, for a non-whole m, a factor below zero or a product
// that overflows.
bool DescendingProduct() {
  BcdFractionTest();
  if (Regs.R[0] != kWholeTestPassed) return false;
  BcdLoadOneW1();
  for (unsigned factors = 0; factors < kMostFactors; ++factors) {
    // The factor is in W0 and the running product in W1.
    if (SlotW0.IsNegative()) return false;
    BcdSwapW0W1();
    if (FactorIsStop()) return true;
    BcdMultiplyWorker();
    if (SlotW0.IsSpecial()) return false;
    SlotW2.CopyFrom(SlotW0);
    BcdMoveW1ToW0();
    BcdDecrement();
    SlotW1.CopyFrom(SlotW2);
  }
  return false;
}

// Runs the passes that the counter asks for, from the start value in W0 and the stop
// value in W3; the second start value waits in T2.
void RunPasses() {
  for (;;) {
    if (!DescendingProduct()) {
      BcdSetInvalidW0();
      return;
    }
    const uint8_t before = PassCounter;
    const uint8_t after = static_cast<uint8_t>(before - kOnePass);
    PassCounter = after;
    if (after == 0) return;
    if (before < kOnePass) {
      // The second product divides the first, which waited in T2.
      BcdMoveT2ToW1();
      BcdDivideAltWorker();
      return;
    }
    BcdSwapW0T2();
    SlotW3.Clear();
  }
}

// W1 := 10^10; R0 := the relation of W0 to it.
void CompareWithTenToTheTen() {
  BcdLoadOneW1();
  SlotW1.Bytes()[0] = 0x10;
  BcdUserCompareFlag = 0;
  BcdCompareW0W1();
}

}  // namespace

void BcdFactorialWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  PassCounter = kOnePass;
  SlotW3.Clear();
  RunPasses();
}

void BcdPermCombWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  PassCounter = kTwoPasses;
  BcdMoveW0ToW3();
  BcdMoveW1ToT2();

  // n and r below 10^10; r zero or at least 1.
  CompareWithTenToTheTen();
  if (Regs.R[0] != BcdLess) return BcdSetInvalidW0();
  BcdMoveT2ToW0();
  CompareWithTenToTheTen();
  if (Regs.R[0] != BcdLess) return BcdSetInvalidW0();
  BcdMoveT2ToW0();
  if (SlotW0.Lead() != 0 && SlotW0.Bytes()[1] != 0x01) return BcdSetInvalidW0();

  // The first product stops at n - r (permutations) or at the larger of r and n - r
  // (combinations); the second is 0! = 1 or the smaller one's factorial.
  BcdMoveW3ToW0();
  SlotW2.CopyFrom(SlotW0);
  BcdMoveT2ToW1();
  BcdSubtractInternal();
  if (BcdFunctionCode == kPermutations) {
    SlotT2.Clear();
  } else {
    BcdMoveT2ToW1();
    BcdCompareMagnitude();
    if (Regs.R[0] == 1) BcdSwapW0T2();
  }
  BcdMoveW0ToW3();
  SlotW0.CopyFrom(SlotW2);
  RunPasses();
}

}  // namespace fw

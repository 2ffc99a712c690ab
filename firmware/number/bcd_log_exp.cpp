/*
 * Computes logarithms, 10^x, e^x, powers and roots on the work slots. A logarithm hands a mantissa
 * ratio to the log kernel and adds the exponent back as a whole number. An exponential splits off
 * w's whole part, runs the exp kernel on the fraction and adds the whole part to the result's
 * exponent, taking a reciprocal for a negative w. Powers and roots chain the two, with
 * BcdLogExpMode, BcdIntExponent and BcdResultSign carrying state between the steps.
 */
#include "firmware/number/bcd_log_exp.h"

#include <cstring>

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_kernels.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// BcdLogExpMode.
constexpr uint8_t kExpPlain = 0;
constexpr uint8_t kExpWhole = 1;  // 10^|w| rounded to a whole number
constexpr uint8_t kNaturalLog = 2;
constexpr uint8_t kDecimalLog = 3;

constexpr uint8_t kRootCode = 0x0E;
constexpr uint8_t kPowerCode = 0x0F;
constexpr uint16_t kTanhCodeWord = 0x0A03;
constexpr uint8_t kLog10eIndex = 0x1F;
// The 24th and 25th digits of log10(e) = 0.43429448190325182765112|89...
constexpr uint8_t kLog10eNextDigits = 0x89;
constexpr uint8_t kNegativeSignDigit = 5;
constexpr uint8_t kOverflowMark = 0xE0;
constexpr uint8_t kFirstNonBcdPair = 0xA0;
// An exponent difference from which the smaller addend lies wholly below the sum.
constexpr int kOutOfReach = 30;

// Adds 0 or 5 to the sign digit of the exponent word (the hundreds digit's byte, decimal,
// one digit kept): 5 changes the sign.
void AddToSignDigit(const WorkSlot& slot, uint8_t sign) {
  // Only the low nibble survives, so a sign digit 6 plus 5 gives 11 mod 10 = 1.
  uint8_t& high = slot.Bytes()[1];
  high = static_cast<uint8_t>(((high & 0x0F) + sign) % 10);
}

// One byte added with decimal adjust; true on the decimal carry out.
bool DecimalAddByte(uint8_t& a, uint8_t b) {
  // Example: 0x45 + 0x67 = 0xAC; 5 + 7 exceeds 9, giving 0xB2; that is above 0x99, giving 0x112,
  // so carry out and 0x12 kept: 45 + 67 = 112.
  unsigned sum = unsigned{a} + b;
  if ((a & 0x0F) + (b & 0x0F) > 9) sum += 0x06;
  const bool carry = sum > 0x99;
  if (carry) sum += 0x60;
  a = static_cast<uint8_t>(sum);
  return carry;
}

uint8_t IntExponentLow() {
  return static_cast<uint8_t>(BcdIntExponent);
}
uint8_t IntExponentSign() {
  return static_cast<uint8_t>(BcdIntExponent >> 8);
}
void SetIntExponent(uint8_t sign, uint8_t low) {
  BcdIntExponent = static_cast<uint16_t>(sign << 8 | low);
}

void LogBody() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW0.IsNegative()) return BcdSetInvalidW0();

  SlotW1.Clear();
  SlotW1.SetLead(0x01);
  uint8_t& high = SlotW0.Bytes()[1];
  if (high >= 1) {
    // x >= 1: the exponent word is now the exponent e itself.
    high = static_cast<uint8_t>(high - 1);
  } else {
    // x < 1 (or zero): divide 10 by the mantissa instead.
    SlotW1.CopyFrom(SlotW0);
    SlotW1.Bytes()[1] = 0;
    SlotW0.Clear();
    SlotW0.SetExponentWord(0x0599);
  }
  // Only a zero x gets here, since the other branch loads 1 into W1.
  if (SlotW1.Lead() == 0) return BcdSetInvalidW0();

  PackedDigits a = SlotW0.ReadPackedMantissa();
  SubtractPacked<24>(a, SlotW1.ReadPackedMantissa());
  SetDigit(a, 23, 0);
  SlotW0.WritePackedMantissa(a);
  // For x >= 1, W1's word is 0 and the difference is e. For x = 0.05 (low byte 0x98): 0x0599 -
  // 0x0098 = 0x0501, which is sign digit 5 and whole part 1, as log10 0.05 = -1.30...
  const uint16_t integer = BcdWordSubtract(SlotW0.ExponentWord(), SlotW1.ExponentWord());
  BcdIntExponent = static_cast<uint16_t>(integer & 0x0FFF);

  // Exponent byte 0 starts the kernel's counter at 99, position 0.
  SlotW0.SetExponentWord(0);
  BcdLogCore();
  BcdLogAddExponent();
  // Keeps the two digits past the sum, which BcdLogAddExponent leaves in W1's exponent word.
  SlotW2.SetExponentWord(SlotW1.ExponentWord());
  AddToSignDigit(SlotW0, IntExponentSign());

  if (BcdLogExpMode == kNaturalLog) {
    Regs.R[2] = kLog10eIndex;
    BcdLoadLogConstant();
    AddToSignDigit(SlotW0, BcdResultSign);
    BcdDivideWideWorker();
  }
}

// Steps 3-12 of the exponential, on w in W0 (its two further digits in
// BcdExtensionDigits).
void ExpBody() {
  // The 26-digit group: w's 24 mantissa digits over the two extension digits.
  std::memcpy(SlotW2.Bytes() + 2, SlotW0.Bytes() + 2, BcdSlotBytes - 2);
  const bool negative = SlotW0.IsNegative();
  if (negative) SlotW0.SetExponentWord(FlipSignOfWord(SlotW0.ExponentWord()));
  SetIntExponent(negative ? kNegativeSignDigit : 0, 0);

  if (SlotW0.Lead() != 0) {
    int exponent = SlotW0.Exponent();
    if (exponent >= 0) {
      PackedDigits group = SlotW2.ReadPackedWide();
      uint8_t integer = 0;
      // One digit leaves the top of the group per whole digit, exponent + 1 of them: w = 12.5
      // gives 0x12, while 123.4 gives 0xE3 on its third digit.
      for (unsigned taken = 0; exponent >= 0; ++taken, --exponent) {
        group = ShiftPackedUp<26>(group, 1);
        const uint8_t digit = DigitAt(group, 25);
        SetDigit(group, 25, 0);
        integer = taken < 2 ? static_cast<uint8_t>(integer << 4 | digit)
                            : static_cast<uint8_t>(kOverflowMark | digit);
      }
      SlotW2.WritePackedWide(group);
      SetIntExponent(IntExponentSign(), integer);
      std::memcpy(SlotW0.Bytes() + 2, SlotW2.Bytes() + 2, BcdSlotBytes - 2);
      SlotW0.SetExponentWord(0x0099);
      BcdNormalise();
    }
  }

  BcdExpCore();
  BcdIncrement();

  uint8_t& exponent_low = SlotW0.Bytes()[0];
  // A decimal carry out means the power of ten is out of range.
  if (DecimalAddByte(exponent_low, IntExponentLow())) {
    const uint16_t code_word = static_cast<uint16_t>(BcdFunctionGroup << 8 | BcdFunctionCode);
    if (code_word != kTanhCodeWord) {
      SlotW0.Clear();
      // Zeroing W0 and flipping the sign reverses whether the reciprocal below is taken.
      SetIntExponent(static_cast<uint8_t>((IntExponentSign() + kNegativeSignDigit) % 10), IntExponentLow());
    }
  }
  if (BcdLogExpMode != kExpPlain) BcdRoundToInteger();

  // Undoes the +5: a positive w leaves 5, a negative w 0, and only 0 takes 10^-|w| = 1 / 10^|w|.
  const uint8_t sign = static_cast<uint8_t>((IntExponentSign() + 10 - kNegativeSignDigit) % 10);
  SetIntExponent(sign, IntExponentLow());
  if (sign == 0) BcdReciprocalWorker();
  // A low exponent byte that is not two decimal digits is refused.
  if (SlotW0.Bytes()[0] >= kFirstNonBcdPair) BcdSetInvalidW0();
}

// w := W0 / W1 (root) or W0 x W1, W0 extended by BcdExtensionDigits; then the exponential.
void ExpFromProduct() {
  if (BcdFunctionCode == kRootCode) {
    BcdDivideWideWorker();
  } else {
    BcdMultiplyWideWorker();
  }
  if (SlotW0.IsSpecial()) return;
  ExpBody();
}

bool WholeNumberTestPasses() {
  BcdWholeNumberTest();
  return Regs.R[0] == 0;
}

}  // namespace

void BcdLog10Worker() {
  BcdLogExpMode = kDecimalLog;
  LogBody();
}

void BcdLnWorker() {
  BcdLogExpMode = kNaturalLog;
  LogBody();
}

void BcdLogFrontEnd() {
  LogBody();
}

void BcdLogAddExponent() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW1.IsSpecial()) return BcdMoveW1ToW0();
  BcdCompareMagnitude();
  if (Regs.R[0] == 1) BcdSwapW0W1();

  const int distance = SlotW0.Exponent() - SlotW1.Exponent();
  SlotW1.SetExponentWord(0);
  // From 30 digits apart W1 adds nothing, and its just-zeroed exponent word holds no following
  // digits.
  if (distance >= kOutOfReach) return BcdNormalise();

  BcdShiftCount = static_cast<uint8_t>(distance);
  BcdAlignOperand();
  PackedDigits sum = SlotW0.ReadPackedMantissa();
  AddPacked<24>(sum, SlotW1.ReadPackedMantissa());
  // A top digit means the sum grew by one digit: d0 moves to head the two digits following the
  // sum, and the old head becomes the second of them.
  if (DigitAt(sum, 23) != 0) {
    uint8_t& below = SlotW1.Bytes()[1];
    below = static_cast<uint8_t>(DigitAt(sum, 0) << 4 | below >> 4);
  }
  SlotW0.WritePackedMantissa(sum);
  BcdNormalise();
}

void BcdTenToXWorker() {
  ReturnSlot frame;
  BcdLogExpMode = kExpPlain;
  if (SlotW0.IsSpecial()) return;
  BcdExtensionDigits = 0;
  ExpBody();
}

void BcdExpWorker() {
  ReturnSlot frame;
  BcdLogExpMode = kExpPlain;
  // e^x = 10^(x log10 e): the constant goes to W0 with its 24th and 25th digits in W2's exponent
  // word, and x goes to W1 for ExpFromProduct to multiply.
  Regs.R[2] = kLog10eIndex;
  BcdLoadLogConstant();
  BcdMoveW0ToW3();
  BcdMoveW1ToW0();
  SlotW2.SetExponentWord(kLog10eNextDigits << 8);
  BcdMoveW3ToW1();
  ExpFromProduct();
}

void BcdExpFrontEnd() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  ExpFromProduct();
}

void BcdPowerRootWorker() {
  ReturnSlot frame;
  if (SlotW0.IsSpecial()) return;
  if (SlotW1.IsSpecial()) return BcdMoveW1ToW0();
  BcdMoveW0ToT2();
  BcdMoveW1ToW3();
  BcdLogExpMode = kExpPlain;
  BcdPowerFlip = 0;

  bool accepted = false;
  while (!(accepted = WholeNumberTestPasses())) {
    // Toggles the code: (0x0E - 1) | 2 = 0x0F and (0x0F - 1) | 2 = 0x0E.
    BcdFunctionCode = static_cast<uint8_t>((BcdFunctionCode - 1) | 2);
    // A first failure takes the exponent's reciprocal and exchanges power and root, so a root of
    // index 0.5 becomes a square; a second failure restores base and exponent.
    const bool second_exchange = BcdPowerFlip >= 0x80;
    BcdPowerFlip = static_cast<uint8_t>(BcdPowerFlip + 0x80);
    if (second_exchange) {
      BcdMoveW3ToW0();          // x
      SlotW3.CopyFrom(SlotT2);  // y
      break;
    }
    BcdReciprocalWorker();
  }

  if (accepted) {
    BcdLogExpMode = kExpWhole;
    BcdMoveW0ToT2();
    BcdSwapW0W3();
    // With a negative base, an odd whole exponent makes the result negative, while an even root
    // keeps the base negative so the logarithm rejects it.
    if (SlotW0.IsNegative()) {
      const bool odd = (BcdUnitsDigit & 1) != 0;
      if (odd) BcdResultSign = kNegativeSignDigit;
      if (odd || BcdFunctionCode == kPowerCode) AddToSignDigit(SlotW0, kNegativeSignDigit);
    }
  }

  // A zero base with a positive exponent gives zero at once; any other zero base reaches the
  // logarithm, which marks it invalid.
  if (SlotW0.Lead() == 0) {
    const bool exponent_positive = SlotW3.Lead() != 0 && !SlotW3.IsNegative();
    if (exponent_positive) {
      AddToSignDigit(SlotW0, BcdResultSign);
      return;
    }
  }

  const bool mode_was_whole = BcdLogExpMode == kExpWhole;
  // The result is rounded to a whole number only for a power whose base is also whole.
  const bool keep_whole = WholeNumberTestPasses() && mode_was_whole && BcdFunctionCode == kPowerCode;
  if (!keep_whole) BcdLogExpMode = kExpPlain;

  BcdLogFrontEnd();
  BcdMoveT2ToW1();
  BcdExpFrontEnd();
  AddToSignDigit(SlotW0, BcdResultSign);
}

}  // namespace fw

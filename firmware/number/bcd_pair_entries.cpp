/*
 * Entries on the two-part value at ER0, with a at +0 and b at kSecondPart, built by calling
 * single-number entries through On on emulated addresses. BcdPairMagnitude saves R12-R15 and
 * reserves a 28-byte local frame on the emulated stack for normalized copies of both parts; it
 * pops that frame before setting R0. BcdSqrtToPair works on the parts in place. In both, a special
 * part is recognised by its lead byte.
 */
#include "firmware/number/bcd_pair_entries.h"

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint16_t kSecondPart = BcdBytes;
constexpr unsigned kPairBytes = 2 * BcdBytes;

uint8_t LeadAt(uint16_t address) {
  uint8_t lead = 0;
  LoadByte(address, lead);
  return lead;
}

void MakeInvalid(uint16_t address) {
  Regs.R[2] = BcdKindInvalid;
  On(BcdSetKind, address);
}

void CopyConstant(uint16_t to, const BcdNumber& constant) {
  On(BcdCopy, to, emu::DataObjectAddress(&constant));
}

// Both exponents in -49..48: the squares stay inside the number range.
bool SquaresStayInRange(uint16_t number) {
  uint8_t word[2] = {};
  LoadGroup(static_cast<uint16_t>(number + BcdExponentLow), word, 2);
  return (word[1] == 0x01 && word[0] < 0x49) || (word[1] == 0x00 && word[0] >= 0x51);
}

}  // namespace

void BcdPairMagnitude() {
  ReturnSlot frame;
  const uint16_t a = Regs.ER(0);
  const uint16_t b = static_cast<uint16_t>(a + kSecondPart);
  if (LeadAt(a) >= BcdSpecialLead || LeadAt(b) >= BcdSpecialLead) {
    MakeInvalid(a);
    Regs.R[0] = 0;
    return;
  }
  // R12-R15 come back when xr12 leaves scope, on every path from here on.
  SavedRegisters xr12(12, 4);
  FramePush(nullptr, kPairBytes);  // L: copies of both parts
  // After the push, SP is the low end of the local frame, so la and lb are its two 14-byte slots.
  const uint16_t la = Regs.SP;
  const uint16_t lb = static_cast<uint16_t>(la + kSecondPart);

  On(BcdAbs, a);
  On(BcdAbs, b);
  uint8_t answer = 0;
  // A lead byte of 0 marks a zero part, tested after BcdAbs has made both parts nonnegative.
  if (LeadAt(b) == 0) {
    // |a| already.
  } else if (LeadAt(a) == 0) {
    On(BcdCopy, a, b);
  } else {
    On(BcdCopy, la, a);
    On(BcdCopy, lb, b);
    // Normalizing first matters, because SquaresStayInRange reads the exponents of these local
    // copies.
    On(BcdClearFlagNormalize, la);
    On(BcdClearFlagNormalize, lb);
    if (SquaresStayInRange(la) && SquaresStayInRange(lb)) {
      On(BcdPostfixSquare, la);
      On(BcdPostfixSquare, lb);
      On(BcdAddAlt, la, lb);
      On(BcdCopy, a, la);
      answer = On(BcdRootSign, a);
    } else {
      // big x sqrt(1 + (small / big)^2); on equal magnitudes b counts as the larger.
      const bool a_larger = On(BcdCompare, la, lb) == BcdGreater;
      const uint16_t big = a_larger ? la : lb;
      // a receives the smaller part, so dividing it by big gives a ratio of magnitude at most 1
      // before squaring.
      On(BcdCopy, a, a_larger ? lb : la);
      On(BcdDiv, a, big);
      On(BcdPostfixSquare, a);
      On(BcdAddAlt, a, emu::DataObjectAddress(&BcdConstImage[1]));
      On(BcdSqrtExact, a);
      answer = On(BcdMulExact, a, big);
    }
  }
  // b is overwritten on every path that reaches here, including the two plain-magnitude cases.
  CopyConstant(b, BcdConstImage[0]);
  FramePop(nullptr, kPairBytes);
  Regs.R[0] = answer;
}

void BcdSqrtToPair() {
  ReturnSlot frame;
  SavedRegisters xr12(12, 4);
  const uint16_t a = Regs.ER(0);
  const uint16_t b = static_cast<uint16_t>(a + kSecondPart);
  // Root forms are shown only on the natural display.
  Regs.R[14] = NaturalDisplayOn() ? 1 : 0;
  // R14 is set after xr12 is taken, so the caller gets its own R14 back.
  const bool exact_roots = Regs.R[14] == 1;

  auto fail = [a] {
    MakeInvalid(a);
    Regs.R[0] = BcdKindInvalid;
  };
  // Only a real input is accepted; R0 = BcdKindInvalid reports the refusal.
  if (On(BcdSignOf, b) != BcdSignZero) return fail();
  On(BcdPrepareOperand, a);
  const uint8_t sign = On(BcdSignOf, a);
  if (sign == BcdSignUnclassified) return fail();
  if (sign == BcdSignNegative) On(BcdNegate, a);
  On(exact_roots ? BcdRootSign : BcdSqrtExact, a);
  // For a negative a, the root of -a moves to b and a takes BcdConstImage[0].
  if (sign == BcdSignNegative) {
    On(BcdCopy, b, a);
    CopyConstant(a, BcdConstImage[0]);
  }
  // R0 = 0 whatever the root step returned; callers read that outcome from the result's kind.
  Regs.R[0] = 0;
}

}  // namespace fw

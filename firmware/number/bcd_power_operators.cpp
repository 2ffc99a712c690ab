// Powers and roots at the level of the evaluator's tokens: the exact power and x-th root,
// the postfix reciprocal and cube, and powers of two-part values.
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_exact_powers.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_trig_entries.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;

// Function codes handed to SetFunctionCode before the exact root or power worker runs.
constexpr uint8_t kRootCode = 0x0E;
constexpr uint8_t kPowerCode = 0x0F;
constexpr uint8_t kSpecialFlags = 0x3;  // flag nibbles from here on cannot be raised
// 98 bytes of locals. The x copy sits 14 below the frame top kept in ER14, the y copy sits 28
// below it, and a scratch number sits at the bottom (SP).
constexpr unsigned kPowerLocals = 98;
// Nine numbers of BcdBytes each, from SP upward: the base pair, the exponent, the result pair, the
// work pair and a scratch pair.
constexpr unsigned kCoreLocals = 126;
// The angle unit passed in R2 to BcdCos and BcdSin, so the polar angle is read in radians.
constexpr uint8_t kRadians = 5;

BcdNumber NumberAt(uint16_t address) {
  BcdNumber n{};
  LoadGroup(address, n.data(), BcdBytes);
  return n;
}

uint16_t ImaginaryOf(uint16_t value) {
  return static_cast<uint16_t>(value + BcdBytes);
}

// Emulated address of one record of the constant image. Below, record 1 is added as one, record 2
// divides by two and record 4 is the divisor four.
uint16_t Constant(std::size_t record) {
  return emu::DataObjectAddress(&BcdConstImage[record]);
}

bool IsZero(uint16_t number) {
  return On(BcdSignOf, number) == BcdSignZero;
}

void SetSmall(uint16_t number, uint8_t value) {
  Regs.SetER(0, number);
  Regs.R[2] = value;
  BcdSetSmallInt();
}

// The error value of a two-part number: the real part takes the invalid kind and the imaginary
// part becomes 0.
void SetPairInvalid(uint16_t value) {
  Regs.SetER(0, value);
  Regs.R[2] = BcdKindInvalid;
  BcdSetKind();
  SetSmall(ImaginaryOf(value), 0);
}

// 1 for exactly -1, d for exactly d from 2 to 9, else 0 (also for +1).
uint8_t SmallExponentCode(const BcdNumber& y) {
  for (std::size_t i = 1; i < BcdExponentLow; ++i) {
    if (y[i] != 0) return 0;
  }
  // Example: -1 has lead 1 and word 0x0600, giving 1; 7 has lead 7 and word 0x0100, giving 7; -3
  // (word 0x0600) and 10 (word 0x0101) give 0. The lead byte is compared whole, so a flag nibble
  // in it also gives 0.
  const uint16_t word = static_cast<uint16_t>(y[BcdExponentLow] | y[BcdExponentHigh] << 8);
  if (y[0] == 1 && word == 0x0600) return 1;
  if (y[0] >= 2 && y[0] <= 9 && word == 0x0100) return y[0];
  return 0;
}

// W0 and W1 come from [ER0] and [ER2]. For a root, the swap puts the radicand first and the index
// second before BcdExactRoot runs.
void ExactEntry(uint8_t code) {
  StandardFrame frame;
  SetFunctionCode(code);
  BcdLoadW0W1();
  if (code == kRootCode) {
    BcdSwapW0W1();
    BcdExactRoot();
  } else {
    BcdExactPower();
  }
  StoreResultAndKind();
}

// X' := x and Y' := y, without the degree-minute-second mark.
void BcdPowerOperandCopies(uint16_t x_copy, uint16_t x, uint16_t y_copy, uint16_t y) {
  On(BcdCopy, x_copy, x);
  On(BcdCopy, y_copy, y);
  On(BcdDropFlag, x_copy);
  On(BcdDropFlag, y_copy);
}

// The operand becomes the exact fraction recognised in its decimal, tried on the scratch
// copy; it stays as it was when there is none.
void BcdToFractionInFrame(uint16_t operand, uint16_t scratch) {
  On(BcdCopy, scratch, operand);
  if (On(BcdToFraction, scratch) == 0) On(BcdCopy, operand, scratch);
}

// [u] := ln(1 + u^2).
void BcdLogOnePlusSquare(uint16_t u) {
  On(BcdSquare, u);
  On(BcdAddAlt, u, Constant(1));
  On(BcdLn, u);
}

// The shared body of x^y and the x-th root: X' = [ER0], Y' = [ER2] in the frame.
void PowerOrRoot(bool root) {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t x = Regs.ER(0);
  const uint16_t y = Regs.ER(2);
  Regs.SetER(4, x);
  Regs.SetER(6, y);
  FramePush(nullptr, kPowerLocals);
  Regs.SetER(14, static_cast<uint16_t>(Regs.SP + kPowerLocals));
  // The work is done on copies below the frame top, so the caller's x and y stay unchanged until
  // the final copy back.
  const uint16_t x_copy = static_cast<uint16_t>(Regs.ER(14) - 14);
  const uint16_t y_copy = static_cast<uint16_t>(Regs.ER(14) - 28);
  const uint16_t scratch = static_cast<uint16_t>(Regs.ER(14) - 98);
  BcdPowerOperandCopies(x_copy, x, y_copy, y);

  uint8_t kind = 0;
  // Only a power checks for a small exponent. An exponent of -1, 2 or 3 runs the postfix
  // reciprocal, square or cube directly on x, which then holds the result. Exponents from 4 to 9
  // take the exact path.
  const uint8_t code = root ? 0 : SmallExponentCode(NumberAt(y_copy));
  if (code >= 1 && code <= 3) {
    static void (*const kPostfix[])() = {BcdPostfixReciprocal, BcdPostfixSquare, BcdPostfixCube};
    kind = On(kPostfix[code - 1], x);
    // The locals must be released on this early exit as well as on the normal one.
    FramePop(nullptr, kPowerLocals);
    Regs.R[0] = kind;
    return;
  }
  On(BcdPrepareOperandPair, x_copy, y_copy);
  // A flag nibble of kSpecialFlags or more on either prepared copy gives the invalid kind. It is
  // written into the x copy so that the copy back at the end delivers it.
  if (BcdFlagNibble(NumberAt(x_copy)[0]) >= kSpecialFlags ||
      BcdFlagNibble(NumberAt(y_copy)[0]) >= kSpecialFlags) {
    Regs.SetER(0, x_copy);
    Regs.R[2] = BcdKindInvalid;
    BcdSetKind();
    kind = BcdKindInvalid;
  } else {
    // A negative base (radicand) takes its exponent (index) as an exact fraction where
    // one is recognised, so 0.2 reaches the worker as 1/5.
    const uint16_t operand = root ? x_copy : y_copy;
    const uint16_t base = root ? y_copy : x_copy;
    // An exponent high byte of 4 or more is read as negative. Positive numbers carry 1 there and
    // negative ones 6, as in SmallExponentCode.
    const bool negative_base = NumberAt(base)[BcdExponentHigh] >= 4;
    if (negative_base && BcdFlagNibble(NumberAt(operand)[0]) != BcdFractionForm) {
      BcdToFractionInFrame(operand, scratch);
    }
    // The entries get the copies. x_copy holds the base of a power or the index of a root,
    // matching the entries' ER0.
    kind = On(root ? BcdRootExactEntry : BcdPowerExactEntry, x_copy, y_copy);
  }
  // The result reaches the caller's x here, whichever branch produced it.
  On(BcdCopy, x, x_copy);
  FramePop(nullptr, kPowerLocals);
  Regs.R[0] = kind;
}

// The postfix pattern: a root form through the root-form operators, anything else
// through the exact one-argument entries.
void Postfix(bool reciprocal) {
  ReturnSlot frame;
  SavedRegisters er12(12, 2);
  const uint16_t x = Regs.ER(0);
  Regs.SetER(12, x);
  FramePush(nullptr, 2 * BcdBytes);
  // Two numbers are reserved, but only the upper one, BcdBytes above SP, is used here.
  const uint16_t local = static_cast<uint16_t>(Regs.SP + BcdBytes);
  uint8_t kind = 0;
  // A root form goes through the root-form operators. Its reciprocal comes from dividing a local 1
  // by it, and its cube from multiplying x by a saved copy twice.
  if (BcdFlagNibble(NumberAt(x)[0]) == CompactRootForm) {
    if (reciprocal) {
      SetSmall(local, 1);
      kind = On(RootFormDivide, local, x);
      On(BcdCopy, x, local);
    } else {
      On(BcdCopy, local, x);
      On(RootFormMultiply, x, local);
      // The kind reported is that of the second product, which holds x^3.
      kind = On(RootFormMultiply, x, local);
    }
  } else {
    kind = On(reciprocal ? BcdReciprocalExact : BcdCubeExact, x);
  }
  FramePop(nullptr, 2 * BcdBytes);
  Regs.R[0] = kind;
}

// i^k for the remainder k of |y| / 4: the part (0 real, 1 imaginary) and the sign.
struct AxisPlace {
  bool imaginary;
  bool negative;
};
// Example: y = -1 leaves remainder 1, which becomes 3 and gives -i. y = 6 leaves 2 and gives the
// negated real axis. Remainder 0 stays on the positive real axis for either sign.
AxisPlace PowerOfI(unsigned remainder, bool negative_exponent) {
  if (negative_exponent) remainder = (4 - remainder) % 4;
  return {remainder % 2 == 1, remainder >= 2};
}

}  // namespace

void BcdPowerExactEntry() {
  ExactEntry(kPowerCode);
}

void BcdRootExactEntry() {
  ExactEntry(kRootCode);
}

void BcdPowerExact() {
  PowerOrRoot(false);
}

void BcdXthRoot() {
  PowerOrRoot(true);
}

void BcdPostfixReciprocal() {
  Postfix(true);
}

void BcdPostfixCube() {
  Postfix(false);
}

void BcdComplexSquare() {
  ReturnSlot frame;
  const uint16_t z = Regs.ER(0);
  On(BcdPairMul, z, z);
}

void BcdComplexCube() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t z = Regs.ER(0);
  FramePush(nullptr, 2 * BcdBytes);
  // The copy keeps the original z while z is multiplied in place: z^2 after the first product, z^3
  // after the second.
  const uint16_t copy = Regs.SP;
  On(BcdCopyPair, copy, z);
  On(BcdPairMul, z, copy);
  const uint8_t kind = On(BcdPairMul, z, copy);
  FramePop(nullptr, 2 * BcdBytes);
  Regs.R[0] = kind;
}

void BcdPowerGeneral() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t z = Regs.ER(0);
  const uint16_t w = Regs.ER(2);
  Regs.SetER(14, z);
  Regs.SetER(12, w);
  // Only real exponents are taken. A nonzero imaginary part of w turns the result into the error
  // value.
  if (!IsZero(ImaginaryOf(w))) {
    SetPairInvalid(z);
    Regs.R[0] = BcdKindInvalid;
    return;
  }
  switch (SmallExponentCode(NumberAt(w))) {
    case 1:
      On(BcdPowerSetup, z);
      break;
    case 2:
      On(BcdComplexSquare, z);
      break;
    case 3:
      On(BcdComplexCube, z);
      break;
    default:
      On(BcdPowerGeneralCore, z, w);
      break;
  }
}

void BcdPowerGeneralCore() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t z = Regs.ER(0);
  const uint16_t y_in = Regs.ER(2);
  Regs.SetER(4, z);
  Regs.SetER(6, y_in);
  FramePush(nullptr, kCoreLocals);
  const uint16_t base = Regs.SP;                                    // a + bi
  const auto y = static_cast<uint16_t>(base + 2 * BcdBytes);        // the exponent
  const auto result = static_cast<uint16_t>(base + 3 * BcdBytes);   // two parts
  const auto work = static_cast<uint16_t>(base + 5 * BcdBytes);     // two parts
  const auto scratch = static_cast<uint16_t>(base + 7 * BcdBytes);  // two numbers
  On(BcdCopyPair, base, z);
  On(BcdCopy, y, y_in);
  bool fails = false;
  // Each of the three numbers is normalized with its flag cleared. A clear Z flag afterwards, or a
  // special lead, on any of them marks the operands as failing.
  for (const uint16_t part : {base, ImaginaryOf(base), y}) {
    On(BcdClearFlagNormalize, part);
    fails = fails || !Regs.Flag(emu::FlagZ) || NumberAt(part)[0] >= BcdSpecialLead;
  }
  const uint8_t y_sign = On(BcdSignOf, y);
  const bool whole = !fails && On(BcdIsWholeBelow1e10, y) == 0;
  const bool zero_base = IsZero(base) && IsZero(ImaginaryOf(base));
  if (fails) {
    SetPairInvalid(result);
  } else if (y_sign == BcdSignZero) {
    SetSmall(result, 1);
    SetSmall(ImaginaryOf(result), 0);
  } else if (zero_base && y_sign == BcdSignPositive) {
    SetSmall(result, 0);
    SetSmall(ImaginaryOf(result), 0);
  } else if (whole && [&] {
               On(BcdCopy, scratch, y);
               On(BcdAbs, scratch);
               return On(BcdCompare, scratch, emu::DataObjectAddress(&BcdConst13)) != BcdGreater;
             }()) {
    // Repeated multiplication, then the reciprocal for a negative exponent.
    const uint8_t times = On(BcdToByte, scratch);
    On(BcdCopyPair, result, base);
    for (uint8_t i = 1; i < times; ++i) On(BcdPairMul, result, base);
    if (y_sign == BcdSignNegative) On(BcdPowerSetup, result);
  } else if (whole && IsZero(base)) {
    // (bi)^y = b^y i^y: b^y lands on an axis by the remainder of |y| / 4.
    On(BcdCopy, result, ImaginaryOf(base));
    On(BcdPowerExact, result, y);
    On(BcdCopy, scratch, y);
    On(BcdAbs, scratch);
    On(BcdCopy, ImaginaryOf(scratch), Constant(4));
    On(BcdDivKeepSecond, scratch, ImaginaryOf(scratch));
    // After the division, the second number of scratch holds |y| mod 4. Example: for (2i)^6, 2^6 =
    // 64 and the remainder is 2, so the result is -64 on the real axis.
    const unsigned remainder = On(BcdToByte, ImaginaryOf(scratch));
    const AxisPlace place = PowerOfI(remainder, y_sign == BcdSignNegative);
    if (place.negative) On(BcdNegate, result);
    if (place.imaginary) {
      On(BcdCopy, ImaginaryOf(result), result);
      SetSmall(result, 0);
    } else {
      SetSmall(ImaginaryOf(result), 0);
    }
  } else {
    // Polar form: ln|z| = ln L + ln(1 + (S/L)^2) / 2 with L the larger part in magnitude.
    On(BcdCopy, scratch, base);
    On(BcdAbs, scratch);
    On(BcdCopy, ImaginaryOf(scratch), ImaginaryOf(base));
    On(BcdAbs, ImaginaryOf(scratch));
    const bool real_larger = On(BcdCompare, scratch, ImaginaryOf(scratch)) == BcdGreater;
    const uint16_t larger = real_larger ? scratch : ImaginaryOf(scratch);
    const uint16_t smaller = real_larger ? ImaginaryOf(scratch) : scratch;
    On(BcdDiv, smaller, larger);
    BcdLogOnePlusSquare(smaller);
    On(BcdDiv, smaller, Constant(2));
    On(BcdLn, larger);
    On(BcdAdd, larger, smaller);
    On(BcdCopy, work, larger);
    // Work becomes ln z. Its real part is ln|z| and its imaginary part is the angle of the point
    // (a, b).
    On(BcdCopy, ImaginaryOf(work), base);
    On(BcdPointAngleRad, ImaginaryOf(work), ImaginaryOf(base));
    On(BcdCopy, scratch, y);
    SetSmall(ImaginaryOf(scratch), 0);
    // Multiplying by y + 0i gives y ln z. The exponential of its real part is the modulus r, and
    // its imaginary part is the angle t of the result.
    On(BcdPairMul, work, scratch);
    On(BcdCopy, result, work);
    On(BcdExp, result);  // r
    On(BcdCopy, ImaginaryOf(result), result);
    // Both halves of scratch get t, and cos and sin replace them in place, so the two products
    // give r cos t and r sin t.
    On(BcdCopy, scratch, ImaginaryOf(work));
    On(BcdCopy, ImaginaryOf(scratch), ImaginaryOf(work));
    Regs.SetER(0, scratch);
    Regs.R[2] = kRadians;
    BcdCos();
    Regs.SetER(0, ImaginaryOf(scratch));
    Regs.R[2] = kRadians;
    BcdSin();
    On(BcdMulExact, result, scratch);
    On(BcdMulExact, ImaginaryOf(result), ImaginaryOf(scratch));
  }
  // A special part from any branch turns the whole result into the error value before it is copied
  // to z.
  if (NumberAt(result)[0] >= BcdSpecialLead || NumberAt(ImaginaryOf(result))[0] >= BcdSpecialLead)
    SetPairInvalid(result);
  On(BcdCopyPair, z, result);
  const uint8_t kind = On(BcdKind, z);
  FramePop(nullptr, kCoreLocals);
  Regs.R[0] = kind;
}

}  // namespace fw

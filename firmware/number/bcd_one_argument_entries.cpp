/*
 * One-argument entries funnel through two bodies. OneArgumentBody records the function code, turns
 * a root-form operand into a decimal for codes up to the factorial, loads a plain operand and
 * dispatches on the code to a worker, normalising only after the workers that leave a raw result.
 * IntegerPartBody truncates, or subtracts the truncation from the operand for the fractional part.
 * Both end in StoreResultAndKind, even when the operand did not load. BcdAbs and BcdLog10OnePlus
 * do their own sign and range handling.
 */
#include "firmware/number/bcd_one_argument_entries.h"

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_exact_powers.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Function codes of the one-argument body.
constexpr uint8_t kLog10 = 0;
constexpr uint8_t kLn = 1;
constexpr uint8_t kExp = 2;
constexpr uint8_t kPow10 = 3;
constexpr uint8_t kFactorial = 4;
constexpr uint8_t kSqrt = 0x11;
constexpr uint8_t kReciprocalCode = 0x12;
constexpr uint8_t kSquareCode = 0x13;
constexpr uint8_t kCubeCode = 0x14;
constexpr uint8_t kCubeRootCode = 0x15;
// The exponentials read a code word: member 6 in the groups 0x0A (e^x) and 0x09 (10^x).
constexpr uint8_t kExponentialMember = 6;
constexpr uint8_t kGroupExp = 0x0A;
constexpr uint8_t kGroupPow10 = 0x09;

constexpr uint8_t kIntPart = 0;
constexpr uint8_t kFracPart = 1;

void SetCodeWord(uint8_t group) {
  BcdFunctionCode = kExponentialMember;
  BcdFunctionGroup = group;
}

// Runs the worker of the code; true when the result still needs normalising.
bool DispatchOneArgument(uint8_t code) {
  switch (code) {
    case kLog10:
      BcdLog10Worker();
      return true;
    case kLn:
      BcdLnWorker();
      return true;
    case kExp:
      SetCodeWord(kGroupExp);
      BcdExpWorker();
      return true;
    case kPow10:
      SetCodeWord(kGroupPow10);
      BcdTenToXWorker();
      return true;
    case kFactorial:
      BcdFactorialWorker();
      return true;
    case kSqrt:
      BcdSqrtWorker();
      return false;
    case kSquareCode:
      BcdSquareWorker();
      return false;
    case kCubeCode:
      BcdCubeWorker();
      return false;
    case kCubeRootCode:
      BcdCubeRootWorker();
      return false;
    default:
      break;
  }
  // Any code past the cube root falls to the factorial worker, e.g. 0x16; only 5-0x10 and 0x12
  // reach the reciprocal below.
  if (code > kCubeRootCode) {
    BcdFactorialWorker();
    return true;
  }
  BcdReciprocalWorker();  // 5-0x10 and 0x12
  return false;
}

void OneArgumentBody(uint8_t code) {
  StandardFrame frame;
  SetFunctionCode(code);
  // Only the logarithms, exponentials and factorial (codes 0-4) unpack a root form; for the other
  // codes a root form is left as it is.
  if (code <= kFactorial) BcdUnpackRootOperand();
  if (LoadPlainOperand()) {
    BcdResultSign = 0;
    // The switch reads the stored byte BcdFunctionCode, not the argument, so it sees the code as
    // SetFunctionCode left it.
    if (DispatchOneArgument(BcdFunctionCode)) BcdNormalise();
  }
  StoreResultAndKind();
}

void IntegerPartBody(uint8_t code) {
  StandardFrame frame;
  BcdFunctionCode = code;
  BcdUnpackRootOperand();
  if (LoadPlainOperand()) {
    if (code == kIntPart) {
      BcdTruncateToInteger();
    } else {
      // W0 is kept in W3 over the truncation; after the move and the swap W0 holds x and W1 its
      // whole part, so the subtraction gives x minus the whole part with the sign of x.
      BcdMoveW0ToW3();
      BcdTruncateToInteger();
      BcdMoveW3ToW1();
      BcdSwapW0W1();
      BcdSubtractInternal();
    }
  }
  StoreResultAndKind();
}

// The high byte of the exponent word for |x| from 1 up to 10^100, either sign.

}  // namespace

void BcdLog10() {
  OneArgumentBody(kLog10);
}
void BcdLn() {
  OneArgumentBody(kLn);
}
void BcdExp() {
  OneArgumentBody(kExp);
}
void BcdPow10() {
  OneArgumentBody(kPow10);
}
void BcdFactorial() {
  OneArgumentBody(kFactorial);
}
void BcdSqrt() {
  OneArgumentBody(kSqrt);
}
void BcdReciprocal() {
  OneArgumentBody(kReciprocalCode);
}
void BcdSquare() {
  OneArgumentBody(kSquareCode);
}

void BcdAbs() {
  ReturnSlot frame;
  const uint16_t address = Regs.ER(0);
  uint8_t sign = 0;
  {
    // ER0 is restored when this block ends, so the address stays usable for BcdSetKind and
    // BcdNegate below.
    SavedRegisters er0(0, 2);
    BcdSignOf();
    sign = Regs.R[0];
  }
  if (sign == BcdSignUnclassified) {
    Regs.R[2] = BcdKindInvalid;
    BcdSetKind();
    Regs.R[0] = BcdKindInvalid;
    return;
  }
  uint8_t lead = 0;
  // LoadByte failing leaves the mark untouched; a store outside RAM is dropped anyway.
  if (LoadByte(address, lead)) {
    lead = static_cast<uint8_t>(lead & ~BcdCarriedFlag);
    StoreGroup(address, &lead, 1);
  }
  if (sign == BcdSignNegative) {
    Regs.SetER(0, address);
    BcdNegate();
  }
  Regs.R[0] = 0;
}

void BcdIntPart() {
  IntegerPartBody(kIntPart);
}

void BcdFracPart() {
  IntegerPartBody(kFracPart);
}

void BcdLog10OnePlus() {
  StandardFrame frame;
  BcdLoadW0();
  if (SlotW0.Lead() >= BcdFlaggedLead) {
    BcdSetInvalidW0();
  } else {
    // Byte +1 of the work slot is the exponent word's high byte: 2.5 has word 0x0100 (high 0x01),
    // -0.5 has 0x0599 (high 0x05), so only |x| of 1 or more takes the increment path.
    const uint8_t high = SlotW0.Bytes()[1];
    if (high == BcdPositiveUnitsHigh || high == BcdNegativeUnitsHigh) {
      BcdIncrement();
      BcdResultSign = 0;
      BcdLog10Worker();
    } else {
      // Below 1 in magnitude: 1 + x would lose the digits that matter.
      BcdLogNearOne();
    }
  }
  StoreResultAndKind();
}

}  // namespace fw

// The exact one-argument family, the postfix square, and the square root of the root sign
// with its root-form attempt.
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_exact_powers.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/statcalc/simplify_setting.h"

namespace fw {

namespace {

using emu::Regs;

// ExactFamilyCode, kept in R4.
constexpr uint8_t kReciprocalFamily = 0;
constexpr uint8_t kSquareFamily = 1;
constexpr uint8_t kSquareRootFamily = 2;
constexpr uint8_t kCubeRootFamily = 3;
constexpr uint8_t kCubeFamily = 4;
constexpr uint8_t kMultiplyCode = 6;

// The square runs the dispatcher inside a reserved area of the stack.
constexpr unsigned kSquareArea = 8;
// The postfix operators keep 28 bytes of locals.
constexpr unsigned kPostfixLocals = 2 * BcdBytes;
// The root sign's three local numbers A, B, C.
constexpr unsigned kRootSignLocals = 3 * BcdBytes;

void ExactOneArgumentBody(uint8_t family) {
  StandardFrame frame;
  Regs.R[4] = family;
  BcdFunctionCode = kMultiplyCode;
  BcdLoadW0();
  BcdCheckW0();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    switch (Regs.R[4]) {
      case kReciprocalFamily:
        BcdExactUnaryB();
        break;
      case kSquareFamily:
        FramePush(nullptr, kSquareArea);
        BcdMoveW0ToW1();
        BcdFunctionCode = kMultiplyCode;
        BcdExactArithmetic();
        FramePop(nullptr, kSquareArea);
        break;
      case kSquareRootFamily:
        BcdExactUnaryD();
        break;
      case kCubeRootFamily:
        BcdExactCubeRoot();
        break;
      default:
        BcdExactCube();
        break;
    }
  }
  StoreResultAndKind();
}

BcdNumber NumberAt(uint16_t address) {
  BcdNumber n{};
  LoadGroup(address, n.data(), BcdBytes);
  return n;
}

// Whether the natural display may show the square root of [x] as a root form: a plain
// number from 0 to below 10^7 that has an exact form (it becomes that fraction), or a
// positive fraction.
bool OffersRootForm(uint16_t x) {
  const BcdNumber n = NumberAt(x);
  const uint8_t flag = BcdFlagNibble(n[0]);
  if (flag == 0) {
    const uint16_t word = static_cast<uint16_t>(n[BcdExponentLow] | n[BcdExponentHigh] << 8);
    // A whole number has no fraction form but may still have square factors (sqrt 8).
    return word < 0x0107 && (On(BcdIsWholeBelow1e10, x) == 0 || On(BcdToFraction, x) == 0);
  }
  return flag == BcdFractionForm && n[BcdExponentHigh] == FractionSignPositive;
}

bool IsExactlyOne(uint16_t address) {
  const BcdNumber n = NumberAt(address);
  return n[0] == 1 && n[BcdExponentLow] == 0;
}

// The fraction path of the root sign under manual simplification; false when the square
// root is still to be taken of X, with `answer` set when the handler ends here.
bool RootSignOfFraction(uint16_t x, uint16_t a, uint16_t b, uint16_t c, uint8_t& answer) {
  On(BcdCopy, a, x);
  On(BcdPartConvert2, a);
  On(BcdCopy, c, a);
  On(BcdPartConvert1, x);
  On(BcdCopy, b, x);
  On(BcdSqrt, x);
  if (On(BcdIsWholeBelow1e23, x) == 0) {
    On(BcdSqrt, a);
    if (On(BcdIsWholeBelow1e23, a) == 0) {
      On(BcdWholePairFraction, x, a);
      answer = 0;
      return true;
    }
  }
  On(BcdCopy, x, b);
  On(BcdCopy, a, c);
  answer = On(BcdWholePairGcd, b, c);
  if (answer != 0) return true;
  On(BcdDiv, x, b);
  On(BcdDiv, a, b);
  if (!IsExactlyOne(a)) On(BcdWholePairFraction, x, a);
  return false;
}

}  // namespace

void BcdReciprocalExact() {
  ExactOneArgumentBody(kReciprocalFamily);
}
void BcdSquareExact() {
  ExactOneArgumentBody(kSquareFamily);
}
void BcdSqrtExact() {
  ReturnSlot frame;
  BcdPrepareOperand();
  ExactOneArgumentBody(kSquareRootFamily);
}
void BcdCubeRoot() {
  ReturnSlot frame;
  BcdPrepareOperand();
  ExactOneArgumentBody(kCubeRootFamily);
}
void BcdCubeExact() {
  ExactOneArgumentBody(kCubeFamily);
}

void BcdPostfixSquare() {
  ReturnSlot frame;
  SavedRegisters er12(12, 2);
  FramePush(nullptr, kPostfixLocals);
  const uint16_t x = Regs.ER(0);
  Regs.SetER(12, x);
  if (BcdFlagNibble(NumberAt(x)[0]) == CompactRootForm) {
    On(RootFormMultiply, x, x);
  } else {
    On(BcdSquareExact, x);
  }
  FramePop(nullptr, kPostfixLocals);
}

void BcdSqrtRootForm() {
  ReturnSlot frame;
  SavedRegisters xr4(4, 4);
  SavedRegisters qr8(8, 8);
  const uint16_t x = Regs.ER(0);
  if (NaturalDisplayOn()) {
    // An attempt that gives way leaves the operand as it came in, not as the fraction the
    // offer made of it.
    FramePush(nullptr, BcdBytes);
    const uint16_t incoming = Regs.SP;
    On(BcdCopy, incoming, x);
    const bool done = OffersRootForm(x) && On(BcdSqrtRootFormAttempt, x) != RootFormAttemptGivesWay;
    const uint8_t answer = Regs.R[0];
    if (!done) On(BcdCopy, x, incoming);
    FramePop(nullptr, BcdBytes);
    if (done) {
      SetByteFlags(answer);
      return;
    }
  }
  On(BcdSqrtExact, x);
}

void BcdRootSign() {
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  const uint16_t x = Regs.ER(0);
  Regs.SetER(8, x);
  FramePush(nullptr, kRootSignLocals);
  const uint16_t a = Regs.SP;
  const uint16_t b = static_cast<uint16_t>(a + BcdBytes);
  const uint16_t c = static_cast<uint16_t>(a + 2 * BcdBytes);
  Regs.SetER(14, a);
  Regs.SetER(12, b);
  Regs.SetER(10, c);

  uint8_t answer = 0;
  IsSimplifyManual();
  const bool manual = Regs.R[0] != 0;
  const bool fraction_path = manual && NaturalDisplayOn() && BcdFlagNibble(NumberAt(x)[0]) == BcdFractionForm;
  if (!(fraction_path && RootSignOfFraction(x, a, b, c, answer))) answer = On(BcdSqrtRootForm, x);
  FramePop(nullptr, kRootSignLocals);
  Regs.R[0] = answer;
}

}  // namespace fw

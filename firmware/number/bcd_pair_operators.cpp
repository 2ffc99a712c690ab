#include "firmware/number/bcd_pair_operators.h"

#include "firmware/eval/values/exact_trig.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_trig_entries.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint16_t kImaginary = BcdBytes;
constexpr unsigned kPairBytes = 2 * BcdBytes;

uint16_t ImaginaryOf(uint16_t value) {
  return static_cast<uint16_t>(value + kImaginary);
}

uint8_t LeadAt(uint16_t address) {
  uint8_t lead = 0;
  LoadByte(address, lead);
  return lead;
}

bool IsSpecial(uint16_t number) {
  return LeadAt(number) >= BcdSpecialLead;
}

bool IsZero(uint16_t number) {
  return On(BcdSignOf, number) == BcdSignZero;
}

void Copy(uint16_t to, uint16_t from) {
  On(BcdCopy, to, from);
}

// BcdSetSmallInt and BcdSetKind take their value in R2, so ER2 is not cleared here.
void SetSmall(uint16_t number, uint8_t value) {
  Regs.SetER(0, number);
  Regs.R[2] = value;
  BcdSetSmallInt();
}

void SetZero(uint16_t number) {
  SetSmall(number, 0);
}

void SetInvalid(uint16_t number) {
  Regs.SetER(0, number);
  Regs.R[2] = BcdKindInvalid;
  BcdSetKind();
}

// The whole value's error form: the invalid real part over a zero imaginary part.
void SetPairInvalid(uint16_t value) {
  SetInvalid(value);
  SetZero(ImaginaryOf(value));
}

// Local numbers on the emulated stack for the lifetime of the object, with ER14 as their
// frame pointer; the caller's registers R4-R15 come back at the end.
class PairFrame {
 public:
  explicit PairFrame(unsigned bytes) : bytes_(bytes) {
    FramePush(nullptr, bytes_);
    Regs.SetER(14, static_cast<uint16_t>(Regs.SP + bytes_));
  }
  ~PairFrame() { FramePop(nullptr, bytes_); }
  PairFrame(const PairFrame&) = delete;
  PairFrame& operator=(const PairFrame&) = delete;

  // The local `offset` bytes below the frame pointer.
  uint16_t At(unsigned offset) const { return static_cast<uint16_t>(Regs.SP + bytes_ - offset); }

 private:
  ReturnSlot return_slot_;
  SavedRegisters r4_to_r15_{4, 12};
  unsigned bytes_;
};

// The arithmetic operators' frame: the result at frame-84 (real) and frame-70
// (imaginary), two work numbers, and the second operand's parts at frame-28 and frame-14.
struct ArithmeticFrame {
  PairFrame frame{84};
  uint16_t re = frame.At(84);
  uint16_t im = frame.At(70);
  uint16_t t1 = frame.At(56);
  uint16_t t2 = frame.At(42);
  uint16_t c = frame.At(28);
  uint16_t d = frame.At(14);
};

// Copies the second operand into the frame; false when any part of either operand is
// special.
bool ComplexPrepare(uint16_t first, uint16_t second, const ArithmeticFrame& f) {
  Copy(f.c, second);
  Copy(f.d, ImaginaryOf(second));
  return !IsSpecial(first) && !IsSpecial(ImaginaryOf(first)) && !IsSpecial(f.c) && !IsSpecial(f.d);
}

// [to] := [x] op [y] through an exact entry.
void Exact(void (*entry)(), uint16_t to, uint16_t x, uint16_t y) {
  if (to != x) Copy(to, x);
  On(entry, to, y);
}

// The shared pattern of the four operators: the parts of R computed by `parts` from
// a + bi at `first` and c + di in the frame, then the result test and the copy back.
void PairArithmetic(void (*parts)(uint16_t a, uint16_t b, const ArithmeticFrame& f)) {
  const uint16_t first = Regs.ER(0);
  const uint16_t second = Regs.ER(2);
  ArithmeticFrame f;
  if (ComplexPrepare(first, second, f)) {
    parts(first, ImaginaryOf(first), f);
    if (IsSpecial(f.re) || IsSpecial(f.im)) SetPairInvalid(f.re);
  } else {
    SetPairInvalid(f.re);
  }
  On(BcdCopyPair, first, f.re);
  On(BcdKind, first);
}

void AddParts(uint16_t a, uint16_t b, const ArithmeticFrame& f) {
  Exact(BcdAddExact, f.re, a, f.c);
  Exact(BcdAddExact, f.im, b, f.d);
}

void SubtractParts(uint16_t a, uint16_t b, const ArithmeticFrame& f) {
  On(BcdNegate, f.c);
  On(BcdNegate, f.d);
  AddParts(a, b, f);
}

void MultiplyParts(uint16_t a, uint16_t b, const ArithmeticFrame& f) {
  // ad + bc, then ac - bd.
  Exact(BcdMulExact, f.im, a, f.d);
  Exact(BcdMulExact, f.t1, b, f.c);
  On(BcdAddExact, f.im, f.t1);
  Exact(BcdMulExact, f.re, a, f.c);
  Exact(BcdMulExact, f.t1, b, f.d);
  On(BcdSubExact, f.re, f.t1);
}

void DivideParts(uint16_t a, uint16_t b, const ArithmeticFrame& f) {
  if (IsZero(f.d)) {
    // A real divisor (zero included: the quotient entry refuses it).
    Exact(BcdExactDivCheck, f.re, a, f.c);
    Exact(BcdExactDivCheck, f.im, b, f.c);
    return;
  }
  if (IsZero(f.c)) {
    // (a + bi) / di = b/d - (a/d)i.
    Exact(BcdExactDivCheck, f.re, b, f.d);
    Exact(BcdExactDivCheck, f.im, a, f.d);
    On(BcdNegate, f.im);
    return;
  }
  // Denominator c^2 + d^2 in t2.
  Exact(BcdMulExact, f.t2, f.c, f.c);
  Exact(BcdMulExact, f.t1, f.d, f.d);
  On(BcdAddExact, f.t2, f.t1);
  // (ac + bd) / (c^2 + d^2).
  Exact(BcdMulExact, f.re, a, f.c);
  Exact(BcdMulExact, f.t1, b, f.d);
  On(BcdAddExact, f.re, f.t1);
  On(BcdExactDivCheck, f.re, f.t2);
  // (bc - ad) / (c^2 + d^2).
  Exact(BcdMulExact, f.im, b, f.c);
  Exact(BcdMulExact, f.t1, a, f.d);
  On(BcdSubExact, f.im, f.t1);
  On(BcdExactDivCheck, f.im, f.t2);
}

// The part selectors' test: a special real part makes the value invalid + 0i, R0 = 3.
bool SelectorRefuses(uint16_t value) {
  if (!IsSpecial(value)) return false;
  SetPairInvalid(value);
  Regs.R[0] = BcdKindInvalid;
  return true;
}

}  // namespace

void BcdPairAdd() {
  PairArithmetic(AddParts);
}

void BcdPairSub() {
  PairArithmetic(SubtractParts);
}

void BcdPairMul() {
  PairArithmetic(MultiplyParts);
}

void BcdPairDiv() {
  PairArithmetic(DivideParts);
}

void BcdPowerSetup() {
  const uint16_t z = Regs.ER(0);
  PairFrame frame{kPairBytes};
  const uint16_t one = frame.At(kPairBytes);
  SetSmall(one, 1);
  SetZero(ImaginaryOf(one));
  const uint8_t kind = On(BcdPairDiv, one, z);
  On(BcdCopyPair, z, one);
  Regs.R[0] = kind;
}

void BcdPolarToRect() {
  const uint16_t r = Regs.ER(0);
  const uint16_t angle = Regs.ER(2);
  PairFrame frame{kPairBytes};
  const uint16_t sine = frame.At(kPairBytes);
  const uint16_t cosine = frame.At(BcdBytes);
  bool fails = IsSpecial(r) || IsSpecial(angle) || On(BcdSignOf, r) == BcdSignNegative;
  if (!fails) {
    Copy(sine, angle);
    Copy(cosine, angle);
    // The evaluator's handlers in the current unit (R2 = 0 through On), so 30 degrees
    // gives a sine of exactly 1/2.
    uint8_t kind = On(EvalSin, sine);
    kind |= On(EvalCos, cosine);
    kind |= On(BcdMulExact, sine, r);
    kind |= On(BcdMulExact, cosine, r);
    fails = kind != 0 || IsSpecial(sine) || IsSpecial(cosine);
  }
  if (fails) {
    SetInvalid(r);
    SetInvalid(angle);
    Regs.R[0] = BcdKindInvalid;
    return;
  }
  Copy(r, cosine);
  Copy(angle, sine);
  Regs.R[0] = 0;
}

void BcdPolarPartB() {
  const uint16_t x = Regs.ER(0);
  const uint16_t y = Regs.ER(2);
  PairFrame frame{kPairBytes + BcdBytes};
  const uint16_t magnitude = frame.At(kPairBytes + BcdBytes);
  const uint16_t angle = frame.At(BcdBytes);
  if (IsSpecial(x) || IsSpecial(y)) {
    SetInvalid(x);
    SetInvalid(y);
    Regs.R[0] = BcdKindInvalid;
    return;
  }
  Copy(magnitude, x);
  Copy(ImaginaryOf(magnitude), y);
  Copy(angle, x);
  On(BcdPairMagnitude, magnitude);
  const uint8_t magnitude_kind = On(BcdKind, magnitude);
  const uint8_t angle_kind = On(BcdPointAngle, angle, y);
  Copy(x, magnitude);
  Copy(y, angle);
  Regs.R[0] = magnitude_kind != 0 ? magnitude_kind : angle_kind;
}

void BcdRealPart() {
  const uint16_t value = Regs.ER(0);
  PairFrame frame{0};
  if (SelectorRefuses(value)) return;
  SetZero(ImaginaryOf(value));
  Regs.R[0] = 0;
}

void BcdImagPart() {
  const uint16_t value = Regs.ER(0);
  PairFrame frame{0};
  if (SelectorRefuses(value)) return;
  Copy(value, ImaginaryOf(value));
  SetZero(ImaginaryOf(value));
  Regs.R[0] = 0;
}

void BcdConjugate() {
  const uint16_t value = Regs.ER(0);
  PairFrame frame{0};
  if (SelectorRefuses(value)) return;
  On(BcdNegate, ImaginaryOf(value));
  Regs.R[0] = 0;
}

void BcdArgument() {
  const uint16_t value = Regs.ER(0);
  PairFrame frame{0};
  if (SelectorRefuses(value)) return;
  for (const uint16_t part : {value, ImaginaryOf(value)}) {
    On(BcdClearFlagNormalize, part);
    if (!Regs.Flag(emu::FlagZ) || IsSpecial(part)) {
      SetPairInvalid(value);
      Regs.R[0] = BcdKindInvalid;
      return;
    }
  }
  const uint8_t kind = On(BcdPointAngle, value, ImaginaryOf(value));
  SetZero(ImaginaryOf(value));
  Regs.R[0] = kind;
}

void BcdComplexPartSelect() {
  const uint16_t value = Regs.ER(0);
  PairFrame frame{0};
  const uint8_t lead = LeadAt(value);
  if (lead >= BcdSpecialLead) {
    Regs.R[0] = static_cast<uint8_t>(lead & 0x0F);
    return;
  }
  uint8_t kind = On(BcdAdjustKeepFlag, value);
  kind |= On(BcdAdjustKeepFlag, ImaginaryOf(value));
  if (kind != 0) {
    SetPairInvalid(value);
    Regs.R[0] = BcdKindInvalid;
    return;
  }
  Regs.R[0] = 0;
}

}  // namespace fw

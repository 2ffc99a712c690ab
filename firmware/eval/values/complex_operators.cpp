/*
 * Applies arithmetic to complex values. Each value is a real part followed by an imaginary part at
 * ImaginaryPartOffset, and the operands sit at [ER12] and at its second scan slot. Add, subtract,
 * multiply and divide use the exact real routines when both imaginary parts are zero, and the pair
 * routines otherwise. Multiplying by exactly i is done by exchanging the parts and negating one of
 * them, with no rounding.
 */
#include "firmware/eval/values/complex_operators.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kSexagesimalFlag = 0x40;

uint16_t First() {
  return Regs.ER(12);
}
uint16_t Second() {
  return static_cast<uint16_t>(Regs.ER(12) + ScanSlot1);
}
uint16_t ImaginaryOf(uint16_t value) {
  return static_cast<uint16_t>(value + ImaginaryPartOffset);
}

uint8_t ByteAt(uint16_t address) {
  const uint8_t* host = emu::EmuHostAddress(address);
  // An address with no host memory reads as 0.
  return host != nullptr ? *host : 0;
}

bool IsZero(uint16_t number) {
  // ER0 comes back on return. The sign in R0 is read in the return expression, before the guard
  // restores it.
  SavedRegisters er0(0, 2);
  Regs.SetER(0, number);
  BcdSignOf();
  return Regs.R[0] == BcdSignZero;
}

// Both operands real: the routine on the real parts; else the pair routine.
void RealOrPair(void (*real)(), void (*pair)()) {
  ReturnSlot frame;
  BothImagPartsZero();
  const bool both_real = Regs.Flag(emu::FlagZ);
  Regs.SetER(0, First());
  Regs.SetER(2, Second());
  (both_real ? real : pair)();
}

void Copy(uint16_t destination, uint16_t source) {
  Regs.SetER(0, destination);
  Regs.SetER(2, source);
  BcdCopy();
}

// (a + bi) x i = -b + ai, exchanged without rounding.
void TimesImaginaryUnit() {
  const uint16_t first = First();
  const uint16_t scratch = Second();
  // The real part is parked in the second operand's slot, overwriting the i operand, which is no
  // longer needed. The imaginary part is then copied into the real part and negated.
  Copy(scratch, first);
  Copy(first, ImaginaryOf(first));
  Regs.SetER(0, first);
  BcdNegate();
  Copy(ImaginaryOf(first), scratch);
  const auto lead = static_cast<uint8_t>(ByteAt(ImaginaryOf(first)) & ~kSexagesimalFlag);
  emu::EmuStore(ImaginaryOf(first), &lead, 1);
  Regs.R[0] = 0;
}

bool IsImaginaryUnit(uint16_t value) {
  // The lead-byte test rejects most values before the full comparison with the constant.
  if (!IsZero(value) || ByteAt(ImaginaryOf(value)) != 0x01) return false;
  Regs.SetER(0, ImaginaryOf(value));
  Regs.SetER(2, emu::DataObjectAddress(&BcdConstImage[1]));
  BcdCompare();
  return Regs.R[0] == BcdEqual;
}

}  // namespace

void BothImagPartsZero() {
  SavedRegisters xr0(0, 4);
  const bool zero = IsZero(ImaginaryOf(Regs.ER(0))) && IsZero(ImaginaryOf(Second()));
  Regs.SetFlag(emu::FlagZ, zero);
}

void ComplexAdd() {
  RealOrPair(BcdAddExact, BcdPairAdd);
}

void ComplexSubtract() {
  RealOrPair(BcdSubExact, BcdPairSub);
}

void ComplexMultiply() {
  ReturnSlot frame;
  BothImagPartsZero();
  const bool both_real = Regs.Flag(emu::FlagZ);
  // The i shortcut is tried only when some imaginary part is nonzero, which always holds when the
  // second operand is i.
  if (!both_real && IsImaginaryUnit(Second())) {
    TimesImaginaryUnit();
    return;
  }
  Regs.SetER(0, First());
  Regs.SetER(2, Second());
  (both_real ? BcdMulExact : BcdPairMul)();
}

void ComplexDivide() {
  RealOrPair(BcdDivExact, BcdPairDiv);
}

void ComplexNegate() {
  ReturnSlot frame;
  const uint16_t first = Regs.ER(0);
  Regs.SetER(0, ImaginaryOf(first));
  BcdNegate();
  // The real part is negated only after the imaginary negation succeeds. It is taken from [ER12]
  // rather than from the saved ER0.
  if (Regs.R[0] != 0) return;
  Regs.SetER(0, Regs.ER(12));
  BcdNegate();
}

void ComplexPostfixReciprocal() {
  ReturnSlot frame;
  const uint16_t first = Regs.ER(0);
  // A zero lead byte in the imaginary part selects the real reciprocal; any other value goes to
  // BcdPowerSetup.
  if (ByteAt(ImaginaryOf(first)) == 0) {
    BcdPostfixReciprocal();
  } else {
    BcdPowerSetup();
  }
}

void EvalPolarEntry() {
  ReturnSlot frame;
  const uint16_t angle = Regs.ER(2);
  BcdPolarToRect();
  // On failure the status from BcdPolarToRect stays in R0, and no imaginary part is written.
  if (Regs.R[0] != 0) return;
  // The angle's address was saved before the conversion, since ER2 may not survive it.
  Copy(ImaginaryOf(Regs.ER(12)), angle);
  Regs.R[0] = 0;
}

}  // namespace fw

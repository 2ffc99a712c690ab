#include "firmware/number/bcd_kernels.h"

#include <utility>

#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_wide_arithmetic.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// BcdKernelMode: what a phase does.
constexpr uint8_t kFactors = 0x00;    // divide by or multiply with the factors 1 + 10^-k
constexpr uint8_t kVector = 0x02;     // vectoring or rotation by the angles atan 10^-k
constexpr uint8_t kLogSum = 0x08;     // subtract or sum the logarithm constants
constexpr uint8_t kAtanSum = 0x0A;    // subtract or sum the arctangent constants
constexpr uint8_t kPastTable = 0x08;  // BcdKernelPastTable once the counter wrapped
constexpr uint8_t kNoUpdate = 2;      // BcdKernelShiftCode below this: W1 stays
// Byte +0 of W2 counts the recombination steps still to run after the current one, down
// from 24: the phase ends on the borrow after the 25th step.
constexpr uint8_t kRecombineSteps = 0x18;
constexpr uint8_t kUnitsLead = 0x10;  // 1.0 with d1 as the units digit
// Damaged digits need never borrow, so both counts of the extraction are bounded. A digit
// counts up to 9 at most (a tenth fit would carry into the digit before it), so its count
// stops where a nibble ends. Without a fit the accumulator only moves up, so on decimal
// digits the first digit enters within 26 steps (after those it is zero and nothing fits)
// and reaches d2 within 24 more.
constexpr unsigned kMostFits = 15;
constexpr unsigned kMostExtractionSteps = 26 + 26;

uint8_t& StepCounter() {
  return SlotW0.Bytes()[0];
}

// The step counter moves in BCD; going down from 00 it wraps to 99.
uint8_t CounterDown(uint8_t counter, bool* wrapped = nullptr) {
  bool borrow = false;
  const uint16_t r = BcdWordSubtract(counter, 1, &borrow);
  if (wrapped != nullptr) *wrapped = borrow;
  return static_cast<uint8_t>(r);
}

uint8_t CounterUp(uint8_t counter) {
  return static_cast<uint8_t>(BcdWordAdd(counter, 1));
}

bool WideIsZero(const WorkSlot& slot) {
  for (unsigned i = 1; i < BcdSlotBytes; ++i)
    if (slot.Bytes()[i] != 0) return false;
  return true;
}

void WideTimesTen(const WorkSlot& slot) {
  slot.WritePackedWide(ShiftPackedUp<26>(slot.ReadPackedWide(), 1));
}

void WideDivTen(const WorkSlot& slot) {
  slot.WritePackedWide(ShiftPackedDown<26>(slot.ReadPackedWide(), 1));
}

// The digit register W2: the newest digit sits in d26, the low nibble of byte +1.
uint8_t& NewestDigitByte() {
  return SlotW2.Bytes()[1];
}

// W3 := its wide value shifted right by BcdKernelShiftCode - 2 digits; the caller combines
// it with W1.
void ShiftW3ForUpdate() {
  BcdShiftCount = static_cast<uint8_t>(BcdKernelShiftCode - kNoUpdate);
  BcdAlignOperandW3();
}

void CopyForUpdate(uint8_t mode) {
  if (mode == kFactors) SlotW3.CopyFrom(SlotW1);
  if (mode == kVector) SlotW3.CopyFrom(SlotW0);
}

// W0 := W0 - W1 when that does not go below zero, with C set when it would have. On
// decimal digits the comparison comes first: W0 is then left as the subtraction and its
// undoing would leave it, and C as the undoing's carry. Other nibbles take both steps.
bool SubtractW1IfItFits() {
  const PackedDigits w0 = SlotW0.ReadPackedWide();
  const PackedDigits w1 = SlotW1.ReadPackedWide();
  if (!HasNonDigit(w0) && !HasNonDigit(w1) && LessPacked(w0, w1)) {
    Regs.SetFlag(emu::FlagC, true);
    return false;
  }
  BcdWideSubW0W1();
  if (!Regs.Flag(emu::FlagC)) return true;
  BcdWideAddW0W1();
  return false;
}

void Extract() {
  for (unsigned step = 0; step < kMostExtractionSteps; ++step) {
    BcdKernelStepSetup();
    const uint8_t mode = BcdKernelMode;
    for (unsigned fits = 0; fits < kMostFits; ++fits) {
      CopyForUpdate(mode);
      if (!SubtractW1IfItFits()) break;
      NewestDigitByte() = static_cast<uint8_t>(BcdWordAdd(NewestDigitByte(), 1));
      if (BcdKernelShiftCode >= kNoUpdate) {
        // W3 is restored afterwards: the next pass copies it afresh.
        const PackedDigits unshifted = SlotW3.ReadPackedWide();
        ShiftW3ForUpdate();
        BcdWideAddW1W3();
        SlotW3.WritePackedWide(unshifted);
      }
    }
    if (SlotW2.Lead() != 0) return;  // 25 digits, the first non-zero one in d2
    WideTimesTen(SlotW0);
    WideTimesTen(SlotW2);
    bool wrapped = false;
    StepCounter() = CounterDown(StepCounter(), &wrapped);
    if (wrapped) BcdKernelPastTable = kPastTable;
  }
}

void Recombine() {
  for (;;) {
    BcdKernelStepSetup();
    const uint8_t mode = BcdKernelMode;
    CopyForUpdate(mode);
    while ((NewestDigitByte() & 0x0F) != 0) {
      --NewestDigitByte();
      BcdWideAddW0W1();
      if (BcdKernelShiftCode < kNoUpdate) continue;
      ShiftW3ForUpdate();
      if (mode == kVector) {
        BcdWideSubW1W3();
        SlotW3.CopyFrom(SlotW0);
      } else {
        BcdWideAddW1W3();
        SlotW3.CopyFrom(SlotW1);
      }
    }
    uint8_t& remaining = SlotW2.Bytes()[0];
    if (remaining == 0) return;  // the borrow after the 25th step
    --remaining;
    WideDivTen(SlotW0);
    WideDivTen(SlotW2);
    StepCounter() = CounterUp(StepCounter());
  }
}

// W0's accumulator becomes an ordinary number: the exponent from the counter, the lead
// digit moved to d2, rounded at d25.
void AssembleResult() {
  if (!WideIsZero(SlotW0)) {
    uint16_t exponent = StepCounter();
    PackedDigits w = SlotW0.ReadPackedWide();
    while (DigitAt(w, 25) != 0) {
      w = ShiftPackedDown<26>(w, 1);
      exponent = BcdWordAdd(exponent, 1);
    }
    while (DigitAt(w, 24) == 0) {
      w = ShiftPackedUp<26>(w, 1);
      exponent = BcdWordSubtract(exponent, 1);
    }
    PackedDigits half;
    SetDigit(half, 1, 5);
    AddPacked<26>(w, half);  // a carry into d1 is left for the normalisation
    SlotW0.WritePackedWide(w);
    SlotW0.SetExponentWord(exponent);
  }
  BcdNormalise();
}

void FinishLogarithm() {
  SlotW1.CopyFrom(SlotW0);
  SlotW0.Clear();
  SlotW0.SetLead(static_cast<uint8_t>(BcdIntExponent));
  SlotW0.SetExponentWord(0x0100);
  BcdNormalise();
}

void FinishRotation() {
  uint8_t* w0 = SlotW0.Bytes();
  uint8_t* w1 = SlotW1.Bytes();
  for (unsigned i = 2; i < BcdSlotBytes; ++i) std::swap(w0[i], w1[i]);
  SlotW1.SetExponentWord(SlotW0.ExponentWord());
  SlotW0.SetExponentWord(0x0099);
  BcdNormalise();
}

// The table index of the step: k + 1 for a position k that has its own table entry, 0
// for the positions that share the asymptotic one.
uint8_t StepTableIndex(uint8_t counter, bool log_tables) {
  if (BcdKernelPastTable != 0) return 0;
  const unsigned t = counter >> 4;
  const unsigned u = counter & 0x0F;
  if (t == 9) return static_cast<uint8_t>(10 - u);
  if (log_tables) {
    if (t == 8) return static_cast<uint8_t>(20 - u);
    if (t == 7 && u >= 4) return static_cast<uint8_t>(30 - u);
    return 0;
  }
  if (t == 8 && u >= 7) return static_cast<uint8_t>(20 - u);
  return 0;
}

}  // namespace

namespace kernel {

bool Begin(uint8_t extraction_mode, bool counter_from_exponent) {
  if (SlotW0.IsSpecial()) return false;
  BcdKernelMode = extraction_mode;
  if (counter_from_exponent) StepCounter() = CounterDown(StepCounter());
  SlotW2.Clear();
  SlotW2.Bytes()[0] = kRecombineSteps;
  BcdKernelPastTable = 0;
  return true;
}

void ExtractDigits() {
  if (!WideIsZero(SlotW0)) Extract();
}

void RecombineAndAssemble() {
  SlotW1.Clear();
  SlotW1.SetLead(kUnitsLead);
  const uint8_t recombination_mode = static_cast<uint8_t>((BcdKernelMode + 8) & 0x0F);
  BcdKernelMode = recombination_mode;
  Recombine();
  AssembleResult();
  if (recombination_mode == kLogSum) FinishLogarithm();
  if (recombination_mode == kVector) FinishRotation();
}

}  // namespace kernel

namespace {

void RunKernel(uint8_t extraction_mode, bool counter_from_exponent) {
  ReturnSlot frame;
  if (!kernel::Begin(extraction_mode, counter_from_exponent)) return;
  kernel::ExtractDigits();
  kernel::RecombineAndAssemble();
}

}  // namespace

void BcdKernelStepSetup() {
  ReturnSlot frame;
  const uint8_t mode = BcdKernelMode;
  const bool log_tables = mode == kFactors || mode == kLogSum;
  const uint8_t i = StepTableIndex(StepCounter(), log_tables);
  switch (mode) {
    case kFactors:
      BcdKernelShiftCode = static_cast<uint8_t>(i + 1);
      break;
    case kVector:
      BcdKernelShiftCode = static_cast<uint8_t>(2 * i);
      break;
    case kLogSum:
      Regs.R[2] = i;
      BcdLoadLogConstant();
      BcdKernelShiftCode = 0;
      break;
    default:
      Regs.R[2] = i;
      BcdLoadAtanConstant();
      BcdKernelShiftCode = 0;
      break;
  }
}

void BcdLogCore() {
  RunKernel(kFactors, true);
}
void BcdAtanCore() {
  RunKernel(kVector, true);
}
void BcdExpCore() {
  RunKernel(kLogSum, false);
}
void BcdSinCosCore() {
  RunKernel(kAtanSum, false);
}

void LoadKernelOneW1() {
  SlotW1.Clear();
  SlotW1.SetLead(0x01);
}

}  // namespace fw

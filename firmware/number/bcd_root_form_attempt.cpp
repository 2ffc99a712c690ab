// The root-form attempt of the exact square root: sqrt(n / d) = sqrt(n d) / d, with the
// square factors of n d taken out, kept as a compact root form (or an exact value) when it
// fits.
#include "firmware/eval/values/root_form_terms.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using emu::Regs;

// Record 0: a, b, c, d, e, f; the fraction's numerator goes to d and its denominator to f.
constexpr unsigned kCoefficient = 3;
constexpr unsigned kRadicand = 4;
constexpr unsigned kDenominator = 5;
constexpr unsigned kSquareFactor = 27;
constexpr unsigned kSquareFree = 28;
constexpr unsigned kProductIndex = 29;

uint16_t ElementAddress(unsigned index) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + BcdBytes * index);
}

BcdNumber ElementAt(unsigned index) {
  BcdNumber n{};
  LoadGroup(ElementAddress(index), n.data(), BcdBytes);
  return n;
}

// Digits of a whole element, from its exponent byte: below `most` digits.
bool FewerDigitsThan(unsigned index, uint8_t most) {
  return ElementAt(index)[BcdExponentLow] < most;
}

void WithIndexes(void (*routine)(), unsigned r0, unsigned r1, unsigned r2, unsigned r3 = 0) {
  Regs.R[0] = static_cast<uint8_t>(r0);
  Regs.R[1] = static_cast<uint8_t>(r1);
  Regs.R[2] = static_cast<uint8_t>(r2);
  Regs.R[3] = static_cast<uint8_t>(r3);
  routine();
}

bool Attempt(uint16_t x) {
  Regs.SetER(0, x);
  Regs.R[2] = 0;
  BcdFractionToPair();
  // Zero would pack a square root of 0.
  if (ElementAt(kCoefficient)[0] == 0) return false;
  if (!FewerDigitsThan(kCoefficient, 7) || !FewerDigitsThan(kDenominator, 4)) return false;
  WithIndexes(BcdRootWorkMultiply, kCoefficient, kDenominator, kProductIndex);
  On(RootFormDigitStep, ElementAddress(kSquareFactor), ElementAddress(kProductIndex));
  WithIndexes(BcdRootFormPartCopy, kSquareFactor, kCoefficient, 0);
  WithIndexes(BcdRootFormPartCopy, kSquareFree, kRadicand, 0);
  WithIndexes(BcdReducePair, kCoefficient, kDenominator, kCoefficient, kDenominator);
  // The packed limits: coefficient and denominator up to 99, radicand up to 999.
  if (!FewerDigitsThan(kCoefficient, 2) || !FewerDigitsThan(kRadicand, 3) ||
      !FewerDigitsThan(kDenominator, 2))
    return false;
  Regs.R[0] = 0;
  Regs.SetER(2, x);
  BcdRootFormCombine();
  return true;
}

}  // namespace

void BcdSqrtRootFormAttempt() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const bool combined = Attempt(Regs.ER(0));
  AnswerByte(combined ? Regs.R[0] : RootFormAttemptGivesWay);
}

}  // namespace fw

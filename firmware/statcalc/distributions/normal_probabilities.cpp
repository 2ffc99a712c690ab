// P(t), Q(t) and R(t) of the statistics mode from the polynomial approximation of the normal
// upper tail (Abramowitz and Stegun 26.2.17, absolute error below 7.5E-8), rounded to five
// significant digits.
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/distributions/distr_steps.h"
#include "firmware/statcalc/distributions/normal_upper_tail.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using distr::Copy;

// Slots of the statistics work frame: 2 holds working values and the final probability, 3 the
// upper tail, 5 the variable u of the approximation, and 6 the coefficient last loaded or a small
// constant.
constexpr unsigned SlotWork = 2;
constexpr unsigned SlotTail = 3;
constexpr unsigned SlotU = 5;
constexpr unsigned SlotCoefficient = 6;
constexpr unsigned CoefficientP = 0;
// The exponent word of |t| = 1000: from there on the tail is below every number.
constexpr uint16_t NegligibleTailWord = 0x0103;
// One more than the significant digits P, Q and R keep.
constexpr uint8_t RoundingDigits = 6;
// Compared with the high byte of a result's exponent word; at or above it the rounded result is
// taken as negative.
constexpr uint8_t NegativeWordHigh = 0x05;

// The two bytes from BcdExponentLow on, low byte first.
uint16_t ExponentWord(uint16_t at) {
  uint8_t bytes[2] = {0, 0};
  LoadGroup(static_cast<uint16_t>(at + BcdExponentLow), bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// 0.5: the digit 5 with the exponent word of 10^-1.
void SetHalf(uint16_t at) {
  emu::Regs.SetER(0, at);
  emu::Regs.R[2] = 5;
  BcdSetSmallInt();
  const uint8_t word[2] = {0x99, 0x00};
  StoreGroup(static_cast<uint16_t>(at + BcdExponentLow), word, 2);
}

void SetOne(uint16_t at) {
  emu::Regs.SetER(0, at);
  emu::Regs.R[2] = 1;
  BcdSetSmallInt();
}

// t's address, saved by the frame's owner at ER14 - 2.
uint16_t StatWorkFrameDestination() {
  uint8_t bytes[2] = {0, 0};
  LoadGroup(static_cast<uint16_t>(emu::Regs.ER(14) - 2), bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// Hands the index over in R0, the register LoadNormalTailCoef reads.
void LoadCoefficient(uint8_t index) {
  emu::Regs.R[0] = index;
  LoadNormalTailCoef();
}

enum class Probability { Below, Between, Above };

// The argument in ER0 is replaced by the result, and R0 answers its kind; special arguments only
// answer StatKindOf. With U = 1 - Φ(|t|), P is U for t < 0 and 1 - U otherwise, Q is 0.5 - U, and
// R mirrors P. Example: t = 1 gives U ≈ 0.15866, P ≈ 0.84134, Q ≈ 0.34134, R ≈ 0.15866.
void NormalProbability(Probability which) {
  const uint16_t argument = emu::Regs.ER(0);
  uint8_t kind = 0;
  {
    StatWorkFrame frame(argument);
    if (StatIsSpecial(argument)) {
      kind = StatKindOf(argument);
    } else {
      NormalUpperTail();
      const uint16_t result = StatSlot(SlotWork);
      const uint16_t tail = StatSlot(SlotTail);
      const bool negative = On(BcdSignOf, argument) == BcdSignNegative;
      const auto one_minus_tail = [&] {
        SetOne(result);
        On(BcdSubAlt, result, tail);
      };
      switch (which) {
        case Probability::Below:
          if (negative)
            Copy(result, tail);
          else
            one_minus_tail();
          break;
        case Probability::Between:
          SetHalf(result);
          On(BcdSubAlt, result, tail);
          break;
        case Probability::Above:
          if (negative)
            one_minus_tail();
          else
            Copy(result, tail);
          break;
      }
      On(BcdRoundDigits, result, RoundingDigits);
      // A tiny negative 0.5 - U or 1 - U is no probability.
      if ((ExponentWord(result) >> 8) >= NegativeWordHigh) {
        emu::Regs.SetER(0, result);
        emu::Regs.R[2] = 0;
        BcdSetSmallInt();
      }
      Copy(argument, result);
      kind = On(BcdKind, argument);
    }
  }
  // Outside the block, so the work frame is gone before R0 is answered.
  AnswerByte(kind);
}

}  // namespace

// Copies the entry BcdBytes × R0 past the table's start into slot 6.
void LoadNormalTailCoef() {
  const uint8_t index = emu::Regs.R[0];
  Copy(StatSlot(SlotCoefficient),
       static_cast<uint16_t>(emu::DataObjectAddress(&NormalTailCoefficients) + BcdBytes * index));
}

// Works on a normalised copy of |t|. Zero gives U = 0.5 and an exponent word from
// NegligibleTailWord on gives U = 0, both answering 0. Otherwise u = 1/(1 + p|t|), the polynomial
// is b1u + … + b5u⁵, and U is e^(-t²/2)/√(2π) times it. Example: t = 1 gives e^-0.5/√(2π) ≈
// 0.24197 and U ≈ 0.15866.
void NormalUpperTail() {
  const uint16_t work = StatSlot(SlotWork);
  const uint16_t tail = StatSlot(SlotTail);
  const uint16_t u = StatSlot(SlotU);
  const uint16_t coefficient = StatSlot(SlotCoefficient);
  const uint16_t t = StatWorkFrameDestination();
  Copy(work, t);
  On(BcdDropFlag, work);
  On(BcdNormalizeCode3, work);
  if (On(BcdSignOf, work) == BcdSignZero) {
    SetHalf(tail);
    AnswerByte(0);
    return;
  }
  On(BcdAbs, work);
  if (ExponentWord(work) >= NegligibleTailWord) {
    emu::Regs.SetER(0, tail);
    emu::Regs.R[2] = 0;
    BcdSetSmallInt();
    AnswerByte(0);
    return;
  }
  LoadCoefficient(CoefficientP);
  On(BcdMul, work, coefficient);
  SetOne(u);
  // Forms 1 + p|t| in work, then u = 1 / (1 + p|t|).
  On(BcdAddAlt, work, u);
  On(BcdDiv, u, work);
  // Horner from b5 down to b1.
  Copy(work, u);
  LoadCoefficient(5);
  On(BcdMul, work, coefficient);
  LoadCoefficient(4);
  On(BcdAdd, work, coefficient);
  // Runs k = 3, 2, 1 and stops before 0; each pass is work = work × u + b_k.
  for (uint8_t k = 3; k >= 1; --k) {
    On(BcdMul, work, u);
    LoadCoefficient(k);
    On(BcdAdd, work, coefficient);
  }
  // u now holds Σ b_k u^k.
  On(BcdMul, u, work);
  // e^(-t²/2) / √(2π) times the polynomial.
  Copy(tail, t);
  On(BcdSquare, tail);
  // Slot 6 is reused to hold 2, first as the divisor of t² and then as the factor of 2π.
  emu::Regs.SetER(0, coefficient);
  emu::Regs.R[2] = 2;
  BcdSetSmallInt();
  On(BcdDiv, tail, coefficient);
  On(BcdNegate, tail);
  On(BcdExp, tail);
  On(BcdMul, tail, u);
  emu::Regs.SetER(0, work);
  BcdLoadPi();
  On(BcdMul, work, coefficient);
  On(BcdSqrt, work);
  On(BcdDiv, tail, work);
  AnswerByte(On(BcdKind, tail));
}

void StatNormalP() {
  NormalProbability(Probability::Below);
}
void StatNormalQ() {
  NormalProbability(Probability::Between);
}
void StatNormalR() {
  NormalProbability(Probability::Above);
}

}  // namespace fw

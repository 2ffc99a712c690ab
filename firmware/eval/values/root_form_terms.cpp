/*
 * Provides the element-level steps of the root-form operators on ROOTCALWORK. Each term is three
 * consecutive elements (coefficient, radicand, denominator) for
 * coefficient·sqrt(radicand)/denominator. Operands copied to elements 30 and 31 are classified and
 * unpacked into terms. Sums and products are formed with the BcdRootWork routines, and each
 * result's coefficient and denominator are reduced after counting the parts whose exponent passes
 * 0x0E. Elements 27-29 are scratch shared by swaps, sums and products, so none of these calls may
 * keep data there across another.
 */
#include "firmware/eval/values/root_form_terms.h"

#include <optional>

#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_whole_values.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using emu::Regs;
using Wide = __int128;

constexpr unsigned kTermBytes = 3 * BcdBytes;
// kSwapTerm and kSquareFactor name one element: a swap overwrites the square factor.
constexpr unsigned kSwapTerm = 27;
constexpr unsigned kSquareFactor = 27;
constexpr unsigned kSquareFree = 28;
constexpr unsigned kRadicandProduct = 29;
constexpr unsigned kFirstCopy = 30;
constexpr unsigned kSecondCopy = 31;
// Seventy bytes reserved and released on the emulated stack around RootFormDigitStep's work.
constexpr unsigned kDigitStepLocals = 5 * BcdBytes;
constexpr int kFailedDivisorsAllowed = 28;

uint16_t ElementAddress(unsigned index) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + BcdBytes * index);
}

BcdNumber Load(uint16_t address) {
  BcdNumber n{};
  LoadGroup(address, n.data(), BcdBytes);
  return n;
}

void Store(uint16_t address, const BcdNumber& n) {
  StoreGroup(address, n.data(), BcdBytes);
}

void CopyBytes(uint16_t to, uint16_t from, unsigned n) {
  // Holds at most one term, so n must not exceed kTermBytes.
  uint8_t buffer[kTermBytes] = {};
  LoadGroup(from, buffer, n);
  StoreGroup(to, buffer, n);
}

// The number 1, the denominator an empty term keeps.
BcdNumber One() {
  BcdNumber n{};
  n[0] = 1;
  n[BcdExponentHigh] = 0x01;
  return n;
}

uint8_t ClassOf(uint16_t address) {
  const BcdNumber n = Load(address);
  const uint8_t flag = BcdFlagNibble(n[0]);
  if (flag == CompactRootForm) return ExactClassRootForm;
  if (flag == BcdFractionForm) return ExactClassFraction;
  // A small integer is a plain whole number whose exponent low byte is at most 0x07, so below 10^8
  // for a non-negative exponent.
  if (flag == 0 && On(BcdIsWholeBelow1e23, address) == 0 && n[BcdExponentLow] <= 0x07)
    return ExactClassSmallInteger;
  return ExactClassOther;
}

void UnpackAt(unsigned element, unsigned base) {
  // Root forms unpack into two terms; fractions and small integers go through BcdFractionToPair.
  void (*const unpack)() =
      ClassOf(ElementAddress(element)) == ExactClassRootForm ? BcdRootFormUnpack : BcdFractionToPair;
  Regs.SetER(0, ElementAddress(element));
  Regs.R[2] = static_cast<uint8_t>(base);
  unpack();
}

// Element arithmetic: element r := element x op element y.
void Work(void (*op)(), unsigned x, unsigned y, unsigned r) {
  Regs.R[0] = static_cast<uint8_t>(x);
  Regs.R[1] = static_cast<uint8_t>(y);
  Regs.R[2] = static_cast<uint8_t>(r);
  op();
}

void CopyElement(unsigned from, unsigned to) {
  Regs.R[0] = static_cast<uint8_t>(from);
  Regs.R[1] = static_cast<uint8_t>(to);
  BcdRootFormPartCopy();
}

bool OverTenDigits(unsigned index) {
  const uint8_t exponent = Load(ElementAddress(index))[BcdExponentLow];
  return exponent > 0x0E;
}

// The count of oversized coefficient and denominator of term r, then the pair reduced.
void CountAndReduce(unsigned r) {
  const uint8_t count = static_cast<uint8_t>(OverTenDigits(r) + OverTenDigits(r + 2));
  Regs.R[0] = static_cast<uint8_t>(r);
  Regs.R[1] = static_cast<uint8_t>(r + 2);
  Regs.R[2] = static_cast<uint8_t>(r);
  Regs.R[3] = static_cast<uint8_t>(r + 2);
  BcdReducePair();
  // The count of oversized parts, 0 to 2, is taken before the reduction and answered in R0.
  AnswerByte(count);
}

}  // namespace

void CopyRootOperands() {
  CopyBytes(ElementAddress(kFirstCopy), Regs.ER(0), BcdBytes);
  CopyBytes(ElementAddress(kSecondCopy), Regs.ER(2), BcdBytes);
}

void ClassifyExactOperand() {
  ReturnSlot frame;
  SavedRegisters r2_to_r15(2, 14);
  const uint8_t type = ClassOf(Regs.ER(0));
  Regs.R[0] = type;
}

void UnpackExactOperands() {
  ReturnSlot frame;
  SavedRegisters r2_to_r15(2, 14);
  const unsigned base = Regs.R[0];
  const bool keep_integer = Regs.R[1] != 0;
  const uint8_t first = ClassOf(ElementAddress(kFirstCopy));
  const uint8_t second = ClassOf(ElementAddress(kSecondCopy));
  // One code for the pair: values below ExactClassOther mean both operands can be unpacked;
  // otherwise nothing is unpacked.
  const auto code = static_cast<uint8_t>(first + 2 * second);
  if (code < ExactClassOther) {
    // A kept small integer stays packed in element 30 for ScaleRootTerm, and the second operand's
    // terms sit six elements after the first's.
    if (!(keep_integer && first == ExactClassSmallInteger)) UnpackAt(kFirstCopy, base);
    UnpackAt(kSecondCopy, base + 6);
  }
  Regs.R[0] = code;
}

void DecimalRootOperands() {
  ReturnSlot frame;
  const uint16_t destination = Regs.ER(0);
  On(BcdPrepareOperand, ElementAddress(kFirstCopy));
  On(BcdPrepareOperand, ElementAddress(kSecondCopy));
  CopyBytes(destination, ElementAddress(kFirstCopy), BcdBytes);
  // ER0 := the second operand, ready as the right-hand side of the caller's decimal operation.
  Regs.SetER(0, ElementAddress(kSecondCopy));
}

void RootElementLead() {
  AnswerByte(Load(ElementAddress(Regs.R[0]))[0]);
}

void CompareRootElements() {
  ReturnSlot frame;
  SavedRegisters r2_to_r15(2, 14);
  const uint8_t relation = On(BcdCompare, ElementAddress(Regs.R[0]), ElementAddress(Regs.R[1]));
  Regs.R[0] = relation;
  Regs.SetFlag(emu::FlagZ, relation == BcdEqual);
}

void CopyRootTerm() {
  CopyBytes(ElementAddress(Regs.R[1]), ElementAddress(Regs.R[0]), kTermBytes);
}

void SwapRootTerms() {
  const unsigned first = Regs.R[0];
  const unsigned second = Regs.R[1];
  // Element 27 onward is the swap buffer, so elements 27-29 are overwritten.
  CopyBytes(ElementAddress(kSwapTerm), ElementAddress(first), kTermBytes);
  CopyBytes(ElementAddress(first), ElementAddress(second), kTermBytes);
  CopyBytes(ElementAddress(second), ElementAddress(kSwapTerm), kTermBytes);
}

void OrderRootTermPair() {
  ReturnSlot frame;
  SavedRegisters r0_to_r15(0, 16);
  const unsigned first = Regs.R[0];
  const unsigned second = Regs.R[1];
  // Only a strictly greater radicand swaps, so equal radicands keep their order.
  if (On(BcdCompare, ElementAddress(first + 1), ElementAddress(second + 1)) == BcdGreater) {
    Regs.R[0] = static_cast<uint8_t>(first);
    Regs.R[1] = static_cast<uint8_t>(second);
    SwapRootTerms();
  }
}

void ClearRootTerm() {
  const unsigned term = Regs.R[0];
  Store(ElementAddress(term), BcdNumber{});
  Store(ElementAddress(term + 1), BcdNumber{});
  Store(ElementAddress(term + 2), One());
}

void RootElementOverTenDigits() {
  AnswerByte(OverTenDigits(Regs.R[0]) ? 1 : 0);
}

void AddLikeRootTerms() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned i = Regs.R[0];
  const unsigned j = Regs.R[1];
  const unsigned r = Regs.R[2];
  // Like terms over a shared radicand: (ai·cj + ci·aj) / (ci·cj) with i's radicand, so 1/2 sqrt 3
  // + 1/3 sqrt 3 gives 5/6 sqrt 3. The cross products wait in 27 and 28, so r may equal i.
  Work(BcdRootWorkMultiply, i, j + 2, 27);
  Work(BcdRootWorkMultiply, i + 2, j, 28);
  Work(BcdRootWorkAdd, 27, 28, r);
  CopyElement(i + 1, r + 1);
  Work(BcdRootWorkMultiply, i + 2, j + 2, r + 2);
  CountAndReduce(r);
}

void MultiplyRootTerms() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned i = Regs.R[0];
  const unsigned j = Regs.R[1];
  const unsigned r = Regs.R[2];
  // RootFormDigitStep splits the radicand product as k²·m into elements 27 and 28: sqrt 6 · sqrt
  // 10 = sqrt 60 = 2 sqrt 15.
  Work(BcdRootWorkMultiply, i + 1, j + 1, kRadicandProduct);
  On(RootFormDigitStep, ElementAddress(kSquareFactor), ElementAddress(kRadicandProduct));
  CopyElement(kSquareFree, r + 1);
  Work(BcdRootWorkMultiply, i, j, r);
  Work(BcdRootWorkMultiply, r, kSquareFactor, r);
  Work(BcdRootWorkMultiply, i + 2, j + 2, r + 2);
  CountAndReduce(r);
}

void ScaleRootTerm() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned i = Regs.R[0];
  const unsigned j = Regs.R[1];
  const unsigned r = Regs.R[2];
  // The whole number in element i scales term j's coefficient; the radicand and denominator are
  // copied from j.
  Work(BcdRootWorkMultiply, i, j, r);
  CopyElement(j + 1, r + 1);
  CopyElement(j + 2, r + 2);
  CountAndReduce(r);
}

void ScaleRootTermByRatio() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const unsigned i = Regs.R[0];
  const unsigned j = Regs.R[1];
  // An absent term, its radicand lead byte zero, stays as it is and counts no oversized part.
  if (Load(ElementAddress(i + 1))[0] == 0) return AnswerByte(0);
  Work(BcdRootWorkMultiply, i, j, i);
  Work(BcdRootWorkMultiply, i + 2, j + 2, i + 2);
  CountAndReduce(i);
}

void RootFormDigitStep() {
  ReturnSlot frame;
  const uint16_t out = Regs.ER(0);
  const BcdNumber number = Load(Regs.ER(2));
  emu::EmuPush(nullptr, kDigitStepLocals);
  Wide k = 1;
  Wide m = 0;
  const auto n = BcdWholeValue(number);
  // Exponent bytes 0x00 and at most 0x01 take the one-digit path, with the digit read from byte 0.
  if (number[BcdExponentLow] == 0 && number[BcdExponentHigh] <= 0x01) {
    // One digit: only 4, 8 and 9 hold a square factor.
    const uint8_t digit = number[0];
    m = digit;
    if (digit == 4 || digit == 8 || digit == 9) {
      k = digit == 9 ? 3 : 2;
      m = digit == 8 ? 2 : 1;
    }
    Store(out, BcdWholeNumber(k));
    Store(static_cast<uint16_t>(out + BcdBytes), BcdWholeNumber(m));
  } else {
    // A number with no whole value gives rest 0, which ends at once with k = 1, m = 0.
    Wide rest = n.value_or(0);
    Wide divisor = 2;
    Wide step = 2;
    int countdown = kFailedDivisorsAllowed;
    // Candidates run 2, 3, 5, then 7, 11, 13, 17, ..., stepping by 2 and 4 alternately and
    // skipping any other number ending in 5: after 23 comes 29.
    const auto next = [&] {
      do {
        if (divisor == 2) {
          divisor = 3;
        } else if (divisor == 3) {
          divisor = 5;
        } else {
          divisor += step;
          step = step == 2 ? 4 : 2;
        }
      } while (divisor % 10 == 5 && divisor != 5);
    };
    while (true) {
      const Wide square = divisor * divisor;
      const Wide quotient = rest / square;
      // A dividing square is divided out again and again with the same candidate, k taking the
      // candidate each time: 72 gives k = 2 with rest 18, then k = 6 with rest 2.
      if (rest % square == 0) {
        if (quotient == 0) break;
        k *= divisor;
        rest = quotient;
        continue;
      }
      // Stops when the square passes the rest, or after the 28th candidate that does not divide; a
      // square factor of a later candidate stays in m.
      if (quotient == 0 || --countdown == 0) break;
      next();
    }
    m = rest;
    Store(out, BcdWholeNumber(k));
    Store(static_cast<uint16_t>(out + BcdBytes), BcdWholeNumber(m));
  }
  emu::EmuPop(nullptr, kDigitStepLocals);
}

}  // namespace fw

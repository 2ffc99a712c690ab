/*
 * Carries out +, -, × and ÷ on compact root forms in the ROOTCALWORK elements. A term is three
 * elements (coefficient, radicand, denominator) standing for
 * coefficient·sqrt(radicand)/denominator. Each operator copies its operands to elements 30 and 31,
 * unpacks them into terms, and forms sums or products in terms 12-21. It then gathers those into
 * result terms 0 and 3 and packs them to the destination. Any step that cannot stay exact falls
 * back to the decimal operation on the same operands.
 */
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/eval/values/root_form_terms.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/code_tables.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using emu::Regs;

constexpr unsigned kFirstCopy = 30;
constexpr unsigned kSecondCopy = 31;
constexpr unsigned kGroupBytes = 5 * BcdBytes;
// Terms of the operands and products.
constexpr unsigned kA = 12, kB = 15, kC = 18, kD = 21;
constexpr unsigned kT0 = 0, kT3 = 3, kT6 = 6, kT9 = 9;

uint16_t ElementAddress(unsigned index) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + BcdBytes * index);
}

// Passes up to four element indexes in R0-R3 and answers R0 after the call.
uint8_t WithIndexes(void (*routine)(), unsigned r0, unsigned r1 = 0, unsigned r2 = 0, unsigned r3 = 0) {
  Regs.R[0] = static_cast<uint8_t>(r0);
  Regs.R[1] = static_cast<uint8_t>(r1);
  Regs.R[2] = static_cast<uint8_t>(r2);
  Regs.R[3] = static_cast<uint8_t>(r3);
  routine();
  return Regs.R[0];
}

bool IsZeroElement(unsigned index) {
  return WithIndexes(RootElementLead, index) == 0;
}

bool SameElements(unsigned x, unsigned y) {
  return WithIndexes(CompareRootElements, x, y) == BcdEqual;
}

// The radicand of a term; a term is present when it is not zero.
unsigned Radicand(unsigned term) {
  return term + 1;
}

void AddTerms(unsigned i, unsigned j, unsigned r) {
  WithIndexes(AddLikeRootTerms, i, j, r);
}

void CopyTerm(unsigned from, unsigned to) {
  WithIndexes(CopyRootTerm, from, to);
}

uint8_t Pack(uint16_t destination) {
  Regs.R[0] = 0;
  Regs.SetER(2, destination);
  BcdRootFormCombine();
  return Regs.R[0];
}

uint8_t DecimalFallback(uint16_t destination, void (*operation)()) {
  Regs.SetER(0, destination);
  DecimalRootOperands();
  // DecimalRootOperands leaves the prepared first operand in the destination and the second
  // operand's address in ER0.
  return On(operation, destination, Regs.ER(0));
}

bool Combine() {
  CombineRootTerms();
  return Regs.R[0] == 0;
}

// The shared frame of the four operators: R4-R15 kept, the operands copied to elements 30
// and 31.
template <typename Body>
void Operator(Body body) {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t destination = Regs.ER(0);
  // Elements 30 and 31 then serve both the unpacking and the decimal fallback.
  CopyRootOperands();
  Regs.R[0] = body(destination);
}

uint8_t AddOrSubtract(uint16_t destination, bool subtract) {
  // Subtraction negates only the copy, so the caller's second operand is left as it was.
  if (subtract) On(BcdNegate, ElementAddress(kSecondCopy));
  // Base kA unpacks the operands' terms into 12, 15 and 18, 21, the four terms CombineRootTerms
  // gathers.
  const uint8_t code = WithIndexes(UnpackExactOperands, kA, 0);
  if (code < ExactClassOther && Combine()) return Pack(destination);
  return DecimalFallback(destination, BcdAdd);
}

}  // namespace

void RootFormAdd() {
  Operator([](uint16_t destination) { return AddOrSubtract(destination, false); });
}

void RootFormSubtract() {
  Operator([](uint16_t destination) { return AddOrSubtract(destination, true); });
}

void RootFormMultiply() {
  Operator([](uint16_t destination) -> uint8_t {
    // R1 = 1 leaves a small-integer first operand packed in element 30; unpacked terms land in 0,
    // 3 and 6, 9.
    const uint8_t code = WithIndexes(UnpackExactOperands, kT0, 1);
    if (code >= ExactClassOther) return DecimalFallback(destination, BcdMul);
    // An integer first operand scales the second operand's two terms: term 0 := element 30 × term
    // 6, and term 3 := element 30 × term 9.
    if (code & ExactClassSmallInteger) {
      WithIndexes(ScaleRootTerm, kFirstCopy, kT6, kT0);
      WithIndexes(ScaleRootTerm, kFirstCopy, kT9, kT3);
      return Pack(destination);
    }
    ExpandRootProducts();
    if (Combine()) return Pack(destination);
    return DecimalFallback(destination, BcdMul);
  });
}

void RootFormDivide() {
  Operator([](uint16_t destination) -> uint8_t {
    const uint8_t code = WithIndexes(UnpackExactOperands, kT0, 0);
    if (code >= ExactClassOther) return DecimalFallback(destination, BcdDiv);
    // A zero radicand in term 6 (element 7) leaves the divisor at most one term, in place 9.
    if (IsZeroElement(Radicand(kT6))) {
      // One term: the divisor's reciprocal c sqrt(b) / (a b) multiplies both terms.
      if (IsZeroElement(Radicand(kT9))) return DecimalFallback(destination, BcdDiv);
      // Term 6 := (c, b, a·b), built from the divisor term 9 = (a, b, c) in elements 9-11.
      WithIndexes(BcdRootFormPartCopy, 11, 6);
      WithIndexes(BcdRootFormPartCopy, 10, 7);
      WithIndexes(BcdRootWorkMultiply, 9, 10, 8);
      WithIndexes(MultiplyRootTerms, kT0, kT6, kT0);
      WithIndexes(MultiplyRootTerms, kT3, kT6, kT3);
      NormaliseRootResult();
      WithIndexes(OrderRootTermPair, kT0, kT3);
      return Pack(destination);
    }
    // Two terms: numerator and divisor times the divisor's conjugate.
    On(BcdNegate, ElementAddress(9));
    // With term 9's coefficient negated, terms 6 and 9 form the conjugate, and the dividend is
    // multiplied by it.
    ExpandRootProducts();
    // The divisor (p sqrt q)/u + (s sqrt t)/v sits in elements 6-11, with s already negated but
    // only squared here. Times its conjugate it is 26 / 24, where 24 := u²v² and 26 := p²v²q -
    // s²u²t, reduced as a pair. Scaling the result terms by 24 over 26 then completes the
    // division.
    WithIndexes(BcdRootWorkMultiply, 8, 11, 24);
    WithIndexes(BcdRootWorkMultiply, 24, 24, 24);
    WithIndexes(BcdRootWorkMultiply, 6, 11, 26);
    WithIndexes(BcdRootWorkMultiply, 26, 26, 26);
    WithIndexes(BcdRootWorkMultiply, 26, 7, 26);
    WithIndexes(BcdRootWorkMultiply, 9, 8, 25);
    WithIndexes(BcdRootWorkMultiply, 25, 25, 25);
    WithIndexes(BcdRootWorkMultiply, 25, 10, 25);
    WithIndexes(BcdRootWorkSubtract, 26, 25, 26);
    WithIndexes(BcdReducePair, 24, 26, 24, 26);
    if (!Combine()) return DecimalFallback(destination, BcdDiv);
    // Either scaled term with an oversized part sends the division to decimal.
    const uint8_t oversized = WithIndexes(ScaleRootTermByRatio, kT0, 24);
    if (oversized != 0 || WithIndexes(ScaleRootTermByRatio, kT3, 24) != 0)
      return DecimalFallback(destination, BcdDiv);
    return Pack(destination);
  });
}

void SortRootTerms() {
  ReturnSlot frame;
  for (unsigned pass = 0; pass < 3; ++pass) {
    // Three bubble passes, each one pair shorter, order the four terms by radicand, smallest
    // first.
    for (unsigned i = 0; i + pass < 3; ++i) WithIndexes(OrderRootTermPair, kA + 3 * i, kB + 3 * i);
  }
}

void ExpandRootProducts() {
  ReturnSlot frame;
  WithIndexes(MultiplyRootTerms, kT0, kT6, kA);
  WithIndexes(MultiplyRootTerms, kT0, kT9, kB);
  WithIndexes(MultiplyRootTerms, kT3, kT6, kC);
  WithIndexes(MultiplyRootTerms, kT3, kT9, kD);
}

void NormaliseRootResult() {
  ReturnSlot frame;
  // A zero coefficient clears the term to 0·sqrt(0)/1, and a lone term ends up in place 3.
  if (IsZeroElement(kT0)) WithIndexes(ClearRootTerm, kT0);
  if (IsZeroElement(kT3)) {
    CopyTerm(kT0, kT3);
    WithIndexes(ClearRootTerm, kT0);
  }
}

void CombineRootTerms() {
  ReturnSlot frame;
  SortRootTerms();
  const bool a_absent = IsZeroElement(Radicand(kA));
  const bool b_absent = IsZeroElement(Radicand(kB));
  const bool ab = SameElements(Radicand(kA), Radicand(kB));
  const bool bc = SameElements(Radicand(kB), Radicand(kC));
  const bool cd = SameElements(Radicand(kC), Radicand(kD));
  // A sum into the result term whose coefficient must vanish for the others to fit.
  const auto vanishes = [](unsigned i, unsigned j) {
    AddTerms(i, j, kT0);
    return IsZeroElement(kT0);
  };
  bool fits = true;
  // With B's radicand zero, only C and D are taken.
  if (b_absent) {
    CopyTerm(kC, kT0);
    CopyTerm(kD, kT3);
  } else if (a_absent) {
    if (bc) {
      AddTerms(kB, kC, kT0);
      CopyTerm(kD, kT3);
    } else if (cd) {
      CopyTerm(kB, kT0);
      AddTerms(kC, kD, kT3);
    } else {
      fits = false;
    }
  } else if (ab && bc) {
    AddTerms(kA, kB, kT0);
    AddTerms(kT0, kC, kT0);
    CopyTerm(kD, kT3);
  } else if (ab && cd) {
    AddTerms(kA, kB, kT0);
    AddTerms(kC, kD, kT3);
  } else if (ab) {
    fits = vanishes(kA, kB);
    if (fits) {
      CopyTerm(kC, kT0);
      CopyTerm(kD, kT3);
    }
  } else if (bc && cd) {
    CopyTerm(kA, kT0);
    AddTerms(kB, kC, kT3);
    AddTerms(kT3, kD, kT3);
  } else if (bc) {
    fits = vanishes(kB, kC);
    if (fits) {
      CopyTerm(kA, kT0);
      CopyTerm(kD, kT3);
    }
  } else if (cd) {
    fits = vanishes(kC, kD);
    if (fits) {
      CopyTerm(kA, kT0);
      CopyTerm(kB, kT3);
    }
  } else {
    fits = false;
  }
  if (fits) {
    NormaliseRootResult();
    // Merges the two places when they end with one radicand, as when all four radicands are equal
    // and the ab && bc case left D apart.
    if (SameElements(Radicand(kT0), Radicand(kT3))) {
      AddTerms(kT0, kT3, kT3);
      WithIndexes(ClearRootTerm, kT0);
    }
  }
  AnswerByte(fits ? 0 : 1);
}

void PrepareRootFormResult() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t group = Regs.ER(0);
  Regs.R[2] = kT6;
  BcdRootFormUnpack();
  // Elements 6-11: a1, b1, c1, a2, b2, c2.
  const bool rational_first =
      On(BcdCompare, ElementAddress(7), emu::DataObjectAddress(&BcdConstImage[1])) == BcdEqual;
  // Comparing element 7, the first term's radicand, with BcdConstImage[1] chooses which term goes
  // to elements 0-1; the other goes to 2-3.
  if (rational_first) {
    // Over the common denominator c1·c2 in element 4, each coefficient is multiplied by the other
    // term's denominator: a1·c2 and a2·c1.
    WithIndexes(BcdRootWorkMultiply, 6, 11, 0);
    WithIndexes(BcdRootFormPartCopy, 7, 1);
    WithIndexes(BcdRootWorkMultiply, 8, 9, 2);
    WithIndexes(BcdRootFormPartCopy, 10, 3);
  } else {
    WithIndexes(BcdRootWorkMultiply, 8, 9, 0);
    WithIndexes(BcdRootFormPartCopy, 10, 1);
    WithIndexes(BcdRootWorkMultiply, 6, 11, 2);
    WithIndexes(BcdRootFormPartCopy, 7, 3);
  }
  WithIndexes(BcdRootWorkMultiply, 8, 11, 4);
  WithIndexes(BcdRootFormReduce, 0, 0);
  uint8_t bytes[kGroupBytes] = {};
  LoadGroup(ElementAddress(0), bytes, kGroupBytes);
  StoreGroup(group, bytes, kGroupBytes);
  Regs.R[0] = 0;
}

}  // namespace fw

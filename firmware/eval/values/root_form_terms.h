// Taking root-form values apart in ROOTCALWORK and the operations on single terms a sqrt(b)
// / c (three consecutive elements) that the root-form operators are built from. Elements
// 30 and 31 hold copies of the operands; term 27 is the swap buffer, element 27 receives a
// square factor, 28 the square-free part and 29 a radicand product.
#pragma once

#include <cstdint>

namespace fw {

// The classes of ClassifyExactOperand.
inline constexpr uint8_t ExactClassRootForm = 0x01;
inline constexpr uint8_t ExactClassFraction = 0x04;
inline constexpr uint8_t ExactClassSmallInteger = 0x10;  // whole, below 10^8
inline constexpr uint8_t ExactClassOther = 0x40;

// Element 30 := [ER0], element 31 := [ER2].
void CopyRootOperands();
// ER0 = a number: R0 := its class.
void ClassifyExactOperand();
// R0 = base index, R1 = keep a small whole first operand as element 30: R0 := class of
// element 30 + 2 x class of element 31. Below 0x40 the operands are unpacked as records at
// the base and at base + 6.
void UnpackExactOperands();
// ER0 = destination: root forms in elements 30 and 31 become decimals, [ER0] := element 30;
// ER0 := the address of element 31.
void DecimalRootOperands();
// R0 = index: R0 := byte 0 of the element; Z when it is zero.
void RootElementLead();
// R0, R1 = indices: R0 := BcdCompare of the elements; Z when equal.
void CompareRootElements();
// R0 = source term, R1 = destination term.
void CopyRootTerm();
void SwapRootTerms();
// Swaps terms R0 and R1 when the radicand of R0 is the greater.
void OrderRootTermPair();
// R0 = term: (0, 0, 1).
void ClearRootTerm();
// R0 = index: R0 := 1 for a whole number of eleven digits or more, else 0.
void RootElementOverTenDigits();
// Term operations, R0 and R1 operands, R2 result term (ScaleRootTermByRatio in place on R0,
// by element R1 over element R1 + 2): R0 := how many of the result's coefficient and
// denominator had more than ten digits before the reduction; Z when none.
void AddLikeRootTerms();
void MultiplyRootTerms();
void ScaleRootTerm();
void ScaleRootTermByRatio();
// ER0 = output pair, ER2 = a whole number N: [ER0] := k, [ER0 + 14] := m with N = k^2 m,
// the square factors tried up to 97.
void RootFormDigitStep();

}  // namespace fw

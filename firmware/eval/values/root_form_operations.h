// The evaluator's exact operators on compact root forms.
#pragma once

namespace fw {

// ER0 = first operand and result, ER2 = second, at least one a compact root form: [ER0] :=
// the exact root-form result where the form can hold it, else the decimal result; R0 :=
// the kind.
void RootFormAdd();
void RootFormSubtract();
void RootFormMultiply();
void RootFormDivide();

// The steps of the operators on the fixed terms of ROOTCALWORK: the four terms 12, 15, 18,
// 21 ordered by radicand; the four products of records 0 and 6 into them; a zero
// coefficient made an absent term, a single term moved to the second place; and the four
// terms gathered into the result record 0 when they hold at most two radicands (R0 := 0
// with Z set, else R0 := 1).
void SortRootTerms();
void ExpandRootProducts();
void NormaliseRootResult();
void CombineRootTerms();

// ER0 = a 70-byte group whose first number is a compact root form: the group becomes
// (p, q, r, s, d), the value (p sqrt(q) + r sqrt(s)) / d with the rational part second,
// reduced by the common divisor of p, r and d. R0 := 0; R4 kept.
void PrepareRootFormResult();

}  // namespace fw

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

// ER0 = a group of five numbers whose first is a compact root form: the group becomes
// (p, q, r, s, d), the value (p sqrt q + r sqrt s) / d; R0 = 0 for a usable group.
void PrepareRootFormResult();

}  // namespace fw

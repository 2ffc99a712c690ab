// The numerical derivative d/dx(expression, a[, tolerance]) (EvalNumericDerivative,
// declared with the other special functions): its frame and its difference quotient.
#pragma once

#include <cstdint>

namespace fw {

// The frame on the emulated stack, from its lowest address: the Richardson table's slots
// 15 down to 1, the top slot (the best estimate), then the fields below. Slot k holds the
// estimate of step h/2^k until it is combined into the slots above it.
class DerivativeFrame {
 public:
  static constexpr unsigned TableSlots = 15;
  static constexpr uint16_t Bytes = (TableSlots + 1 + 9) * 14 + 2;

  explicit DerivativeFrame(uint16_t base) : base_(base) {}

  uint16_t Slot(unsigned k) const { return Field(static_cast<uint16_t>(TableSlots - k)); }
  uint16_t Top() const { return Slot(0); }
  uint16_t Previous() const { return Field(16); }
  uint16_t Factor() const { return Field(17); }
  uint16_t Divisor() const { return Field(18); }
  uint16_t Step() const { return Field(19); }
  uint16_t Tolerance() const { return Field(20); }
  uint16_t Point() const { return Field(21); }
  uint16_t Threshold() const { return Field(22); }
  uint16_t Candidate() const { return Field(23); }

 private:
  uint16_t Field(uint16_t index) const { return static_cast<uint16_t>(base_ + 14 * index); }
  uint16_t base_;
};

// ER0 = the slot to fill, with the frame and the expression's position given: the
// symmetric quotient (f(a + h) - f(a - h)) / divisor into the slot. R0 := 0, 3 when an
// evaluation does not end at its comma, 0xFF when the quotient is not a plain number;
// C set exactly when R0 is below 3.
uint8_t CentralDifference(const DerivativeFrame& frame, uint16_t slot, uint16_t expression);

// Step := 0.01 at a point of 0, else the point × 0.001 rounded up with the digit argument
// 1, kept at least 1E-93 in magnitude (with its sign).
void FirstDerivativeStep(const DerivativeFrame& frame);

}  // namespace fw

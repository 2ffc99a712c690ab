// The numerical integral ∫(expression, a, b[, tolerance]) (IntegrateGaussKronrod, declared
// with the other special functions): the 7-point Gauss / 15-point Kronrod pair on the
// pieces of a recursive halving, walked left to right.
#pragma once

#include <cstdint>

namespace fw {

// The frame on the emulated stack: its numbers, in order.
class IntegrationFrame {
 public:
  static constexpr uint16_t Bytes = 18 * 14 + 8;

  explicit IntegrationFrame(uint16_t base) : base_(base) {}

  uint16_t Lower() const { return Field(0); }
  uint16_t Upper() const { return Field(1); }
  uint16_t Tolerance() const { return Field(2); }
  uint16_t PieceLow() const { return Field(3); }
  uint16_t PieceHigh() const { return Field(4); }
  uint16_t Sum() const { return Field(5); }
  uint16_t PieceIndex() const { return Field(6); }
  uint16_t PieceCount() const { return Field(7); }
  uint16_t Width() const { return Field(8); }
  uint16_t HalfWidth() const { return Field(9); }
  uint16_t Centre() const { return Field(10); }
  uint16_t Gauss() const { return Field(11); }  // after a step: the error estimate |G - K|
  uint16_t Kronrod() const { return Field(12); }
  uint16_t Pair() const { return Field(13); }
  uint16_t Temp() const { return Field(14); }
  uint16_t Midpoint() const { return Field(15); }
  uint16_t GivenUpper() const { return Field(16); }
  uint16_t FirstHalf() const { return Field(17); }

 private:
  uint16_t Field(uint16_t index) const { return static_cast<uint16_t>(base_ + 14 * index); }
  uint16_t base_;
};

// One Gauss-Kronrod step on [PieceLow, PieceHigh]: Kronrod value and error estimate into
// the frame. 0 on success, 1 on a break, 3 on any failure.
uint8_t GaussKronrodStep(const IntegrationFrame& frame, uint16_t expression);
// pair := f(c - h·node) + f(c + h·node) for the node at `node` (an address in the table).
// 0, or the failing status.
uint8_t EvalSymmetricPair(const IntegrationFrame& frame, uint16_t node, uint16_t expression);
// [sum] := [sum] + weight × pair; the addition's result code.
uint8_t AccumulateWeightedPair(const IntegrationFrame& frame, uint16_t sum, uint16_t weight);
// The relation of T = |tol × K| (at least 1E-16) to the error estimate: BcdEqual, BcdLess
// (T smaller) or BcdGreater; BcdGreater when the product fails.
uint8_t GaussKronrodAccept(const IntegrationFrame& frame);
// Whether f(x) / g(x) holds Abs(, itself or through the other function.
uint8_t FxHasAbs();
uint8_t GxHasAbs();

}  // namespace fw

// The result screen of the equation and ratio applications: the results of the last solve
// one at a time, or the page that says why there are none; and the extra results of the
// cubic (its local extrema) and the quadratic's helpers.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// Runs the screen until a key leaves it; NowKeyCode holds that key (HOME, or the key that
// went back to the editor). With `advance` set every change of entry reports KeyCodeShiftedExe.
void ShowEquationSolutions(uint8_t advance);

// The message of each answer type's page (Siml_AnsType 0-5; 0 none): the line at y 50, and
// the one above it at y 34.
inline constexpr std::array<uint16_t, 6> AnswerTypeMessage = {0, 157, 156, 0, 158, 334};
inline constexpr std::array<uint16_t, 6> AnswerTypeUpperMessage = {0, 0, 0, 0, 0, 333};

// The extrema of the cubic in slot 0 as results x2, y2, x1, y1, or Siml_AnsType 5 when it
// has none. Answers the number engine's status (0 ok).
uint8_t FindCubicExtrema();

// d := b b - 4 a c; answers d's kind.
uint8_t QuadDiscriminant(const BcdNumber& a, const BcdNumber& b, const BcdNumber& c, BcdNumber& d);
// x1, x2 := (-b +- sqrt d) / (2a); d becomes sqrt d. Answers the first failing division's
// status.
uint8_t QuadraticRoots(const BcdNumber& a, const BcdNumber& b, BcdNumber& d, BcdNumber& x1, BcdNumber& x2);
// y := a x^3 + b x^2 + c x + d; answers y's kind.
uint8_t EvalCubic(const std::array<BcdNumber, 4>& coefficients, const BcdNumber& x, BcdNumber& y);
// The number becomes the current result and one more result entry; the input is kept.
void AppendEquationResult(const BcdNumber& number);

}  // namespace fw

// Function values and slopes for the searches and for trace.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr int SmallestExponent = -99;

BcdNumber Special(uint8_t kind) {
  // A special value carries its kind in the lead byte only; every other byte stays zero.
  return BcdNumber{static_cast<uint8_t>(BcdSpecialLead | kind)};
}

// 10^exponent for -99..99.
BcdNumber PowerOfTen(int exponent) {
  BcdNumber number{};
  number[0] = 1;
  // The exponent is stored biased by 100 as three decimal digits: hundreds in the high byte, tens
  // and ones as nibbles of the low byte. For example -8 gives 92 (low 0x92, high 0x00), and 5
  // gives 105 (low 0x05, high 0x01).
  const int biased = exponent + 100;
  const auto word = static_cast<uint16_t>((biased / 100) << 8 | ((biased / 10) % 10) << 4 | biased % 10);
  number[BcdExponentLow] = static_cast<uint8_t>(word & 0xFF);
  number[BcdExponentHigh] = static_cast<uint8_t>(word >> 8);
  return number;
}

// The kinds a slope may carry without ending the caller: plain math and range failures.
bool SlopeKindIsQuiet(uint8_t kind) {
  return kind == 0 || kind == 3 || kind == 4 || kind == 8 || kind == 9 || kind == 11;
}

// m = (a - b) / (2h) from the two values about x; a break or a special value decides first.
uint8_t SlopeFromValues(BcdNumber& m, const BcdNumber& x, const BcdNumber& h, const BcdNumber& above,
                        const BcdNumber& below) {
  // x is checked before the two neighbours, so a special x decides the result.
  for (const BcdNumber* v : {&x, &above, &below}) {
    if (!graph::IsSpecial(*v)) continue;
    m = *v;
    const uint8_t kind = graph::SpecialKind(*v);
    // Every kind outside the quiet set is passed to the caller as the status.
    return SlopeKindIsQuiet(kind) ? 0 : kind;
  }
  // The width comes from the two points actually evaluated rather than 2h, so rounding in x ± h
  // does not skew the slope.
  const BcdNumber width = graph::Difference(graph::Sum(x, h), graph::Difference(x, h));
  m = graph::Quotient(graph::Difference(above, below), width);
  return 0;
}

// Values of `which` (or of f - g when `difference`) at x + h and x - h.
uint8_t ValuesAbout(const BcdNumber& x, const BcdNumber& h, uint8_t which, bool difference, BcdNumber& above,
                    BcdNumber& below) {
  for (auto [point, out] : {std::pair{graph::Sum(x, h), &above}, std::pair{graph::Difference(x, h), &below}}) {
    if (const uint8_t status = EvaluateForSolve(point, *out, difference ? GraphF : which);
        status == BreakError)
      return status;
    // When f has no value at the point, that value stands and g is not evaluated.
    if (!difference || graph::IsSpecial(*out)) continue;
    BcdNumber g{};
    if (const uint8_t status = EvaluateForSolve(point, g, GraphG); status == BreakError) return status;
    *out = graph::IsSpecial(g) ? g : graph::Difference(*out, g);
  }
  return 0;
}

}  // namespace

uint8_t EvaluateForSolve(const BcdNumber& x, BcdNumber& y, uint8_t which) {
  // The break key is polled before every evaluation, so long searches can be interrupted.
  if (emu::CheckBreakKey() != 0) {
    y = Special(BreakError);
    return BreakError;
  }
  if (graph::IsSpecial(x)) {
    y = x;
    const uint8_t kind = graph::SpecialKind(x);
    // The invalid kind returns status 0 with a special y, so callers read it as "no value here"
    // rather than as an error.
    return kind == BcdKindInvalid ? 0 : kind;
  }
  // The unsigned 16-bit distance from the stack floor must leave EvaluationStackReserve bytes, or
  // the evaluation is refused with MemoryError.
  if (static_cast<uint16_t>(emu::Regs.SP - emu::StackFloor) < EvaluationStackReserve) {
    y = Special(MemoryError);
    return MemoryError;
  }
  // x goes into the first half of a two-number record; the result is read back from the same first
  // BcdBytes bytes.
  std::array<uint8_t, 2 * BcdBytes> record{};
  std::copy(x.begin(), x.end(), record.begin());
  const uint8_t status = PrepareFunctionText(record.data(), which == GraphF ? 1 : 2);
  if (status == 0 || status == BreakError) {
    std::copy(record.begin(), record.begin() + BcdBytes, y.begin());
    return status;
  }
  y = Special(status);
  return status == BcdKindInvalid ? 0 : status;
}

BcdNumber DerivativeStep(const BcdNumber& x, int n) {
  const bool zero = graph::Relation(x, BcdNumber{}) == BcdEqual;
  // h = 10^(exponent of x − n), with zero treated as exponent 0; x = 250 and n = 8 give 10^-6.
  const int exponent = (zero ? 0 : static_cast<int16_t>(emu::CallBcdExponentOf(x.data()))) - n;
  if (exponent < SmallestExponent) return Special(BcdKindInvalid);
  return PowerOfTen(std::min(exponent, 99));
}

uint8_t NumericDerivative(BcdNumber& m, const BcdNumber& x, uint8_t which) {
  const BcdNumber h = DerivativeStep(x, 8);
  BcdNumber above = Special(BcdKindInvalid);
  BcdNumber below = above;
  if (!graph::IsSpecial(x) && !graph::IsSpecial(h)) {
    if (const uint8_t status = ValuesAbout(x, h, which, false, above, below); status != 0) {
      m = Special(status);
      return status;
    }
  }
  // When h is special (its exponent fell below -99), it is passed in x's place, so the slope
  // becomes that invalid value.
  return SlopeFromValues(m, graph::IsSpecial(h) ? h : x, h, above, below);
}

uint8_t DifferenceDerivative(BcdNumber& m, const BcdNumber& x, SolveSelector selector) {
  const BcdNumber h = DerivativeStep(x, 8);
  BcdNumber above = Special(BcdKindInvalid);
  BcdNumber below = above;
  if (!graph::IsSpecial(x) && !graph::IsSpecial(h)) {
    if (const uint8_t status = ValuesAbout(x, h, selector.first, true, above, below); status != 0) {
      m = Special(status);
      return status;
    }
  }
  return SlopeFromValues(m, graph::IsSpecial(h) ? h : x, h, above, below);
}

uint8_t IsNearlyEqual(const BcdNumber& a, const BcdNumber& b) {
  static constexpr BcdNumber Tolerance = BcdLiteral("1e-6");
  if (graph::IsSpecial(a) || graph::IsSpecial(b)) return 0;
  BcdNumber gap = graph::Difference(a, b);
  // The gap is relative to a, or absolute when a is zero; a = 1000, b = 1000.0005 gives 5e-7,
  // which is under 1e-6, so the result is 1.
  if (graph::Relation(a, BcdNumber{}) != BcdEqual) gap = graph::Quotient(gap, a);
  emu::CallBcdAbs(gap.data());
  return graph::IsLess(gap, Tolerance) ? 1 : 0;
}

BcdNumber IntegerToNumber(int32_t n) {
  BcdNumber number{};
  if (n == 0) return number;
  const bool negative = n < 0;
  // Widening to 64 bits before negating keeps INT32_MIN representable; its 10 digits fit the digit
  // array.
  uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(n)) : static_cast<uint64_t>(n);
  std::array<uint8_t, 10> digits{};
  int count = 0;
  for (; magnitude != 0; magnitude /= 10) digits[static_cast<std::size_t>(count++)] = static_cast<uint8_t>(magnitude % 10);
  // Most significant first: the lead nibble, then pairs.
  for (int i = 0; i < count; ++i) {
    const uint8_t digit = digits[static_cast<std::size_t>(count - 1 - i)];
    if (i == 0) {
      number[0] = digit;
    } else {
      // The digits after the lead fill bytes 1, 2 and on, high nibble first; for -305 byte 0 holds
      // 3, byte 1 holds 0x05, and the exponent is 2 (biased 102) plus BcdNegativeWord.
      const auto at = static_cast<std::size_t>((i + 1) / 2);
      number[at] = static_cast<uint8_t>(number[at] | (i % 2 == 1 ? digit << 4 : digit));
    }
  }
  const int biased = count - 1 + 100;
  auto word = static_cast<uint16_t>((biased / 100) << 8 | ((biased / 10) % 10) << 4 | biased % 10);
  if (negative) word = static_cast<uint16_t>(word + BcdNegativeWord);
  number[BcdExponentLow] = static_cast<uint8_t>(word & 0xFF);
  number[BcdExponentHigh] = static_cast<uint8_t>(word >> 8);
  return number;
}

}  // namespace fw

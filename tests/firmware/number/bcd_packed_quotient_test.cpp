// The limb quotient against the divide worker's long form: one quotient digit per step,
// counted by subtracting the divisor while it fits, on many random operands.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "firmware/number/bcd_packed_quotient.h"

namespace {

using fw::PackedDigits;

using Group = std::array<uint8_t, 24>;

bool Less(const Group& a, const Group& b) {
  for (unsigned p = 24; p-- > 0;)
    if (a[p] != b[p]) return a[p] < b[p];
  return false;
}

void Subtract(Group& a, const Group& b) {
  unsigned borrow = 0;
  for (unsigned p = 0; p < 24; ++p) {
    const int digit = a[p] - b[p] - static_cast<int>(borrow);
    borrow = digit < 0 ? 1 : 0;
    a[p] = static_cast<uint8_t>(digit + 10 * static_cast<int>(borrow));
  }
}

// The long form on one digit per element: 25 kept digits, q1 in position 25 of the wide
// value; the two extension digits, then zeros, enter the remainder from below.
std::array<uint8_t, 26> LongQuotient(Group remainder, uint8_t extension, const Group& divisor) {
  std::array<uint8_t, 26> wide{};
  const uint8_t entering[2] = {static_cast<uint8_t>(extension >> 4), static_cast<uint8_t>(extension & 0x0F)};
  for (unsigned step = 1; step <= 25; ++step) {
    uint8_t q = 0;
    for (; !Less(remainder, divisor); ++q) Subtract(remainder, divisor);
    wide[26 - step] = q;
    for (unsigned p = 23; p > 0; --p) remainder[p] = remainder[p - 1];
    remainder[0] = step <= 2 ? entering[step - 1] : 0;
  }
  return wide;
}

PackedDigits Pack(const uint8_t* digits, unsigned count) {
  PackedDigits p;
  for (unsigned i = 0; i < count; ++i) fw::SetDigit(p, i, digits[i]);
  return p;
}

TEST(PackedQuotientTest, MatchesTheLongFormOfTheDivideWorker) {
  std::mt19937 engine(0x51d0e2a);
  const auto pick = [&](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(engine); };
  for (int round = 0; round < 200000; ++round) {
    // Nines and zeros now and then, so that borrows and carries run across the limbs.
    const unsigned style = pick(4);
    const auto digit = [&] { return static_cast<uint8_t>(style == 0 ? 9 : style == 1 ? 9 * pick(2) : pick(10)); };
    Group divisor{}, x{};
    for (unsigned p = 0; p < 23; ++p) divisor[p] = digit();
    if (pick(8) == 0) {
      for (unsigned p = pick(23); p < 23; ++p) divisor[p] = 0;  // a short divisor
    } else if (divisor[22] == 0) {
      divisor[22] = static_cast<uint8_t>(1 + pick(9));  // normalised, as the worker sees it
    }
    if (divisor == Group{}) divisor[0] = 1;
    // Below ten divisors: up to one digit more than the divisor, the top digit capped.
    Group ten_divisors{};
    for (unsigned p = 0; p < 23; ++p) ten_divisors[p + 1] = divisor[p];
    for (unsigned p = 0; p < 24; ++p) x[p] = digit();
    if (pick(2) == 0) x[23] = 0;
    if (pick(8) == 0) x = ten_divisors, Subtract(x, Group{1});  // the largest allowed
    while (!Less(x, ten_divisors)) {
      unsigned top = 23;
      while (top > 0 && x[top] == 0) --top;
      x[top] = static_cast<uint8_t>(pick(x[top] + 1u) == 0 ? 0 : x[top] - 1);
    }
    const uint8_t extension = static_cast<uint8_t>(digit() << 4 | digit());

    const auto expected = LongQuotient(x, extension, divisor);
    const PackedDigits got = fw::LimbQuotient(Pack(x.data(), 24), extension, Pack(divisor.data(), 24));
    ASSERT_EQ(got, Pack(expected.data(), 26)) << "round " << round;
  }
}

}  // namespace

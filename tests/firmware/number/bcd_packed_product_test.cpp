// The limb product of two decimal groups against the multiply worker's long form: one
// multiple of Y added per multiplier digit and the sum moved down a digit, on many random
// operands.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "firmware/number/bcd_packed_product.h"

namespace {

using fw::PackedDigits;

using Wide = std::array<uint8_t, 26>;

// The long form on one digit per element: Y (24 digits) times the `count` lowest digits of
// X, the sum kept in 26 positions whose lowest two start as zeros.
Wide LongProduct(const std::array<uint8_t, 24>& y, const std::array<uint8_t, 32>& x, unsigned count) {
  Wide sum{};
  for (unsigned i = 0; i < count; ++i) {
    for (unsigned repeat = 0; repeat < x[i]; ++repeat) {
      unsigned carry = 0;
      for (unsigned p = 0; p < 24; ++p) {
        const unsigned digit = sum[p + 2] + y[p] + carry;
        carry = digit >= 10 ? 1 : 0;
        sum[p + 2] = static_cast<uint8_t>(digit - 10 * carry);
      }
    }
    if (i + 1 < count)
      for (unsigned p = 0; p < 26; ++p) sum[p] = p + 1 < 26 ? sum[p + 1] : 0;
  }
  return sum;
}

PackedDigits Pack(const uint8_t* digits, unsigned count) {
  PackedDigits p;
  for (unsigned i = 0; i < count; ++i) fw::SetDigit(p, i, digits[i]);
  return p;
}

TEST(PackedProductTest, MatchesTheLongFormOfTheMultiplyWorker) {
  std::mt19937 engine(0x9e0d0c7);
  const auto pick = [&](unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(engine); };
  // 23 multiplier digits, or 25 with the two extension digits below them.
  for (const unsigned count : {23u, 25u}) {
    for (int round = 0; round < 100000; ++round) {
      // Y below 10^23 as the worker requires; mostly nines now and then, for long carries.
      const unsigned style = pick(4);
      const auto digit = [&] { return static_cast<uint8_t>(style == 0 ? 9 : style == 1 ? 9 * pick(2) : pick(10)); };
      std::array<uint8_t, 24> y{};
      std::array<uint8_t, 32> x{};
      for (unsigned p = 0; p < 23; ++p) y[p] = digit();
      for (unsigned p = 0; p < count; ++p) x[p] = digit();
      // Short operands too: leading zeros in either.
      if (pick(8) == 0) for (unsigned p = pick(23); p < 23; ++p) y[p] = 0;
      if (pick(8) == 0) for (unsigned p = pick(count); p < count; ++p) x[p] = 0;

      const Wide expected = LongProduct(y, x, count);
      const PackedDigits got = fw::TruncatedProduct(Pack(y.data(), 24), Pack(x.data(), 32), count - 3);
      ASSERT_EQ(got, Pack(expected.data(), 26)) << count << " digits, round " << round;
    }
  }
}

}  // namespace

#include "firmware/number/bcd_packed_product.h"

#include "firmware/number/bcd_packed_limbs.h"

namespace fw {

namespace {

using namespace packed_limbs;

constexpr unsigned kLimbs = 4;

}  // namespace

PackedDigits TruncatedProduct(const PackedDigits& y, const PackedDigits& x, unsigned dropped) {
  uint64_t a[kLimbs], b[kLimbs];
  SplitIntoLimbs(y, a);
  SplitIntoLimbs(x, b);
  // Schoolbook columns: a limb product is below 10^16 and y has three limbs, so a column
  // and its incoming carry stay far below 2^64.
  uint64_t product[2 * kLimbs] = {};
  uint64_t carry = 0;
  for (unsigned k = 0; k < 2 * kLimbs; ++k) {
    uint64_t column = carry;
    for (unsigned i = 0; i < kLimbs; ++i)
      if (k >= i && k - i < kLimbs) column += a[i] * b[k - i];
    product[k] = column % kLimb;
    carry = column / kLimb;
  }
  // The product as packed words, four of them, then moved down by the dropped digits.
  uint64_t words[kLimbs] = {};
  for (unsigned k = 0; k < 2 * kLimbs; ++k) words[k / 2] |= PackedLimb(product[k]) << (32 * (k % 2));
  const unsigned word = dropped / 16, bits = 4 * (dropped % 16);
  const auto take = [&](unsigned w) { return bits == 0 ? words[w] : words[w] >> bits | words[w + 1] << (64 - bits); };
  return {take(word), take(word + 1) & packed_detail::DigitMask(26 - 16)};
}

}  // namespace fw

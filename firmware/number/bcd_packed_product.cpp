#include "firmware/number/bcd_packed_product.h"

namespace fw {

namespace {

constexpr uint64_t kLimb = 100000000;  // 10^8: a limb holds eight digits
constexpr unsigned kLimbs = 4;

// Eight packed digits as a binary number: neighbouring digits, then pairs of them, then
// pairs of those are combined, each step in every lane of the word at once.
uint64_t LimbOf(uint32_t packed) {
  uint32_t v = (packed & 0x0F0F0F0F) + ((packed >> 4) & 0x0F0F0F0F) * 10;
  v = (v & 0x00FF00FF) + ((v >> 8) & 0x00FF00FF) * 100;
  return (v & 0xFFFF) + (v >> 16) * 10000;
}

uint32_t PackedPair(uint32_t two_digits) {
  return (two_digits / 10) << 4 | two_digits % 10;
}
uint32_t PackedQuad(uint32_t four_digits) {
  return PackedPair(four_digits / 100) << 8 | PackedPair(four_digits % 100);
}
// A limb 0..99999999 as eight packed digits.
uint64_t PackedLimb(uint64_t limb) {
  const auto v = static_cast<uint32_t>(limb);
  return uint64_t{PackedQuad(v / 10000)} << 16 | PackedQuad(v % 10000);
}

void SplitIntoLimbs(const PackedDigits& p, uint64_t (&limbs)[kLimbs]) {
  limbs[0] = LimbOf(static_cast<uint32_t>(p.low));
  limbs[1] = LimbOf(static_cast<uint32_t>(p.low >> 32));
  limbs[2] = LimbOf(static_cast<uint32_t>(p.high));
  limbs[3] = LimbOf(static_cast<uint32_t>(p.high >> 32));
}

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

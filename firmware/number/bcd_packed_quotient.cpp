#include "firmware/number/bcd_packed_quotient.h"

#include "firmware/number/bcd_packed_limbs.h"

namespace fw {

namespace {

using namespace packed_limbs;

constexpr auto kSignedLimb = static_cast<int64_t>(kLimb);

// A value below 10^24 in three limbs, lowest first.
using Limbs3 = uint64_t[3];

double ValueOf(const uint64_t* limbs, unsigned count) {
  double v = 0;
  for (unsigned i = count; i-- > 0;) v = v * static_cast<double>(kLimb) + static_cast<double>(limbs[i]);
  return v;
}

// Eight (the first time nine) quotient digits at once: q = floor((r * 10^8 + in) / d), and
// r becomes the remainder. r is below ten divisors, so q is below 10^9. The estimate from
// the values in doubles is off by at most one (their relative error is near 2^-52, q below
// 2^30); the exact remainder n - q * d, worked out limb by limb with signed carries, says
// which way to correct it.
uint64_t DivideChunk(Limbs3& r, uint64_t in, const Limbs3& d, double d_value) {
  const uint64_t n[4] = {in, r[0], r[1], r[2]};
  auto q = static_cast<uint64_t>(ValueOf(n, 4) / d_value);
  for (;;) {
    int64_t t[4];
    int64_t carry = 0;
    for (unsigned i = 0; i < 4; ++i) {
      // |q * d[i]| < 10^9 * 10^8: far inside the signed range.
      int64_t v = static_cast<int64_t>(n[i]) - (i < 3 ? static_cast<int64_t>(q * d[i]) : 0) + carry;
      carry = v / kSignedLimb;
      v -= carry * kSignedLimb;
      if (v < 0) {
        v += kSignedLimb;
        --carry;
      }
      t[i] = v;
    }
    if (carry < 0) {  // q one too large
      --q;
      continue;
    }
    const bool below_divisor =
        t[3] == 0 && (t[2] != static_cast<int64_t>(d[2])   ? t[2] < static_cast<int64_t>(d[2])
                      : t[1] != static_cast<int64_t>(d[1]) ? t[1] < static_cast<int64_t>(d[1])
                                                           : t[0] < static_cast<int64_t>(d[0]));
    if (!below_divisor) {  // q one too small
      ++q;
      continue;
    }
    for (unsigned i = 0; i < 3; ++i) r[i] = static_cast<uint64_t>(t[i]);
    return q;
  }
}

}  // namespace

PackedDigits LimbQuotient(const PackedDigits& x, uint8_t extension, const PackedDigits& divisor) {
  uint64_t split[4];
  SplitIntoLimbs(divisor, split);
  const Limbs3 d = {split[0], split[1], split[2]};
  SplitIntoLimbs(x, split);
  Limbs3 r = {split[0], split[1], split[2]};
  const double d_value = ValueOf(d, 3);

  // Digits 1-9, with the extension digits entering after x; then 10-17 and 18-25.
  const uint64_t in = ((extension >> 4) * 10u + (extension & 0x0Fu)) * 1000000u;
  const uint64_t first = DivideChunk(r, in, d, d_value);
  const uint64_t second = DivideChunk(r, 0, d, d_value);
  const uint64_t third = DivideChunk(r, 0, d, d_value);
  const PackedDigits q{PackedLimb(third) | PackedLimb(second) << 32,
                       PackedLimb(first % kLimb) | (first / kLimb) << 32};
  return ShiftPackedUp<26>(q, 1);
}

}  // namespace fw

/*
 * Out-of-line fallbacks for packed add and subtract when a group holds a nibble above 9. Each
 * group is written out as bytes, unpacked to one digit per entry and passed through the digit
 * helpers of bcd_digits.h. The result is then packed and loaded back, so such groups come out
 * exactly as the digit-by-digit path gives them.
 */
#include "firmware/number/bcd_packed.h"

namespace fw::packed_detail {

namespace {

template <std::size_t N, typename Step>
bool ByDigits(PackedDigits& a, const PackedDigits& b, Step step) {
  // Each buffer is N/2 bytes, two digits per byte, the size that StorePacked<N> writes.
  uint8_t bytes_a[N / 2], bytes_b[N / 2];
  StorePacked<N>(bytes_a, a);
  StorePacked<N>(bytes_b, b);
  Digits<N> da = UnpackDigits<N>(bytes_a);
  // The step changes da in place and returns the carry or borrow out of the top digit; only a is
  // written back.
  const bool out = step(da, UnpackDigits<N>(bytes_b));
  PackDigits(bytes_a, da);
  a = LoadPacked<N>(bytes_a);
  return out;
}

}  // namespace

template <std::size_t N>
bool AddByDigits(PackedDigits& a, const PackedDigits& b, bool carry) {
  return ByDigits<N>(a, b, [carry](Digits<N>& x, const Digits<N>& y) { return AddDigits(x, y, carry); });
}

template <std::size_t N>
bool SubtractByDigits(PackedDigits& a, const PackedDigits& b, bool borrow) {
  return ByDigits<N>(a, b, [borrow](Digits<N>& x, const Digits<N>& y) { return SubtractDigits(x, y, borrow); });
}

// The group widths in use: exponent words, one full word, mantissas, wide values, two words.
template bool AddByDigits<4>(PackedDigits&, const PackedDigits&, bool);
template bool AddByDigits<16>(PackedDigits&, const PackedDigits&, bool);
template bool AddByDigits<24>(PackedDigits&, const PackedDigits&, bool);
template bool AddByDigits<26>(PackedDigits&, const PackedDigits&, bool);
template bool AddByDigits<32>(PackedDigits&, const PackedDigits&, bool);
template bool SubtractByDigits<4>(PackedDigits&, const PackedDigits&, bool);
template bool SubtractByDigits<16>(PackedDigits&, const PackedDigits&, bool);
template bool SubtractByDigits<24>(PackedDigits&, const PackedDigits&, bool);
template bool SubtractByDigits<26>(PackedDigits&, const PackedDigits&, bool);
template bool SubtractByDigits<32>(PackedDigits&, const PackedDigits&, bool);

}  // namespace fw::packed_detail

// Packed BCD groups held in two 64-bit words, for the engine's hot loops: the same meaning
// as the digit helpers of bcd_digits.h (a group of N digits, least significant first), but
// sixteen digits are handled by one word operation instead of one digit per step. The
// word step itself is with the exponent words' arithmetic in bcd_digits.h.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "firmware/number/bcd_digits.h"

namespace fw {

// Digit i of the group is bits 4i..4i+3 of the 128-bit value high:low. The nibbles above
// the group's N digits are zero.
struct PackedDigits {
  uint64_t low = 0;
  uint64_t high = 0;
  friend bool operator==(const PackedDigits&, const PackedDigits&) = default;
};

namespace packed_detail {

template <std::size_t N>
constexpr unsigned LowCount() {
  return N < kWordDigits ? static_cast<unsigned>(N) : kWordDigits;
}
template <std::size_t N>
constexpr unsigned HighCount() {
  return N > kWordDigits ? static_cast<unsigned>(N - kWordDigits) : 0;
}

// Up to 8 bytes, least significant first, as one word. On a little-endian host the bytes
// are read in pieces of 4, 2 and 1 straight into registers: a narrower write to a word in
// memory followed by the wide read of it would stall the read.
template <std::size_t Bytes>
uint64_t LoadWord(const uint8_t* p) {
  uint64_t w = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::size_t i = 0;
    if constexpr (Bytes == 8) {
      std::memcpy(&w, p, 8);
      return w;
    }
    if constexpr (Bytes % 8 >= 4) {
      uint32_t v;
      std::memcpy(&v, p, 4);
      w = v;
      i = 4;
    }
    if constexpr (Bytes % 4 >= 2) {
      uint16_t v;
      std::memcpy(&v, p + i, 2);
      w |= uint64_t{v} << (8 * i);
      i += 2;
    }
    if constexpr (Bytes % 2 == 1) w |= uint64_t{p[i]} << (8 * i);
  } else {
    for (std::size_t i = Bytes; i-- > 0;) w = w << 8 | p[i];
  }
  return w;
}

template <std::size_t Bytes>
void StoreWord(uint8_t* p, uint64_t w) {
  if constexpr (std::endian::native == std::endian::little) {
    std::size_t i = 0;
    if constexpr (Bytes == 8) {
      std::memcpy(p, &w, 8);
      return;
    }
    if constexpr (Bytes % 8 >= 4) {
      const auto v = static_cast<uint32_t>(w);
      std::memcpy(p, &v, 4);
      i = 4;
    }
    if constexpr (Bytes % 4 >= 2) {
      const auto v = static_cast<uint16_t>(w >> (8 * i));
      std::memcpy(p + i, &v, 2);
      i += 2;
    }
    if constexpr (Bytes % 2 == 1) p[i] = static_cast<uint8_t>(w >> (8 * i));
  } else {
    for (std::size_t i = 0; i < Bytes; ++i) p[i] = static_cast<uint8_t>(w >> (8 * i));
  }
}

}  // namespace packed_detail

template <std::size_t N>
PackedDigits LoadPacked(const uint8_t* low_byte) {
  static_assert(N % 2 == 0 && N <= 32);
  constexpr std::size_t kLow = N / 2 < 8 ? N / 2 : 8;
  PackedDigits p;
  p.low = packed_detail::LoadWord<kLow>(low_byte);
  if constexpr (N / 2 > kLow) p.high = packed_detail::LoadWord<N / 2 - kLow>(low_byte + kLow);
  return p;
}

template <std::size_t N>
void StorePacked(uint8_t* low_byte, const PackedDigits& p) {
  static_assert(N % 2 == 0 && N <= 32);
  constexpr std::size_t kLow = N / 2 < 8 ? N / 2 : 8;
  packed_detail::StoreWord<kLow>(low_byte, p.low);
  if constexpr (N / 2 > kLow) packed_detail::StoreWord<N / 2 - kLow>(low_byte + kLow, p.high);
}

inline bool HasNonDigit(const PackedDigits& p) {
  return packed_detail::WordHasNonDigit(p.low) || packed_detail::WordHasNonDigit(p.high);
}

// The group as a number compared with another: the decimal borrow out of a - b is exactly
// the binary one, whatever the nibbles hold, as both compare the nibbles from the top.
inline bool LessPacked(const PackedDigits& a, const PackedDigits& b) {
  return (a.high < b.high) | ((a.high == b.high) & (a.low < b.low));
}

// value x 10^n within N digits: the top n are lost, zeros enter below.
template <std::size_t N>
PackedDigits ShiftPackedUp(const PackedDigits& p, unsigned n) {
  using namespace packed_detail;
  if (n >= N) return {};
  const unsigned bits = 4 * n;
  PackedDigits r;
  if (bits >= 64) {
    r.high = p.low << (bits - 64);
  } else if (bits > 0) {
    r.high = p.high << bits | p.low >> (64 - bits);
    r.low = p.low << bits;
  } else {
    r = p;
  }
  r.low &= DigitMask(LowCount<N>());
  r.high &= DigitMask(HighCount<N>());
  return r;
}

// value / 10^n, truncated: the lowest n digits are lost, zeros enter at the top.
template <std::size_t N>
PackedDigits ShiftPackedDown(const PackedDigits& p, unsigned n) {
  if (n >= N) return {};
  const unsigned bits = 4 * n;
  PackedDigits r;
  if (bits >= 64) {
    r.low = p.high >> (bits - 64);
  } else if (bits > 0) {
    r.low = p.low >> bits | p.high << (64 - bits);
    r.high = p.high >> bits;
  } else {
    r = p;
  }
  return r;
}

// Digit k of the group, whatever it holds.
inline uint8_t DigitAt(const PackedDigits& p, unsigned k) {
  const uint64_t word = k < packed_detail::kWordDigits ? p.low : p.high;
  return static_cast<uint8_t>(word >> (4 * (k % packed_detail::kWordDigits)) & 0x0F);
}

// The position of the highest digit that is not zero, or -1 when all are.
inline int TopNonZeroDigit(const PackedDigits& p) {
  if (p.high != 0) return 16 + (63 - std::countl_zero(p.high)) / 4;
  if (p.low != 0) return (63 - std::countl_zero(p.low)) / 4;
  return -1;
}

// Digit k of the group set to a value 0..15.
inline void SetDigit(PackedDigits& p, unsigned k, uint8_t value) {
  uint64_t& word = k < packed_detail::kWordDigits ? p.low : p.high;
  const unsigned shift = 4 * (k % packed_detail::kWordDigits);
  word = (word & ~(uint64_t{0x0F} << shift)) | uint64_t{value} << shift;
}

// DigitsAfterResult on a wide value held packed: the byte below the 23 digits that start
// at position 23 when it is not zero, else at position 22.
inline uint8_t DigitsAfterResult(const PackedDigits& wide) {
  const unsigned high = DigitAt(wide, 25) != 0 ? WidePositionZero : WidePositionZero - 1;
  return static_cast<uint8_t>(wide.low >> (4 * (high - 1)));
}

namespace packed_detail {

// The digit helpers on a group that holds a nibble above 9, so that such a group comes out
// exactly as it always did. Kept out of line: the hot loops never take them.
template <std::size_t N>
bool AddByDigits(PackedDigits& a, const PackedDigits& b, bool carry);
template <std::size_t N>
bool SubtractByDigits(PackedDigits& a, const PackedDigits& b, bool borrow);

}  // namespace packed_detail

// a += b + carry over N digits that are all 0..9; returns the carry out of the top digit.
template <std::size_t N>
inline bool AddDecimal(PackedDigits& a, const PackedDigits& b, bool carry = false) {
  using namespace packed_detail;
  a.low = AddWord(a.low, b.low, LowCount<N>(), carry);
  if constexpr (HighCount<N>() > 0) a.high = AddWord(a.high, b.high, HighCount<N>(), carry);
  return carry;
}

// a -= b + borrow over N digits that are all 0..9 (modulo 10^N); returns the borrow out of
// the top digit. Adds the nines' complement of b and one more unless borrowing: the carry
// out is no borrow.
template <std::size_t N>
bool SubtractDecimal(PackedDigits& a, const PackedDigits& b, bool borrow = false) {
  using namespace packed_detail;
  const uint64_t nines = 9 * kNibbleOnes;
  const PackedDigits complement{(nines & DigitMask(LowCount<N>())) - b.low,
                                (nines & DigitMask(HighCount<N>())) - b.high};
  return !AddDecimal<N>(a, complement, !borrow);
}

// a += b + carry in decimal over N digits; returns the carry out of the top digit.
template <std::size_t N>
bool AddPacked(PackedDigits& a, const PackedDigits& b, bool carry = false) {
  if (HasNonDigit(a) || HasNonDigit(b)) return packed_detail::AddByDigits<N>(a, b, carry);
  return AddDecimal<N>(a, b, carry);
}

// a -= b + borrow in decimal (modulo 10^N); returns the borrow out of the top digit.
template <std::size_t N>
bool SubtractPacked(PackedDigits& a, const PackedDigits& b, bool borrow = false) {
  if (HasNonDigit(a) || HasNonDigit(b)) return packed_detail::SubtractByDigits<N>(a, b, borrow);
  return SubtractDecimal<N>(a, b, borrow);
}

}  // namespace fw

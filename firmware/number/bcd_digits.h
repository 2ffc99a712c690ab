// Digit-level helpers of the number engine: packed BCD groups as arrays of digits, and the
// four-digit BCD arithmetic of exponent words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fw {

// A packed BCD group stored least significant byte first, seen as digits: [0] is the low
// nibble of the lowest byte. Nibbles above 9 are kept as they are.
template <std::size_t N>
using Digits = std::array<uint8_t, N>;

// The 24 mantissa positions of a work slot (bytes +2..+13): [p] is position p.
using Mantissa = Digits<24>;
// The wide value of a work slot (bytes +1..+13): [0] is d26, the low nibble of byte +1,
// and [25] is d1, the high nibble of the lead byte. [k + 2] is mantissa position k.
using WideValue = Digits<26>;
// Index in a WideValue of mantissa position 0: positions -2 and -1 lie below it in byte +1.
inline constexpr unsigned WidePositionZero = 2;

// The two digits that follow a 23-digit result in a wide value whose leading positions
// are 23 (tens) and 22 (units), packed into one byte: positions 0 and -1 when the tens
// digit is there, else -1 and -2. The multiply and divide workers keep them as
// BcdExtensionDigits.
inline uint8_t DigitsAfterResult(const WideValue& field) {
  const unsigned high = field[25] != 0 ? WidePositionZero : WidePositionZero - 1;
  return static_cast<uint8_t>(field[high] << 4 | field[high - 1]);
}

template <std::size_t N>
Digits<N> UnpackDigits(const uint8_t* low_byte) {
  static_assert(N % 2 == 0);
  Digits<N> d{};
  for (std::size_t i = 0; i < N / 2; ++i) {
    d[2 * i] = low_byte[i] & 0x0F;
    d[2 * i + 1] = low_byte[i] >> 4;
  }
  return d;
}

template <std::size_t N>
void PackDigits(uint8_t* low_byte, const Digits<N>& d) {
  static_assert(N % 2 == 0);
  for (std::size_t i = 0; i < N / 2; ++i) low_byte[i] = static_cast<uint8_t>(d[2 * i] | (d[2 * i + 1] << 4));
}

// value / 10^n, truncated: the lowest n digits are lost, zeros enter at the top.
template <std::size_t N>
void ShiftDigitsDown(Digits<N>& d, std::size_t n) {
  for (std::size_t i = 0; i < N; ++i) d[i] = i + n < N ? d[i + n] : 0;
}

// a += b + carry in decimal; returns the carry out of the top digit.
template <std::size_t N>
bool AddDigits(Digits<N>& a, const Digits<N>& b, bool carry = false) {
  for (std::size_t i = 0; i < N; ++i) {
    unsigned sum = a[i] + b[i] + (carry ? 1u : 0u);
    carry = sum >= 10;
    a[i] = static_cast<uint8_t>(carry ? sum - 10 : sum);
  }
  return carry;
}

// a -= b + borrow in decimal (modulo 10^N); returns the borrow out of the top digit.
template <std::size_t N>
bool SubtractDigits(Digits<N>& a, const Digits<N>& b, bool borrow = false) {
  for (std::size_t i = 0; i < N; ++i) {
    int diff = int{a[i]} - int{b[i]} - (borrow ? 1 : 0);
    borrow = diff < 0;
    a[i] = static_cast<uint8_t>(borrow ? diff + 10 : diff);
  }
  return borrow;
}

// ---- Packed digits a word at a time ------------------------------------------------

namespace packed_detail {

inline constexpr uint64_t kNibbleOnes = 0x1111111111111111;
inline constexpr unsigned kWordDigits = 16;

// The nibbles of the lowest `count` digits of a word (count 0..16).
constexpr uint64_t DigitMask(unsigned count) {
  return count >= kWordDigits ? ~uint64_t{0} : (uint64_t{1} << (4 * count)) - 1;
}

// True when a nibble holds 10..15: its 8 bit is set together with its 4 or 2 bit.
constexpr bool WordHasNonDigit(uint64_t w) {
  return ((w >> 3) & ((w >> 2) | (w >> 1)) & kNibbleOnes) != 0;
}

// a + b + carry over `count` decimal digits (all nibbles 0..9). The carry trick of packed
// decimal: each nibble of a is biased by 6, so a decimal carry out of a nibble is exactly a
// binary one; the carries show in sum ^ biased ^ b, and every nibble that did not carry
// gives its 6 back (no borrow crosses a nibble: such a nibble holds at least 6).
constexpr uint64_t AddWord(uint64_t a, uint64_t b, unsigned count, bool& carry) {
  const uint64_t mask = DigitMask(count);
  const uint64_t biased = a + (6 * kNibbleOnes & mask);
  const uint64_t sum = biased + b + (carry ? 1 : 0);
  const uint64_t carries = sum ^ biased ^ b;  // bit 4i: nibble i - 1 carried
  // The top nibble's carry leaves the word when it is full; b + carry stays below 2^64.
  carry = count >= kWordDigits ? sum < biased : ((sum >> (4 * count)) & 1) != 0;
  const uint64_t kept = ~carries & (kNibbleOnes << 4) & mask;
  uint64_t give_back = (kept >> 2) | (kept >> 3);
  if (!carry) give_back |= uint64_t{6} << (4 * (count - 1));
  return (sum - give_back) & mask;
}

}  // namespace packed_detail

// Four-digit BCD words, modulo 10000, as the decimal-adjusted byte chains compute them:
// in one step when all nibbles are digits, else digit by digit.
inline Digits<4> WordDigits(uint16_t word) {
  return {static_cast<uint8_t>(word & 0x0F), static_cast<uint8_t>((word >> 4) & 0x0F),
          static_cast<uint8_t>((word >> 8) & 0x0F), static_cast<uint8_t>(word >> 12)};
}
inline uint16_t WordFromDigits(const Digits<4>& d) {
  return static_cast<uint16_t>(d[0] | (d[1] << 4) | (d[2] << 8) | (d[3] << 12));
}
inline uint16_t BcdWordAdd(uint16_t a, uint16_t b) {
  if (!packed_detail::WordHasNonDigit(a) && !packed_detail::WordHasNonDigit(b)) {
    bool carry = false;
    return static_cast<uint16_t>(packed_detail::AddWord(a, b, 4, carry));
  }
  Digits<4> x = WordDigits(a);
  AddDigits(x, WordDigits(b));
  return WordFromDigits(x);
}
inline uint16_t BcdWordSubtract(uint16_t a, uint16_t b, bool* borrow = nullptr) {
  if (!packed_detail::WordHasNonDigit(a) && !packed_detail::WordHasNonDigit(b)) {
    // Plus the nines' complement of b and one: the carry out is no borrow.
    bool carry = true;
    const auto word = static_cast<uint16_t>(packed_detail::AddWord(a, 0x9999u - b, 4, carry));
    if (borrow != nullptr) *borrow = !carry;
    return word;
  }
  Digits<4> x = WordDigits(a);
  const bool out = SubtractDigits(x, WordDigits(b));
  if (borrow != nullptr) *borrow = out;
  return WordFromDigits(x);
}

// A binary count 0..99 as two BCD digits.
inline constexpr uint8_t ToBcdByte(unsigned n) {
  return static_cast<uint8_t>(((n / 10) % 10) << 4 | (n % 10));
}
// Two BCD digits as a binary count.
inline constexpr unsigned FromBcdByte(uint8_t b) {
  return (b >> 4) * 10u + (b & 0x0Fu);
}

// The exponent word: BCD(exponent + 100) plus 0x500 when negative. The hundreds digit is
// the low nibble of the high byte; the high byte is 5 or more for a negative number.
inline constexpr bool IsNegativeWord(uint16_t word) {
  return (word >> 8) >= 5;
}
inline constexpr int ExponentOfWord(uint16_t word) {
  const unsigned hundreds = ((word >> 8) & 0x0F) % 5;
  return static_cast<int>(hundreds * 100 + FromBcdByte(static_cast<uint8_t>(word))) - 100;
}
// Adds 5 to the hundreds digit and keeps one digit: 0 <-> 5, 1 <-> 6, 2 <-> 7.
inline constexpr uint16_t FlipSignOfWord(uint16_t word) {
  const unsigned high = (((word >> 8) & 0x0F) + 5) % 10;
  return static_cast<uint16_t>((high << 8) | (word & 0xFF));
}

}  // namespace fw

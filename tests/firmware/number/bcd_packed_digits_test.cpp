// The word-wide packed BCD helpers against a plain digit-by-digit model of decimal
// addition, subtraction and shifts, on many random groups.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "firmware/number/bcd_packed.h"

namespace {

using fw::PackedDigits;

constexpr int kRounds = 100000;

// ---- The reference model: one digit per step, one branch per carry -------------------

template <std::size_t N>
using Model = std::array<uint8_t, N>;

template <std::size_t N>
Model<N> ToModel(const uint8_t* bytes) {
  Model<N> d{};
  for (std::size_t i = 0; i < N / 2; ++i) {
    d[2 * i] = bytes[i] & 0x0F;
    d[2 * i + 1] = bytes[i] >> 4;
  }
  return d;
}

template <std::size_t N>
void FromModel(uint8_t* bytes, const Model<N>& d) {
  for (std::size_t i = 0; i < N / 2; ++i) bytes[i] = static_cast<uint8_t>(d[2 * i] | (d[2 * i + 1] << 4));
}

template <std::size_t N>
bool ModelAdd(Model<N>& a, const Model<N>& b, bool carry) {
  for (std::size_t i = 0; i < N; ++i) {
    unsigned sum = a[i] + b[i] + (carry ? 1u : 0u);
    carry = sum >= 10;
    a[i] = static_cast<uint8_t>(carry ? sum - 10 : sum);
  }
  return carry;
}

template <std::size_t N>
bool ModelSubtract(Model<N>& a, const Model<N>& b, bool borrow) {
  for (std::size_t i = 0; i < N; ++i) {
    int diff = int{a[i]} - int{b[i]} - (borrow ? 1 : 0);
    borrow = diff < 0;
    a[i] = static_cast<uint8_t>(borrow ? diff + 10 : diff);
  }
  return borrow;
}

template <std::size_t N>
void ModelShiftUp(Model<N>& d, std::size_t n) {
  for (std::size_t i = N; i-- > 0;) d[i] = i >= n ? d[i - n] : 0;
}

template <std::size_t N>
void ModelShiftDown(Model<N>& d, std::size_t n) {
  for (std::size_t i = 0; i < N; ++i) d[i] = i + n < N ? d[i + n] : 0;
}

// ---- Random groups --------------------------------------------------------------------

// Digits drawn mostly from 0 and 9, so that carries and borrows run across long stretches
// and over the boundary between the two words; sometimes any digit at all.
class Groups {
 public:
  explicit Groups(uint32_t seed) : engine_(seed) {}

  template <std::size_t N>
  std::array<uint8_t, N / 2> Next(bool allow_non_digits) {
    const unsigned style = Pick(4);
    std::array<uint8_t, N / 2> bytes{};
    for (auto& b : bytes) b = static_cast<uint8_t>(Digit(style) | Digit(style) << 4);
    if (allow_non_digits && Pick(8) == 0) {
      const unsigned at = Pick(N);
      const uint8_t nibble = static_cast<uint8_t>(10 + Pick(6));
      uint8_t& b = bytes[at / 2];
      b = at % 2 == 0 ? static_cast<uint8_t>((b & 0xF0) | nibble) : static_cast<uint8_t>((b & 0x0F) | nibble << 4);
    }
    return bytes;
  }
  unsigned Pick(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(engine_); }

 private:
  unsigned Digit(unsigned style) {
    switch (style) {
      case 0: return Pick(2) == 0 ? 0 : 9;
      case 1: return Pick(10) < 8 ? 9 : Pick(10);
      case 2: return Pick(10) < 8 ? 0 : Pick(10);
      default: return Pick(10);
    }
  }
  std::mt19937 engine_;
};

// ---- The comparisons ------------------------------------------------------------------

// One group width through every helper; non-digit nibbles come out as the digit model
// leaves them.
template <std::size_t N>
void CompareWithModel(uint32_t seed, bool non_digits) {
  Groups groups(seed);
  for (int round = 0; round < kRounds; ++round) {
    const auto a = groups.Next<N>(non_digits);
    const auto b = groups.Next<N>(non_digits);
    const bool carry_in = groups.Pick(2) == 1;
    const unsigned shift = groups.Pick(N + 2);
    const PackedDigits pa = fw::LoadPacked<N>(a.data());
    const PackedDigits pb = fw::LoadPacked<N>(b.data());

    struct Outcome {
      const char* helper;
      Model<N> model;
      bool model_out;
      PackedDigits packed;
      bool packed_out;
    };
    Outcome outcomes[5];

    Model<N> m = ToModel<N>(a.data());
    PackedDigits p = pa;
    bool model_out = ModelAdd(m, ToModel<N>(b.data()), carry_in);
    bool packed_out = fw::AddPacked<N>(p, pb, carry_in);
    outcomes[0] = {"add", m, model_out, p, packed_out};

    m = ToModel<N>(a.data());
    p = pa;
    model_out = ModelSubtract(m, ToModel<N>(b.data()), carry_in);
    packed_out = fw::SubtractPacked<N>(p, pb, carry_in);
    outcomes[1] = {"subtract", m, model_out, p, packed_out};

    m = ToModel<N>(a.data());
    ModelShiftUp(m, shift);
    outcomes[2] = {"shift up", m, false, fw::ShiftPackedUp<N>(pa, shift), false};

    m = ToModel<N>(a.data());
    ModelShiftDown(m, shift);
    outcomes[3] = {"shift down", m, false, fw::ShiftPackedDown<N>(pa, shift), false};

    // Less is the borrow out of a plain subtraction.
    m = ToModel<N>(a.data());
    model_out = ModelSubtract(m, ToModel<N>(b.data()), false);
    outcomes[4] = {"less", ToModel<N>(a.data()), model_out, pa, fw::LessPacked(pa, pb)};

    for (const Outcome& o : outcomes) {
      std::array<uint8_t, N / 2> model_bytes{}, packed_bytes{};
      FromModel<N>(model_bytes.data(), o.model);
      fw::StorePacked<N>(packed_bytes.data(), o.packed);
      ASSERT_EQ(packed_bytes, model_bytes) << o.helper << " of " << N << " digits, round " << round;
      ASSERT_EQ(o.packed_out, o.model_out) << o.helper << " of " << N << " digits, round " << round;
      // Nothing is left above the group's digits.
      ASSERT_EQ(fw::LoadPacked<N>(packed_bytes.data()), o.packed) << o.helper << ", round " << round;
    }
  }
}

TEST(PackedDigitsTest, MatchTheDigitModelOnDecimalGroups) {
  CompareWithModel<24>(0x5eed0024, false);  // a mantissa: one full word and half of one
  CompareWithModel<26>(0x5eed0026, false);  // a wide value
  CompareWithModel<16>(0x5eed0016, false);  // exactly one word: the carry leaves it
  CompareWithModel<32>(0x5eed0032, false);  // two full words
  CompareWithModel<4>(0x5eed0004, false);   // an exponent word
}

TEST(PackedDigitsTest, MatchTheDigitModelWhenANibbleIsNotADigit) {
  CompareWithModel<24>(0xbad00024, true);
  CompareWithModel<26>(0xbad00026, true);
}

// The exponent words' four-digit arithmetic, on any 16-bit words at all.
TEST(PackedDigitsTest, FourDigitWordsMatchTheDigitModel) {
  std::mt19937 engine(0x5eedf0d4);
  std::uniform_int_distribution<unsigned> word(0, 0xFFFF);
  for (int round = 0; round < kRounds; ++round) {
    // Mostly decimal words, so both the one-step form and the digit one are exercised.
    uint16_t a = static_cast<uint16_t>(word(engine)), b = static_cast<uint16_t>(word(engine));
    if (round % 4 != 0) {
      a = static_cast<uint16_t>(fw::ToBcdByte(a % 100) | fw::ToBcdByte(a / 100 % 100) << 8);
      b = static_cast<uint16_t>(fw::ToBcdByte(b % 100) | fw::ToBcdByte(b / 100 % 100) << 8);
    }
    // A word's digits go back as one 16-bit value: a digit above 15 spills into the next.
    const auto unpack = [](uint16_t w) {
      return Model<4>{static_cast<uint8_t>(w & 0xF), static_cast<uint8_t>(w >> 4 & 0xF),
                      static_cast<uint8_t>(w >> 8 & 0xF), static_cast<uint8_t>(w >> 12)};
    };
    const auto pack = [](const Model<4>& d) {
      return static_cast<uint16_t>(d[0] | d[1] << 4 | d[2] << 8 | d[3] << 12);
    };
    Model<4> sum = unpack(a);
    ModelAdd(sum, unpack(b), false);
    Model<4> difference = unpack(a);
    const bool model_borrow = ModelSubtract(difference, unpack(b), false);

    bool borrow = false;
    const uint16_t got_difference = fw::BcdWordSubtract(a, b, &borrow);
    ASSERT_EQ(fw::BcdWordAdd(a, b), pack(sum)) << std::hex << a << " + " << b;
    ASSERT_EQ(got_difference, pack(difference)) << std::hex << a << " - " << b;
    ASSERT_EQ(borrow, model_borrow) << std::hex << a << " - " << b;
  }
}

// Hand-picked groups whose carries and borrows cross the word boundary end to end.
TEST(PackedDigitsTest, CarriesAndBorrowsRunThroughBothWords) {
  struct Case {
    PackedDigits a, b;
    bool subtract, in;
    PackedDigits expected;
    bool out;
  };
  const uint64_t nines = 0x9999999999999999;
  const Case cases[] = {
      {{nines, 0x9999999999}, {1, 0}, false, false, {0, 0}, true},                 // 26 nines + 1
      {{nines, 0x9999999999}, {0, 0}, false, true, {0, 0}, true},                  // the carry in alone
      {{nines, 0}, {1, 0}, false, false, {0, 1}, false},                           // into the high word
      {{0, 1}, {1, 0}, true, false, {nines, 0}, false},                            // borrow out of it
      {{0, 0}, {0, 0}, true, true, {nines, 0x9999999999}, true},                   // 0 - 0 - 1
      {{0x5000000000000000, 0}, {0x5000000000000000, 0}, false, false, {0, 1}, false},
  };
  for (const Case& c : cases) {
    PackedDigits a = c.a;
    const bool out = c.subtract ? fw::SubtractPacked<26>(a, c.b, c.in) : fw::AddPacked<26>(a, c.b, c.in);
    EXPECT_EQ(a, c.expected) << std::hex << c.a.high << ':' << c.a.low << (c.subtract ? " - " : " + ") << c.b.low;
    EXPECT_EQ(out, c.out) << std::hex << c.a.high << ':' << c.a.low;
  }
}

}  // namespace

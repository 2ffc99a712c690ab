/*
 * Builds GF(256) antilogarithm and logarithm tables at compile time from the polynomial 0x11D, and
 * derives the four generator polynomials from them. A block's error-correction codewords are then
 * the remainder of a polynomial long division. That remainder is kept directly in the buffer,
 * behind the data codewords.
 */
#include "firmware/qr/qr_ecc.h"

namespace fw {
namespace {

// Antilogarithms: 256 entries, the last equal to the first (α^255 = 1).
constexpr std::array<uint8_t, 256> MakeExp() {
  std::array<uint8_t, 256> exp{};
  int value = 1;
  for (int power = 0; power < 256; ++power) {
    exp[power] = static_cast<uint8_t>(value);
    // Doubling means multiplying by α. When bit 8 appears, xor with 0x11D brings the value back to
    // eight bits; for example, 0x80 becomes 0x100, which reduces to 0x1D.
    value <<= 1;
    if (value & 0x100) value ^= 0x11D;
  }
  return exp;
}

constexpr std::array<uint8_t, 256> MakeLog(const std::array<uint8_t, 256>& exp) {
  std::array<uint8_t, 256> log{};
  // Only the 255 distinct powers are entered. log[0] is never meaningful, and Multiply returns
  // before reading it for a zero operand.
  for (int power = 0; power < 255; ++power) log[exp[power]] = static_cast<uint8_t>(power);
  return log;
}

constexpr std::array<uint8_t, 256> kExpTable = MakeExp();
constexpr std::array<uint8_t, 256> kLogTable = MakeLog(kExpTable);

constexpr uint8_t Multiply(uint8_t a, uint8_t b) {
  if (a == 0 || b == 0) return 0;
  // The sum of two logs can reach 508, so it is reduced mod 255. For example, α^200 · α^100 =
  // α^(300 mod 255) = α^45.
  return kExpTable[(kLogTable[a] + kLogTable[b]) % 255];
}

// The generator (x - α^0)(x - α^1)...(x - α^(n-1)), highest coefficient (1) first.
template <int n>
constexpr std::array<uint8_t, n + 1> MakeGenerator() {
  std::array<uint8_t, n + 1> g{};
  g[0] = 1;
  for (int i = 0; i < n; ++i) {
    // Multiplies the polynomial built so far by (x - α^i); subtraction is xor in this field.
    // Walking j downward keeps g[j-1] at its old value until g[j] has used it.
    for (int j = i + 1; j >= 1; --j) g[j] = static_cast<uint8_t>(g[j] ^ Multiply(g[j - 1], kExpTable[i]));
  }
  return g;
}

constexpr auto kGenerator15 = MakeGenerator<15>();
constexpr auto kGenerator20 = MakeGenerator<20>();
constexpr auto kGenerator26 = MakeGenerator<26>();
constexpr auto kGenerator30 = MakeGenerator<30>();

const uint8_t* GeneratorFor(int ecc_count) {
  switch (ecc_count) {
    case 15:
      return kGenerator15.data();
    case 20:
      return kGenerator20.data();
    case 26:
      return kGenerator26.data();
    case 30:
      return kGenerator30.data();
    default:
      return nullptr;
  }
}

}  // namespace

bool ComputeQrEcc(QrBlockBuffer& buffer, int data_count, int ecc_count) {
  const uint8_t* generator = GeneratorFor(ecc_count);
  if (generator == nullptr || data_count < 1 || data_count + ecc_count > kQrBlockBufferBytes) return false;
  uint8_t* remainder = buffer.data() + data_count;
  // The remainder area is cleared first, since the buffer may hold anything after the data.
  for (int k = 0; k < ecc_count; ++k) remainder[k] = 0;
  for (int i = 0; i < data_count; ++i) {
    // The leading coefficient of data plus remainder decides this step. The remainder shifts one
    // place, then factor times the generator, without its leading 1, is subtracted.
    const uint8_t factor = buffer[i] ^ remainder[0];
    for (int k = 0; k + 1 < ecc_count; ++k) remainder[k] = remainder[k + 1];
    remainder[ecc_count - 1] = 0;
    for (int k = 0; k < ecc_count; ++k) remainder[k] ^= Multiply(generator[k + 1], factor);
  }
  return true;
}

}  // namespace fw

/*
 * Bridges the graph window's numbers to the number engine. Load and Store copy BcdBytes between a
 * RAM area and a BcdNumber. The four arithmetic helpers work on their by-value copy of a, so the
 * caller's a is untouched, and run the keep-flag adjustment after each engine call. Relation and
 * IsLess compare through the engine, and FromInt and WholeValue convert small whole numbers to and
 * from the packed digits and biased exponent word.
 */
#include "firmware/apps/graph/graph_numbers.h"

#include <cstdlib>
#include <cstring>

#include "runtime/bcd_bridges.h"

namespace fw::graph {

BcdNumber Load(const emu::RamArea& area) {
  BcdNumber number{};
  std::memcpy(number.data(), area.Data(), BcdBytes);
  return number;
}

void Store(const emu::RamArea& area, const BcdNumber& number) {
  std::memcpy(area.Data(), number.data(), BcdBytes);
}

BcdNumber Sum(BcdNumber a, const BcdNumber& b) {
  emu::CallBcdAdd(a.data(), b.data());
  emu::CallBcdAdjustKeepFlag(a.data());
  return a;
}

BcdNumber Difference(BcdNumber a, const BcdNumber& b) {
  emu::CallBcdSub(a.data(), b.data());
  emu::CallBcdAdjustKeepFlag(a.data());
  return a;
}

BcdNumber Product(BcdNumber a, const BcdNumber& b) {
  emu::CallBcdMul(a.data(), b.data());
  emu::CallBcdAdjustKeepFlag(a.data());
  return a;
}

BcdNumber Quotient(BcdNumber a, const BcdNumber& b) {
  emu::CallBcdDiv(a.data(), b.data());
  emu::CallBcdAdjustKeepFlag(a.data());
  return a;
}

// Unlike the four helpers above, no adjustment step follows this engine call.
BcdNumber Nearest(BcdNumber a) {
  emu::CallBcdIntegerOpA(a.data());
  return a;
}

uint8_t Relation(const BcdNumber& a, const BcdNumber& b) {
  return emu::CallCompareOperandCopies(a.data(), b.data());
}

bool IsLess(const BcdNumber& a, const BcdNumber& b) {
  return Relation(a, b) == BcdLess;
}

// Worked example: 42 has exponent 1, so the digits 420 give a lead of 4 and 0x20, and the biased
// exponent 101 gives the word 0x101. Zero returns the all-zero number, and the three-digit split
// needs a magnitude of at most 999.
BcdNumber FromInt(int value) {
  const int magnitude = std::abs(value);
  BcdNumber number{};
  if (magnitude == 0) return number;
  int exponent = magnitude >= 100 ? 2 : magnitude >= 10 ? 1 : 0;
  const int digits = magnitude * (exponent == 2 ? 1 : exponent == 1 ? 10 : 100);  // three digits
  number[0] = static_cast<uint8_t>(digits / 100);
  number[1] = static_cast<uint8_t>(((digits / 10) % 10) << 4 | digits % 10);
  const int biased = exponent + 100;
  uint16_t word = static_cast<uint16_t>((biased / 100) << 8 | ((biased / 10) % 10) << 4 | biased % 10);
  if (value < 0) word = static_cast<uint16_t>(word + BcdNegativeWord);
  number[BcdExponentLow] = static_cast<uint8_t>(word & 0xFF);
  number[BcdExponentHigh] = static_cast<uint8_t>(word >> 8);
  return number;
}

// Returns 0 for zero, a flagged lead or an exponent outside 0 to 2. Otherwise the three leading
// digits are cut to the exponent, so 420 with exponent 1 gives 42, and 4.56 gives 4 with the
// fraction dropped.
int WholeValue(const BcdNumber& number) {
  if (number[0] == 0 || number[0] >= BcdFlaggedLead) return 0;
  uint16_t word = static_cast<uint16_t>(number[BcdExponentLow] | number[BcdExponentHigh] << 8);
  const bool negative = word >= BcdNegativeWord;
  if (negative) word = static_cast<uint16_t>(word - BcdNegativeWord);
  const int biased = (word >> 8 & 0xF) * 100 + (word >> 4 & 0xF) * 10 + (word & 0xF);
  const int exponent = biased - 100;
  if (exponent < 0 || exponent > 2) return 0;
  const int three = number[0] * 100 + (number[1] >> 4) * 10 + (number[1] & 0xF);
  const int value = exponent == 2 ? three : exponent == 1 ? three / 10 : three / 100;
  return negative ? -value : value;
}

}  // namespace fw::graph

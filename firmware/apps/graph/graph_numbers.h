// The number arithmetic the graph application does on its window: every sum, difference,
// product and quotient goes through the number engine and is cleaned afterwards, so that
// the plotted columns and rows are the ones the calculator itself would compute.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_variable.h"

namespace fw::graph {

BcdNumber Load(const emu::RamArea& area);
void Store(const emu::RamArea& area, const BcdNumber& number);

// a + b, a - b (the user-level rules of the + and - keys), a x b, a / b.
BcdNumber Sum(BcdNumber a, const BcdNumber& b);
BcdNumber Difference(BcdNumber a, const BcdNumber& b);
BcdNumber Product(BcdNumber a, const BcdNumber& b);
BcdNumber Quotient(BcdNumber a, const BcdNumber& b);
// The nearest whole number, a half away from zero.
BcdNumber Nearest(BcdNumber a);

// BcdRelationCode of a to b, both conditioned first; BcdNotComparable when either is not
// a plain number.
uint8_t Relation(const BcdNumber& a, const BcdNumber& b);
bool IsLess(const BcdNumber& a, const BcdNumber& b);

// A whole number from -999 to 999.
BcdNumber FromInt(int value);
// The value of a plain whole number whose magnitude is at most 999; callers compare first.
int WholeValue(const BcdNumber& number);

inline bool IsSpecial(const BcdNumber& number) {
  return number[0] >= BcdSpecialLead;
}
inline uint8_t SpecialKind(const BcdNumber& number) {
  return static_cast<uint8_t>(number[0] & 0x0F);
}

}  // namespace fw::graph

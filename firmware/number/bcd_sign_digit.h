// The sign of a work slot as a digit: 0 or 5 in the hundreds digit of its exponent word.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_digits.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

inline constexpr uint8_t BcdPlusDigit = 0;
inline constexpr uint8_t BcdMinusDigit = 5;

inline uint8_t SignDigitOf(const WorkSlot& slot) {
  return slot.IsNegative() ? BcdMinusDigit : BcdPlusDigit;
}

// Adds a sign digit (0 or 5) to the slot's sign, keeping one digit. Zero and special
// values have no sign to change.
inline void AddSignDigit(const WorkSlot& slot, uint8_t sign) {
  if (sign == BcdPlusDigit || slot.Lead() == 0 || slot.IsSpecial()) return;
  slot.SetExponentWord(FlipSignOfWord(slot.ExponentWord()));
}

// Drops the sign: |slot|.
inline void ClearSignDigit(const WorkSlot& slot) {
  if (slot.IsNegative()) slot.SetExponentWord(FlipSignOfWord(slot.ExponentWord()));
}

}  // namespace fw

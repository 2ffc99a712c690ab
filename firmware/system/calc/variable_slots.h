// The calculator's variables: eleven slots, each a real part in OBCD_RE and an imaginary part
// at the same index in OBCD_IM.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_areas.h"

namespace fw {

// X doubles as the argument of f(x) and g(x); PreAns is the answer before Ans.
enum class VariableSlot : uint8_t { Ans, A, B, C, D, E, F, X, Y, Z, PreAns };

inline constexpr unsigned VariableSlotCount = 11;

// Code that makes a VariableSlot from a byte read out of RAM checks the byte first: numbers
// past 10 mean other things to some callers (11 is the Reri Zaz work value when recalling).
// An unchecked byte still stays inside RAM (0x965E + 14 x 255 + 14 < 0xF000).
constexpr emu::RamArea VariableSlotRe(VariableSlot slot) {
  return emu::RamArea{static_cast<uint16_t>(emu::OBCD_RE.Address() + BcdBytes * static_cast<unsigned>(slot)),
                      BcdBytes};
}

constexpr emu::RamArea VariableSlotIm(VariableSlot slot) {
  return emu::RamArea{static_cast<uint16_t>(emu::OBCD_IM.Address() + BcdBytes * static_cast<unsigned>(slot)),
                      BcdBytes};
}

}  // namespace fw

// Exact arithmetic on numbers held in emulated RAM, named by their addresses: the small
// steps the equation kernels and the equation executive write their formulas with.
#pragma once

#include <cstdint>

#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"

namespace fw::ram_numbers {

inline uint8_t* At(uint16_t address) {
  return &emu::EmuRam[address - emu::RamStart];
}
inline void Copy(uint16_t to, uint16_t from) {
  emu::CallBcdCopy(At(to), At(from));
}
inline uint8_t Add(uint16_t to, uint16_t x) {
  return emu::CallBcdAddExact(At(to), At(x));
}
inline uint8_t Sub(uint16_t to, uint16_t x) {
  return emu::CallBcdSubExact(At(to), At(x));
}
inline uint8_t Mul(uint16_t to, uint16_t x) {
  return emu::CallBcdMulExact(At(to), At(x));
}
inline uint8_t Div(uint16_t to, uint16_t x) {
  return emu::CallBcdExactDivCheck(At(to), At(x));
}
inline void Small(uint16_t to, uint8_t value) {
  emu::CallBcdFromByte(value, At(to));
}
inline void Negate(uint16_t at) {
  emu::CallBcdNegate(At(at));
}
inline uint8_t SignOf(uint16_t at) {
  return emu::CallBcdSignOf(At(at));
}

}  // namespace fw::ram_numbers

// Calling an entry or utility of the engine on numbers in memory from inside another
// routine: ER0 (and ER2) set, the routine run, its R0 returned.
#pragma once

#include <cstdint>

#include "runtime/register_file.h"

namespace fw {

inline uint8_t On(void (*routine)(), uint16_t first, uint16_t second = 0) {
  emu::Regs.SetER(0, first);
  emu::Regs.SetER(2, second);
  routine();
  return emu::Regs.R[0];
}

}  // namespace fw

// A work slot kept on the emulated stack across calls that overwrite it, pushed as 8 + 4 + 2
// bytes and popped in reverse order.
#pragma once

#include "firmware/number/bcd_work_slot.h"
#include "runtime/emu_memory.h"

namespace fw {

inline void PushSlot(const WorkSlot& slot) {
  emu::EmuPush(slot.Bytes() + 6, 8);
  emu::EmuPush(slot.Bytes() + 2, 4);
  emu::EmuPush(slot.Bytes(), 2);
}

inline void PopSlot(const WorkSlot& slot) {
  emu::EmuPop(slot.Bytes(), 2);
  emu::EmuPop(slot.Bytes() + 2, 4);
  emu::EmuPop(slot.Bytes() + 6, 8);
}

}  // namespace fw

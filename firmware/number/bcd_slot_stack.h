// A work slot kept on the emulated stack across calls that overwrite it, pushed as 8 + 4 + 2
// bytes and popped in reverse order.
#pragma once

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/emu_memory.h"

namespace fw {

// The three pushes leave the slot's bytes in order from the new SP up, so when the stack
// has room for all of them the slot is copied there at once, in CopySlotBytes' pieces.
inline void PushSlot(const WorkSlot& slot) {
  const unsigned sp = emu::Regs.SP;
  if (sp >= emu::StackFloor + BcdSlotBytes && sp <= emu::StackTop) {
    emu::Regs.SP = static_cast<uint16_t>(sp - BcdSlotBytes);
    CopySlotBytes(&emu::EmuRam[emu::Regs.SP - emu::RamStart], slot.Bytes());
    return;
  }
  FramePush(slot.Bytes() + 6, 8);
  FramePush(slot.Bytes() + 2, 4);
  FramePush(slot.Bytes(), 2);
}

inline void PopSlot(const WorkSlot& slot) {
  const unsigned sp = emu::Regs.SP;
  if (sp >= emu::StackFloor && sp + BcdSlotBytes <= emu::StackTop) {
    CopySlotBytes(slot.Bytes(), &emu::EmuRam[sp - emu::RamStart]);
    emu::Regs.SP = static_cast<uint16_t>(sp + BcdSlotBytes);
    return;
  }
  FramePop(slot.Bytes(), 2);
  FramePop(slot.Bytes() + 2, 4);
  FramePop(slot.Bytes() + 6, 8);
}

}  // namespace fw

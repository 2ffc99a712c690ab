#include "firmware/number/bcd_slot_moves.h"

#include <cstring>

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

void MoveSlot(const WorkSlot& from, const WorkSlot& to) {
  CopySlotBytes(Regs.R, from.Bytes());
  CopySlotBytes(to.Bytes(), Regs.R);
  Regs.EA = static_cast<uint16_t>(to.Address() + BcdSlotBytes);
  SetLoadFlags(&Regs.R[12], 2);
}

// Bytes +2..+9 pass through R0-R7 (first) and R8-R15 (second), then +10..+13 through
// R0-R3 and R8-R11, then the exponent words through ER2 (first) and ER0 (second).
void SwapSlots(const WorkSlot& first, const WorkSlot& second) {
  uint8_t* a = first.Bytes();
  uint8_t* b = second.Bytes();
  uint8_t* r = Regs.R;
  std::memcpy(&r[0], a + 2, 8);
  std::memcpy(&r[8], b + 2, 8);
  std::memcpy(a + 2, &r[8], 8);
  std::memcpy(b + 2, &r[0], 8);
  std::memcpy(&r[0], a + 10, 4);
  std::memcpy(&r[8], b + 10, 4);
  std::memcpy(a + 10, &r[8], 4);
  std::memcpy(b + 10, &r[0], 4);
  std::memcpy(&r[2], a, 2);
  std::memcpy(&r[0], b, 2);
  std::memcpy(a, &r[0], 2);
  std::memcpy(b, &r[2], 2);
  Regs.EA = static_cast<uint16_t>(second.Address() + 2);
  SetLoadFlags(&r[0], 2);
}

}  // namespace

void BcdMoveT1ToW1() {
  MoveSlot(SlotT1, SlotW1);
}
void BcdMoveW1ToT1() {
  MoveSlot(SlotW1, SlotT1);
}
void BcdMoveW0ToT1() {
  MoveSlot(SlotW0, SlotT1);
}
void BcdMoveT0ToW0() {
  MoveSlot(SlotT0, SlotW0);
}
void BcdMoveT0ToW1() {
  MoveSlot(SlotT0, SlotW1);
}
void BcdMoveW0ToT0() {
  MoveSlot(SlotW0, SlotT0);
}
void BcdMoveT2ToW1() {
  MoveSlot(SlotT2, SlotW1);
}
void BcdMoveW0ToT2() {
  MoveSlot(SlotW0, SlotT2);
}
void BcdMoveW3ToW1() {
  MoveSlot(SlotW3, SlotW1);
}
void BcdMoveW0ToW3() {
  MoveSlot(SlotW0, SlotW3);
}
void BcdMoveW0ToW1() {
  MoveSlot(SlotW0, SlotW1);
}
void BcdMoveW1ToW0() {
  MoveSlot(SlotW1, SlotW0);
}
void BcdMoveW1ToT2() {
  MoveSlot(SlotW1, SlotT2);
}
void BcdMoveT2ToW0() {
  MoveSlot(SlotT2, SlotW0);
}
void BcdMoveW3ToW0() {
  MoveSlot(SlotW3, SlotW0);
}
void BcdMoveW1ToW3() {
  MoveSlot(SlotW1, SlotW3);
}

void BcdSwapW0W1() {
  SwapSlots(SlotW0, SlotW1);
}
void BcdSwapW0W3() {
  SwapSlots(SlotW0, SlotW3);
}
void BcdSwapW0T2() {
  SwapSlots(SlotW0, SlotT2);
}
void BcdSwapW0W2() {
  SwapSlots(SlotW0, SlotW2);
}
void BcdSwapW3W1() {
  SwapSlots(SlotW3, SlotW1);
}
void BcdSwapT2W1() {
  SwapSlots(SlotT2, SlotW1);
}
void BcdSwapW0T0() {
  SwapSlots(SlotW0, SlotT0);
}
void BcdSwapW0T1() {
  SwapSlots(SlotW0, SlotT1);
}

}  // namespace fw

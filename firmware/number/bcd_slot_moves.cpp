#include "firmware/number/bcd_slot_moves.h"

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
// R0-R3 and R8-R11, then the exponent words through ER2 (first) and ER0 (second). The
// pieces are read into values first and the registers end as those moves leave them:
// R0-R1 the second exponent word, R2-R3 the first, R4-R7 the first's +6..+9, R8-R11 the
// second's +10..+13, R12-R15 the second's +6..+9.
void SwapSlots(const WorkSlot& first, const WorkSlot& second) {
  using packed_detail::LoadWord;
  using packed_detail::StoreWord;
  uint8_t* a = first.Bytes();
  uint8_t* b = second.Bytes();
  const uint64_t a_word = LoadWord<2>(a), a_low = LoadWord<8>(a + 2), a_high = LoadWord<4>(a + 10);
  const uint64_t b_word = LoadWord<2>(b), b_low = LoadWord<8>(b + 2), b_high = LoadWord<4>(b + 10);
  StoreWord<2>(a, b_word);
  StoreWord<8>(a + 2, b_low);
  StoreWord<4>(a + 10, b_high);
  StoreWord<2>(b, a_word);
  StoreWord<8>(b + 2, a_low);
  StoreWord<4>(b + 10, a_high);
  uint8_t* r = Regs.R;
  StoreWord<2>(&r[0], b_word);
  StoreWord<2>(&r[2], a_word);
  StoreWord<4>(&r[4], a_low >> 32);
  StoreWord<4>(&r[8], b_high);
  StoreWord<4>(&r[12], b_low >> 32);
  Regs.EA = static_cast<uint16_t>(second.Address() + 2);
  Regs.SetFlag(emu::FlagZ, b_word == 0);
  Regs.SetFlag(emu::FlagS, (b_word & 0x8000) != 0);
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

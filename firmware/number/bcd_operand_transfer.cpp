#include "firmware/number/bcd_operand_transfer.h"

#include <cstring>

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// The stored form's bytes into the slot in work order: the exponent word, then the digit
// pairs least significant first, written in CopySlotBytes' pieces. Every byte is read
// before any is written, so `stored` may be the slot's own bytes.
void WriteWorkOrder(const WorkSlot& slot, const uint8_t* stored) {
  uint64_t low = 0;  // slot +2..+9: stored bytes 11 down to 4
  for (unsigned i = 0; i < 8; ++i) low |= uint64_t{stored[11 - i]} << (8 * i);
  uint64_t high = 0;  // slot +10..+13: stored bytes 3 down to 0
  for (unsigned i = 0; i < 4; ++i) high |= uint64_t{stored[3 - i]} << (8 * i);
  const uint64_t word = uint64_t{stored[12]} | uint64_t{stored[13]} << 8;
  uint8_t* s = slot.Bytes();
  packed_detail::StoreWord<2>(s, word);
  packed_detail::StoreWord<8>(s + 2, low);
  packed_detail::StoreWord<4>(s + 10, high);
}

// Loads the number at `source` into ER2, XR4 and QR8 (bytes 0-1, 2-5, 6-13) and stores it
// into the slot in work order, saving ER2 and ER4 around it. A group that maps nowhere
// leaves its registers, and so the slot bytes, as the caller had them.
void UnpackInto(const WorkSlot& slot, uint16_t source) {
  SavedRegisters er2(2, 2);
  SavedRegisters er4(4, 2);
  uint8_t* r = Regs.R;
  const uint8_t* stored = &r[2];
  if (source >= emu::RamStart && uint32_t{source} + BcdBytes <= emu::RamEnd) {
    // The usual case, the whole number in RAM: the slot is built from the number itself,
    // not read back from the registers, a read that would straddle their loads.
    stored = &emu::EmuRam[source - emu::RamStart];
    std::memcpy(&r[2], stored, BcdBytes);
  } else {
    LoadGroup(source, &r[2], 2);
    LoadGroup(static_cast<uint16_t>(source + 2), &r[4], 4);
    LoadGroup(static_cast<uint16_t>(source + 6), &r[8], 8);
  }
  SetLoadFlags(stored + 6, 8);
  WriteWorkOrder(slot, stored);
  Regs.EA = static_cast<uint16_t>(slot.Address() + BcdSlotBytes);
}

// Packs the slot to the address held in `pointer`: lead byte first, digit pairs most
// significant first, the exponent word last.
void PackFrom(const WorkSlot& slot, const emu::RamU16& pointer) {
  SavedRegisters er10(10, 2);
  SavedRegisters xr12(12, 4);
  uint8_t* r = Regs.R;
  uint8_t s[BcdSlotBytes];
  CopySlotBytes(s, slot.Bytes());
  CopySlotBytes(r, s);
  const uint16_t destination = pointer;
  uint8_t bytes[BcdBytes];
  for (unsigned i = 0; i < 12; ++i) bytes[i] = s[13 - i];
  bytes[12] = s[0];
  bytes[13] = s[1];
  StoreGroup(destination, bytes, BcdBytes);
  Regs.EA = static_cast<uint16_t>(destination + BcdBytes);
}

// One BCD chain over `bytes` registers from R0 against R8, with the incoming carry.
template <std::size_t Bytes>
void RegisterChain(bool subtract, bool carry_in) {
  Digits<2 * Bytes> a = UnpackDigits<2 * Bytes>(&Regs.R[0]);
  const Digits<2 * Bytes> b = UnpackDigits<2 * Bytes>(&Regs.R[8]);
  const bool carry = subtract ? SubtractDigits(a, b, carry_in) : AddDigits(a, b, carry_in);
  PackDigits(&Regs.R[0], a);
  Regs.SetFlag(emu::FlagC, carry);
  SetByteFlags(Regs.R[Bytes - 1]);
}

}  // namespace

void BcdLoadW0W1() {
  ReturnSlot frame;
  BcdLoadW1();
  UnpackInto(SlotW0, Regs.ER(0));
}

void BcdLoadW0() {
  ReturnSlot frame;
  UnpackInto(SlotW0, Regs.ER(0));
}

void BcdLoadW1() {
  ReturnSlot frame;
  UnpackInto(SlotW1, Regs.ER(2));
}

void BcdStoreResult() {
  ReturnSlot frame;
  PackFrom(SlotW0, BcdResultAddress);
}

void BcdStoreResult2() {
  ReturnSlot frame;
  PackFrom(SlotW1, BcdResult2Address);
}

void BcdKindOfW0() {
  ReturnSlot frame;
  const uint8_t lead = SlotW0.Lead();
  const bool special = lead >= BcdSpecialLead;
  Regs.R[0] = special ? static_cast<uint8_t>(lead & 0x0F) : 0;
  Regs.SetFlag(emu::FlagC, !special);
  SetByteFlags(Regs.R[0]);
}

void BcdSetInvalidW0() {
  SlotW0.Set(BcdInvalidValue);
  Regs.SetER(0, 0);
  Regs.R[2] = BcdInvalidValue[0];
  Regs.EA = static_cast<uint16_t>(SlotW0.Address() + BcdSlotBytes);
  SetByteFlags(Regs.R[2]);
}

void BcdAddQR0QR8() {
  ReturnSlot frame;
  RegisterChain<8>(false, false);
}
void BcdAddcQR0QR8() {
  ReturnSlot frame;
  RegisterChain<8>(false, Regs.Flag(emu::FlagC));
}
void BcdAddcXR0XR8() {
  ReturnSlot frame;
  RegisterChain<4>(false, Regs.Flag(emu::FlagC));
}
void BcdSubQR0QR8() {
  ReturnSlot frame;
  RegisterChain<8>(true, false);
}
void BcdSubcQR0QR8() {
  ReturnSlot frame;
  RegisterChain<8>(true, Regs.Flag(emu::FlagC));
}
void BcdSubcXR0XR8() {
  ReturnSlot frame;
  RegisterChain<4>(true, Regs.Flag(emu::FlagC));
}

}  // namespace fw

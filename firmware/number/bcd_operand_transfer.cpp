#include "firmware/number/bcd_operand_transfer.h"

#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

// Byte order reversed, written out so that it reads as what it is (compilers make one
// instruction of it).
uint64_t Reverse8(uint64_t w) {
  uint64_t r = 0;
  for (unsigned i = 0; i < 8; ++i) r |= ((w >> (8 * i)) & 0xFF) << (8 * (7 - i));
  return r;
}
uint64_t Reverse4(uint64_t w) {
  return Reverse8(w) >> 32;
}

// A number in its stored form, read and written in three pieces: bytes 0-3 and 4-11 (the
// digit pairs, most significant first) and 12-13 (the exponent word). Loads and stores of
// numbers in RAM use the same pieces, so a number read soon after it was written is served
// from the stores instead of waiting for them to reach memory.
struct StoredPieces {
  uint64_t top = 0;     // bytes 0-3
  uint64_t middle = 0;  // bytes 4-11
  uint64_t word = 0;    // bytes 12-13
};

StoredPieces ReadStored(const uint8_t* p) {
  return {packed_detail::LoadWord<4>(p), packed_detail::LoadWord<8>(p + 4), packed_detail::LoadWord<2>(p + 12)};
}
void WriteStored(uint8_t* p, const StoredPieces& n) {
  packed_detail::StoreWord<4>(p, n.top);
  packed_detail::StoreWord<8>(p + 4, n.middle);
  packed_detail::StoreWord<2>(p + 12, n.word);
}

// Work order (the exponent word, then the digit pairs least significant first, in
// CopySlotBytes' pieces) and the stored form, each from the other.
void WriteWorkOrder(const WorkSlot& slot, const StoredPieces& n) {
  uint8_t* s = slot.Bytes();
  packed_detail::StoreWord<2>(s, n.word);
  packed_detail::StoreWord<8>(s + 2, Reverse8(n.middle));
  packed_detail::StoreWord<4>(s + 10, Reverse4(n.top));
}
StoredPieces StoredFromWorkOrder(const uint8_t* s) {
  return {Reverse4(packed_detail::LoadWord<4>(s + 10)), Reverse8(packed_detail::LoadWord<8>(s + 2)),
          packed_detail::LoadWord<2>(s)};
}

// Loads the number at `source` into ER2, XR4 and QR8 (bytes 0-1, 2-5, 6-13) and stores it
// into the slot in work order, saving ER2 and ER4 around it. A group that maps nowhere
// leaves its registers, and so the slot bytes, as the caller had them.
void UnpackInto(const WorkSlot& slot, uint16_t source) {
  SavedRegisters er2(2, 2);
  SavedRegisters er4(4, 2);
  uint8_t* r = Regs.R;
  StoredPieces n;
  if (source >= emu::RamStart && uint32_t{source} + BcdBytes <= emu::RamEnd) {
    // The usual case, the whole number in RAM: the slot is built from the pieces read,
    // not read back from the registers, a read that would straddle their loads.
    n = ReadStored(&emu::EmuRam[source - emu::RamStart]);
    WriteStored(&r[2], n);
  } else {
    LoadGroup(source, &r[2], 2);
    LoadGroup(static_cast<uint16_t>(source + 2), &r[4], 4);
    LoadGroup(static_cast<uint16_t>(source + 6), &r[8], 8);
    uint8_t stored[BcdBytes];
    for (unsigned i = 0; i < BcdBytes; ++i) stored[i] = r[2 + i];
    n = ReadStored(stored);
  }
  // Z and S as the load of QR8 (stored bytes 6-13) leaves them.
  Regs.SetFlag(emu::FlagZ, (n.middle >> 16) == 0 && n.word == 0);
  Regs.SetFlag(emu::FlagS, (n.word & 0x8000) != 0);
  WriteWorkOrder(slot, n);
  Regs.EA = static_cast<uint16_t>(slot.Address() + BcdSlotBytes);
}

// Packs the slot to the address held in `pointer`: lead byte first, digit pairs most
// significant first, the exponent word last.
void PackFrom(const WorkSlot& slot, const emu::RamU16& pointer) {
  SavedRegisters er10(10, 2);
  SavedRegisters xr12(12, 4);
  CopySlotBytes(Regs.R, slot.Bytes());
  const StoredPieces n = StoredFromWorkOrder(slot.Bytes());
  const uint16_t destination = pointer;
  if (destination >= emu::RamStart && uint32_t{destination} + BcdBytes <= emu::RamEnd) {
    WriteStored(&emu::EmuRam[destination - emu::RamStart], n);
  } else {
    uint8_t bytes[BcdBytes];
    WriteStored(bytes, n);
    StoreGroup(destination, bytes, BcdBytes);
  }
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

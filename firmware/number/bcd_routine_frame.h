// What every converted routine of the number engine shares with the emulated machine: its
// frame on the emulated stack, register saves, loads and stores through emulated
// addresses, and the Z and S flags of a load.
#pragma once

#include <cstdint>
#include <cstring>

#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

// Copies n bytes in pieces of 8, then 4, 2 and 1, none overlapping another. A push and the
// pop of the same bytes then use the same pieces, and the pop's reads are served from the
// push's stores (an overlapping copy's read would straddle two of them and wait).
inline void CopyInPieces(void* to, const void* from, unsigned n) {
  auto* d = static_cast<uint8_t*>(to);
  const auto* s = static_cast<const uint8_t*>(from);
  for (; n >= 8; n -= 8, d += 8, s += 8) std::memcpy(d, s, 8);
  if (n >= 4) std::memcpy(d, s, 4), n -= 4, d += 4, s += 4;
  if (n >= 2) std::memcpy(d, s, 2), n -= 2, d += 2, s += 2;
  if (n >= 1) *d = *s;
}

// emu::EmuPush and emu::EmuPop for the frames of the engine's routines, which push a few
// bytes of a size known where they are called. The move is inlined when the stack has room
// and SP is within it; anything else goes to EmuPush/EmuPop. A null source or destination
// reserves or drops the bytes, as there.
inline unsigned FramePush(const void* source, unsigned n) {
  const unsigned r = (n + 1) & ~1u;
  const unsigned sp = emu::Regs.SP;
  if (n == 0 || sp > emu::StackTop || sp < r || sp - r < emu::StackFloor) return emu::EmuPush(source, n);
  emu::Regs.SP = static_cast<uint16_t>(sp - r);
  if (source != nullptr) CopyInPieces(&emu::EmuRam[emu::Regs.SP - emu::RamStart], source, n);
  return r;
}
inline unsigned FramePop(void* destination, unsigned n) {
  const unsigned r = (n + 1) & ~1u;
  const unsigned sp = emu::Regs.SP;
  if (n == 0 || sp + r > emu::StackTop || !emu::IsRamAddress(sp)) return emu::EmuPop(destination, n);
  if (destination != nullptr) CopyInPieces(destination, &emu::EmuRam[sp - emu::RamStart], n);
  emu::Regs.SP = static_cast<uint16_t>(sp + r);
  return r;
}

// The 4-byte return-address slot a routine that calls others reserves at entry (never
// written) and releases on the way out, so SP comes back unchanged.
class ReturnSlot {
 public:
  ReturnSlot() { emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - 4); }
  // emu::EmuDropReturnSlot, inlined.
  ~ReturnSlot() { emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + 4); }
  ReturnSlot(const ReturnSlot&) = delete;
  ReturnSlot& operator=(const ReturnSlot&) = delete;
};

// Saves registers R[first] .. R[first + n - 1] on the emulated stack for the lifetime of
// the object and pops them back at the end, as a routine's push and pop pair does.
class SavedRegisters {
 public:
  SavedRegisters(unsigned first, unsigned n) : first_(first), n_(n) { FramePush(&emu::Regs.R[first], n); }
  ~SavedRegisters() { FramePop(&emu::Regs.R[first_], n_); }
  SavedRegisters(const SavedRegisters&) = delete;
  SavedRegisters& operator=(const SavedRegisters&) = delete;

 private:
  unsigned first_;
  unsigned n_;
};

// Saves a block of the work area on the emulated stack and puts it back at the end.
class SavedRamBlock {
 public:
  SavedRamBlock(uint16_t address, unsigned n) : address_(address), n_(n) {
    FramePush(&emu::EmuRam[address - emu::RamStart], n);
  }
  ~SavedRamBlock() { FramePop(&emu::EmuRam[address_ - emu::RamStart], n_); }
  SavedRamBlock(const SavedRamBlock&) = delete;
  SavedRamBlock& operator=(const SavedRamBlock&) = delete;

 private:
  uint16_t address_;
  unsigned n_;
};

// The frame of the engine's entries and of most number utilities: the return slot, ER0
// and ER2 kept as BcdResultAddress and BcdResult2Address, XR4 and QR8 saved on the
// emulated stack and popped back at the end.
class StandardFrame {
 public:
  StandardFrame() = default;
  StandardFrame(const StandardFrame&) = delete;
  StandardFrame& operator=(const StandardFrame&) = delete;

 private:
  struct KeepOperandAddresses {
    KeepOperandAddresses() {
      BcdResultAddress = emu::Regs.ER(0);
      BcdResult2Address = emu::Regs.ER(2);
    }
  };
  ReturnSlot return_slot_;
  KeepOperandAddresses addresses_;
  SavedRegisters xr4_{4, 4};
  SavedRegisters qr8_{8, 8};
};

// LoadGroup and StoreGroup for any address, out of line.
bool LoadGroupOutsideRam(uint16_t address, uint8_t* into, unsigned n);
void StoreGroupByBytes(uint16_t address, const uint8_t* from, unsigned n);

// Loads a group of n bytes from an emulated address, as a load instruction does: from RAM
// or the data image when the whole group lies in one mapped window; otherwise `into` keeps
// what it held and the answer is false. Nearly every group lies in RAM; inlined, that copy
// is of a size known at the call.
inline bool LoadGroup(uint16_t address, uint8_t* into, unsigned n) {
  if (address >= emu::RamStart && uint32_t{address} + n <= emu::RamEnd) {
    std::memcpy(into, &emu::EmuRam[address - emu::RamStart], n);
    return true;
  }
  return LoadGroupOutsideRam(address, into, n);
}
// Stores n bytes at an emulated address; bytes outside the RAM are dropped.
inline void StoreGroup(uint16_t address, const uint8_t* from, unsigned n) {
  if (address >= emu::RamStart && uint32_t{address} + n <= emu::RamEnd) {
    std::memcpy(&emu::EmuRam[address - emu::RamStart], from, n);
    return;
  }
  StoreGroupByBytes(address, from, n);
}
// Reads one byte through the address map; false (and `into` unchanged) when it maps nowhere.
inline bool LoadByte(uint16_t address, uint8_t& into) {
  return LoadGroup(address, &into, 1);
}

// Z and S as a load of these bytes leaves them: Z when all are zero, S from bit 7 of the
// last (highest) byte. C, OV and HC are kept. Inlined: the callers' sizes are constants,
// and the loop folds to a few compares.
inline void SetLoadFlags(const uint8_t* bytes, unsigned n) {
  uint8_t any = 0;
  for (unsigned i = 0; i < n; ++i) any = static_cast<uint8_t>(any | bytes[i]);
  emu::Regs.SetFlag(emu::FlagZ, any == 0);
  emu::Regs.SetFlag(emu::FlagS, (bytes[n - 1] & 0x80) != 0);
}
// Z and S from one result byte, as a move does.
inline void SetByteFlags(uint8_t value) {
  SetLoadFlags(&value, 1);
}
// The routine's answer: R0 = value, with Z and S as the move into R0 leaves them.
inline void AnswerByte(uint8_t value) {
  emu::Regs.R[0] = value;
  SetByteFlags(value);
}

}  // namespace fw

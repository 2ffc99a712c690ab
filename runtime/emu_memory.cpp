#include "runtime/emu_memory.h"

#include <cstring>

#include "runtime/register_file.h"

namespace emu {

RegisterFile Regs;
std::array<uint8_t, RamSize> EmuRam{};
std::array<uint8_t, DataImageSize> DataImage{};
std::array<uint8_t, LcdAreaSize> LcdArea{};

namespace {

unsigned RoundUpToEven(unsigned n) { return (n + 1) & ~1u; }

}  // namespace

uint16_t EmuAddressOf(const void* host) {
  const auto* p = static_cast<const uint8_t*>(host);
  const uint8_t* first = EmuRam.data();
  // Compare as integers: relational operators on unrelated pointers are unspecified.
  const auto pos = reinterpret_cast<std::uintptr_t>(p);
  const auto begin = reinterpret_cast<std::uintptr_t>(first);
  if (pos < begin || pos >= begin + RamSize) return 0;
  return static_cast<uint16_t>(RamStart + (pos - begin));
}

unsigned EmuPush(const void* source, unsigned n) {
  if (n == 0) return 0;
  const unsigned r = RoundUpToEven(n);
  const unsigned sp = Regs.SP;
  // The pushed bytes end at SP: above the stack top they would reach past the RAM.
  if (sp > StackTop || sp < r || sp - r < StackFloor || !IsRamAddress(sp - r)) return 0;
  Regs.SP = static_cast<uint16_t>(sp - r);
  if (source != nullptr) std::memcpy(&EmuRam[Regs.SP - RamStart], source, n);
  return r;
}

unsigned EmuPop(void* destination, unsigned n) {
  if (n == 0) return 0;
  const unsigned r = RoundUpToEven(n);
  const unsigned sp = Regs.SP;
  if (sp + r > StackTop || !IsRamAddress(sp)) return 0;
  if (destination != nullptr) std::memcpy(destination, &EmuRam[sp - RamStart], n);
  Regs.SP = static_cast<uint16_t>(sp + r);
  return r;
}

void EmuDropReturnSlot() { Regs.SP = static_cast<uint16_t>(Regs.SP + 4); }

void EmuStore(uint16_t address, const void* source, unsigned n) {
  if (source == nullptr || !IsRamAddress(address)) return;
  // Callers keep address + n within RAM; clamp rather than write past the block.
  const std::size_t room = RamEnd - address;
  std::memcpy(&EmuRam[address - RamStart], source, n < room ? n : room);
}

unsigned EmuPassBuffer(unsigned reg, const void* buffer, unsigned n) {
  Regs.SetER(reg, 0);
  const uint16_t in_ram = EmuAddressOf(buffer);
  if (in_ram != 0) {
    Regs.SetER(reg, in_ram);
    return 0;
  }
  const unsigned pushed = EmuPush(buffer, n);
  if (pushed != 0) Regs.SetER(reg, Regs.SP);
  return pushed;
}

}  // namespace emu

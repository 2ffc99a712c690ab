#include "firmware/number/bcd_routine_frame.h"

#include <cstring>

namespace fw {

namespace {

// The windows of the address map that hold bytes: RAM and the two data-image windows.
struct Window {
  uint32_t begin;
  uint32_t end;
};
constexpr Window kMappedWindows[] = {
    {emu::RamStart, emu::RamEnd},
    {0x0400, 0x0C00},
    {0x1000, 0x5000},
};

}  // namespace

bool LoadGroup(uint16_t address, uint8_t* into, unsigned n) {
  const uint32_t last = uint32_t{address} + n;  // one past the group
  for (const Window& w : kMappedWindows) {
    if (address >= w.begin && last <= w.end) {
      std::memcpy(into, emu::EmuHostAddress(address), n);
      return true;
    }
  }
  return false;
}

void StoreGroup(uint16_t address, const uint8_t* from, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    const uint16_t a = static_cast<uint16_t>(address + i);
    if (emu::IsRamAddress(a)) emu::EmuRam[a - emu::RamStart] = from[i];
  }
}

void SetLoadFlags(const uint8_t* bytes, unsigned n) {
  bool zero = true;
  for (unsigned i = 0; i < n; ++i) zero = zero && bytes[i] == 0;
  emu::Regs.SetFlag(emu::FlagZ, zero);
  emu::Regs.SetFlag(emu::FlagS, (bytes[n - 1] & 0x80) != 0);
}

void SetByteFlags(uint8_t value) {
  SetLoadFlags(&value, 1);
}

void AnswerByte(uint8_t value) {
  emu::Regs.R[0] = value;
  SetByteFlags(value);
}

}  // namespace fw

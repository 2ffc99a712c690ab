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

bool LoadGroupOutsideRam(uint16_t address, uint8_t* into, unsigned n) {
  const uint32_t last = uint32_t{address} + n;  // one past the group
  for (const Window& w : kMappedWindows) {
    if (address >= w.begin && last <= w.end) {
      std::memcpy(into, emu::EmuHostAddress(address), n);
      return true;
    }
  }
  return false;
}

void StoreGroupByBytes(uint16_t address, const uint8_t* from, unsigned n) {
  for (unsigned i = 0; i < n; ++i) {
    const uint16_t a = static_cast<uint16_t>(address + i);
    if (emu::IsRamAddress(a)) emu::EmuRam[a - emu::RamStart] = from[i];
  }
}

}  // namespace fw

// The emulated address space: RAM, the read-only data image, the LCD area and the
// emulated stack, with the translation between emulated addresses and host memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace emu {

inline constexpr uint16_t RamStart = 0x9000;
inline constexpr std::size_t RamSize = 0x6000;  // 0x9000-0xEFFF
inline constexpr uint32_t RamEnd = RamStart + RamSize;  // one past the last byte: 0xF000
inline constexpr uint16_t StackTop = 0xF000;
// A deep stack may grow down over the second display page (VRAM2 and VRAM2UPPER,
// ram_areas.h), all of it but the first 72 bytes of VRAM2: down to here.
inline constexpr uint16_t StackFloor = 0xD69C;
// The part of RAM that the user-memory file saves and the firmware's reset clears up to.
inline constexpr std::size_t SavedRamSize = 0x4000;

inline constexpr std::size_t DataImageSize = 0x10000;
inline constexpr uint16_t LcdAreaStart = 0xF800;
inline constexpr std::size_t LcdAreaSize = 0x800;  // 64 rows of 32 bytes
inline constexpr std::size_t LcdRowBytes = 32;
inline constexpr std::size_t LcdVisibleRowBytes = 24;
inline constexpr std::size_t LcdRows = 64;

extern std::array<uint8_t, RamSize> EmuRam;
// Indexed directly by emulated address; written only by the start-up registration.
extern std::array<uint8_t, DataImageSize> DataImage;
// The first display plane. Only native firmware code writes it.
extern std::array<uint8_t, LcdAreaSize> LcdArea;

inline constexpr bool IsRamAddress(uint32_t address) { return address >= RamStart && address < RamEnd; }

// Host byte behind an emulated address: RAM, or one of the two data-image windows
// 0x0400-0x0BFF and 0x1000-0x4FFF. Everything else (the LCD area included) is null.
inline uint8_t* EmuHostAddress(uint16_t address) {
  if (address >= RamStart && address < RamEnd) return &EmuRam[address - RamStart];
  if ((address >= 0x0400 && address < 0x0C00) || (address >= 0x1000 && address < 0x5000))
    return &DataImage[address];
  return nullptr;
}

// Emulated address of a host pointer into RAM, or 0 for anything else.
uint16_t EmuAddressOf(const void* host);

// Stack operations of converted routines and bridges: n is rounded up to even, and a
// move that would cross the floor or the top is refused (returns 0, nothing changes).
unsigned EmuPush(const void* source, unsigned n);
unsigned EmuPop(void* destination, unsigned n);
// Releases the 4-byte return-address slot that a converted routine reserves at entry.
void EmuDropReturnSlot();

// Copies n bytes into RAM; nothing happens outside RAM or without a source.
void EmuStore(uint16_t address, const void* source, unsigned n);

// Gives a host buffer an emulated address in the word register ER`reg`: in place when it
// lies in RAM (returns 0), else as a copy pushed onto the emulated stack (returns the
// bytes pushed, which the caller releases after the call).
unsigned EmuPassBuffer(unsigned reg, const void* buffer, unsigned n);

}  // namespace emu

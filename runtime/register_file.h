// The register file of the emulated machine, shared by every converted routine.
#pragma once

#include <cstdint>
#include <cstring>

namespace emu {

// PSW flag bits. Bits 0x08, 0x02 and 0x01 carry no meaning.
inline constexpr uint8_t FlagC = 0x80;
inline constexpr uint8_t FlagZ = 0x40;
inline constexpr uint8_t FlagS = 0x20;
inline constexpr uint8_t FlagOV = 0x10;
inline constexpr uint8_t FlagHC = 0x04;

// R0-R15, SP, EA and PSW; nothing else of the machine is emulated.
// Register groups overlay the byte registers little-endian: ERn is R(n+1):Rn,
// XRn four bytes from Rn, QRn eight bytes from Rn.
struct RegisterFile {
  uint8_t R[16] = {};
  uint16_t SP = 0xF000;
  uint16_t EA = 0;
  uint8_t PSW = 0;

  uint16_t ER(unsigned n) const { return static_cast<uint16_t>(R[n] | (R[n + 1] << 8)); }
  void SetER(unsigned n, uint16_t value) {
    R[n] = static_cast<uint8_t>(value);
    R[n + 1] = static_cast<uint8_t>(value >> 8);
  }
  uint32_t XR(unsigned n) const { return ER(n) | (static_cast<uint32_t>(ER(n + 2)) << 16); }
  void SetXR(unsigned n, uint32_t value) {
    SetER(n, static_cast<uint16_t>(value));
    SetER(n + 2, static_cast<uint16_t>(value >> 16));
  }
  uint64_t QR(unsigned n) const { return XR(n) | (static_cast<uint64_t>(XR(n + 4)) << 32); }
  void SetQR(unsigned n, uint64_t value) {
    SetXR(n, static_cast<uint32_t>(value));
    SetXR(n + 4, static_cast<uint32_t>(value >> 32));
  }

  bool Flag(uint8_t mask) const { return (PSW & mask) != 0; }
  void SetFlag(uint8_t mask, bool on) { PSW = on ? (PSW | mask) : (PSW & ~mask); }
};

// The one register file of the process.
extern RegisterFile Regs;

}  // namespace emu

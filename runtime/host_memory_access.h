// The host's access to the emulated machine by pseudo address: the saved part of the RAM,
// the two display planes and the mailbox fields the host may touch.
#pragma once

#include <cstddef>
#include <cstdint>

namespace emu {

inline constexpr uint32_t PseudoRam = 0x9000;  // exactly SavedRamSize bytes, or nothing
inline constexpr uint32_t PseudoLcd = 0xF800;
inline constexpr uint32_t PseudoRequest = 0x88E00;
inline constexpr uint32_t PseudoKeyRow = 0x88E01;
inline constexpr uint32_t PseudoKeyColumn = 0x88E02;
inline constexpr uint32_t PseudoLcdPlane2 = 0x89000;
inline constexpr uint32_t PseudoHostText = 0x8A800;
inline constexpr uint32_t PseudoMailboxFlags = 0x8B800;

// Lengths past the end of a field are cut to the field. Writes to addresses that are not
// writable are ignored; reads of addresses that are not readable give one byte 0.
void WriteEmuMemory(uint32_t pseudo_address, std::size_t length, const uint8_t* data);
void ReadEmuMemory(uint32_t pseudo_address, std::size_t length, uint8_t* out);

// A one-byte write to MailboxFlags that the host records and never applies: the first call
// records its value, later ones change nothing.
struct PendingEventRecord {
  bool pending = false;
  uint32_t pseudo_address = 0;
  std::size_t length = 0;
  uint8_t value = 0;
};
void QueueEventByte(uint8_t value);
PendingEventRecord PendingEvent();

}  // namespace emu

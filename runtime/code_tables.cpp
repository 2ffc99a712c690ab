/*
 * Gives converted code the emulated addresses it expects: each routine table becomes a run of
 * little-endian code IDs in DataImage, each constant object a copy there, and the maps find those
 * addresses again by native identity. CallSlotAt reads an ID back from emulated memory and calls
 * the routine it names.
 */
#include "runtime/code_tables.h"

#include <algorithm>
#include <cstring>

#include "runtime/emu_memory.h"

namespace emu {

std::map<const Routine*, uint16_t> CodeTableMap;
std::map<uint16_t, Routine> CodeIdMap;
std::map<const void*, uint16_t> DataObjectMap;
// IDs go out in registration order and are never reused, so registering a table again gives it
// fresh IDs.
uint16_t NextCodeId = FirstCodeId;

namespace {

// The start-up order ends far below the top of the data image; bytes that would lie past
// 0xFFFF are still dropped, so that no registration writes outside the host array.
void CopyIntoDataImage(uint32_t address, const void* source, std::size_t bytes) {
  // An address past the image copies nothing; near its end only the bytes that fit are copied, so
  // 4 bytes at DataImageSize - 1 copy one.
  if (address >= DataImageSize) return;
  std::memcpy(&DataImage[address], source, std::min(bytes, DataImageSize - address));
}

}  // namespace

uint16_t RegisterCodeTable(uint16_t address, std::span<const Routine> table) {
  CodeTableMap[table.data()] = address;
  uint32_t slot = address;
  for (const Routine routine : table) {
    const uint16_t id = NextCodeId++;
    CodeIdMap[id] = routine;
    const uint8_t word[2] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    CopyIntoDataImage(slot, word, sizeof word);
    slot += 2;
  }
  // A table of three routines at 0x2000 fills 0x2000 to 0x2005 and returns 0x2006.
  return static_cast<uint16_t>(slot);
}

uint16_t RegisterDataObject(uint16_t address, const void* object, std::size_t bytes) {
  CopyIntoDataImage(address, object, bytes);
  DataObjectMap[object] = address;
  return static_cast<uint16_t>(address + bytes);
}

uint16_t CodeTableAddress(std::span<const Routine> table) {
  const auto found = CodeTableMap.find(table.data());
  return found == CodeTableMap.end() ? 0 : found->second;
}

uint16_t DataObjectAddress(const void* object) {
  const auto found = DataObjectMap.find(object);
  return found == DataObjectMap.end() ? 0 : found->second;
}

void CallTableSlot(std::span<const Routine> table, uint16_t index) {
  CallSlotAt(static_cast<uint16_t>(CodeTableAddress(table) + 2 * index));
}

void CallSlotAt(uint16_t slot_address) {
  const uint8_t* low = EmuHostAddress(slot_address);
  const uint8_t* high = EmuHostAddress(static_cast<uint16_t>(slot_address + 1));
  if (low == nullptr || high == nullptr) return;
  uint16_t id = static_cast<uint16_t>(*low | (*high << 8));
  if (id % 2 == 0 && id >= 0x1000 && id < 0x5000)
    id = static_cast<uint16_t>(DataImage[id] | (DataImage[id + 1] << 8));
  const auto found = CodeIdMap.find(id);
  if (found != CodeIdMap.end() && found->second != nullptr) found->second();
}

}  // namespace emu

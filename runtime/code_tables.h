// Routine tables and constant data objects in the emulated data space.
//
// Converted routines call each other through tables of 16-bit code IDs and read their
// constants from the low data space, as they did on the calculator. Each table-reachable
// native routine gets a code ID, each routine table becomes an array of those IDs in
// `DataImage`, and each constant object is copied there; converted code asks for the
// emulated address of a table or object by its native identity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace emu {

// A converted routine: operands travel in `Regs`, on the emulated stack and in RAM.
using Routine = void (*)();

// Native routine table (identity: the address of its first slot) -> emulated address.
extern std::map<const Routine*, uint16_t> CodeTableMap;
// Code ID -> routine. Tables that name one routine twice give each slot its own ID.
extern std::map<uint16_t, Routine> CodeIdMap;
// Native constant object (identity: its address) -> emulated address of its copy.
extern std::map<const void*, uint16_t> DataObjectMap;

inline constexpr uint16_t FirstCodeId = 0x0400;
// The ID the next registered routine receives.
extern uint16_t NextCodeId;

// Maps the table to `address` (overwriting an earlier address), gives each routine the
// next code ID (re-pointing an ID registered before) and writes the IDs as little-endian
// words from `address` on. Returns address + 2 x count so that registrations chain.
uint16_t RegisterCodeTable(uint16_t address, std::span<const Routine> table);

// Copies the object's bytes into `DataImage` at `address` once (later changes of the
// native object are not seen) and maps the object there. Returns address + bytes.
uint16_t RegisterDataObject(uint16_t address, const void* object, std::size_t bytes);

template <typename Object>
uint16_t RegisterDataObject(uint16_t address, const Object& object) {
  return RegisterDataObject(address, &object, sizeof object);
}

// Emulated address of a registered table or object; 0 when it was never registered.
uint16_t CodeTableAddress(std::span<const Routine> table);
uint16_t DataObjectAddress(const void* object);

// The indirect call of converted code: calls the routine named by slot `index` of the
// table. The slot address is formed in 16 bits as converted code forms it, so a table
// that was never registered reads its slots from address 0 on.
void CallTableSlot(std::span<const Routine> table, uint16_t index);

// The same call for a slot whose emulated address the caller already holds. The word in
// the slot is a code ID, or (when even and within 0x1000-0x4FFF) the address of another
// slot, whose word is then taken as the ID; this is followed once only. A slot outside
// mapped memory, or an ID without a routine, calls nothing and leaves `Regs` as it was.
void CallSlotAt(uint16_t slot_address);

}  // namespace emu

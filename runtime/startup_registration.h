// The once-per-process registration of the routine tables and constant objects.
#pragma once

#include <cstdint>

namespace emu {

// Set by the first start-up registration; the registration never runs again.
extern bool TablesRegistered;

// The registration in its fixed order from emulated 0x1000: the nine routine tables
// (code IDs 0x0400-0x050D), then the constant objects up to 0x2973. Does nothing when it
// has run before. The emulator control runs it on the UI thread before any firmware
// thread exists; the maps and the data image are read-only afterwards.
void RunStartupRegistration();

// The constant objects, from `address` on: the number engine's image, the statistics
// constants and the 37 further objects. Returns the next free address.
uint16_t RegisterDataObjects(uint16_t address);

// The 26 constant objects of the distribution routines. Returns the next free address.
uint16_t RegisterStatConstants(uint16_t address);

}  // namespace emu

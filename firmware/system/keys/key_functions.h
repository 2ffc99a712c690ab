// The key functions and the option menus they open.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

// The statistics option menu on list `list`; 0xFE when it ended with HOME.
uint8_t RunStatisticsMenu(uint16_t list);

// The key functions of the codes 0xFC01-0xFC0B. Each answers 0 when nothing more is to be
// done (the key then counts for nothing), else a result after which the code left in
// NowKeyCode is the key; 4 means that HOME was chosen.
using KeyFunction = uint8_t (*)();
uint8_t RunCatalogMenu();
uint8_t RunQrKey();
uint8_t RunVariableScreen();
uint8_t RunFunctionMenu();
uint8_t RunToolsMenu();
uint8_t RunFormatMenu();
// Slots for 0xFC01 to 0xFC0B; 0xFC02-0xFC06 have functions that do nothing.
extern const std::array<KeyFunction, 11> KeyFunctionTable;

// The tools menu of the graph application.
uint8_t RunGraphTools();

// The result-store check: true when a key function may not act now (`flag` adds the
// refusals of the S<>D key).
bool IsKeyFunctionBlocked(uint8_t flag);

}  // namespace fw

// The spreadsheet's bytes in APPWORK that the system layer reads.
#pragma once

#include "runtime/ram_variable.h"

namespace fw {

// 0 none, 1 filling with a formula, 2 filling with a value.
inline constexpr emu::RamU8 SheetFillKind{0xC5C4};

}  // namespace fw

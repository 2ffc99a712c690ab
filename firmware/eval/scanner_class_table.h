// The expression scanner's handlers, one per token class (0-10), in class order.
#pragma once

#include <array>

#include "runtime/code_tables.h"

namespace fw {

extern const std::array<emu::Routine, 11> ScannerClassTable;

}  // namespace fw

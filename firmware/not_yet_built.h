// Stand-ins for routines whose subsystems are not part of this build. Each does the
// least its callers rely on and never reports a success it did not earn.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/code_tables.h"

namespace fw {

// A routine table whose every slot names one stand-in; each slot still gets its own ID.
template <std::size_t Count>
constexpr std::array<emu::Routine, Count> EverySlot(emu::Routine routine) {
  std::array<emu::Routine, Count> table{};
  table.fill(routine);
  return table;
}

// Every slot of the routine tables below names its table's stand-in.

}  // namespace fw

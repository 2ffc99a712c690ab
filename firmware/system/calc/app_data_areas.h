// The parts of APPDATA, where each application keeps its data while the calculator is off
// or in another mode, and the work state the applications share ahead of NowKeyCode.
//
// The parts follow each other from the start of APPDATA; the bytes after GRAPH up to the
// end of APPDATA belong to no application.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr emu::RamArea APPDATA_STAT{0x9932, 2244};
inline constexpr emu::RamArea APPDATA_MAT{0xA1F6, 904};
inline constexpr emu::RamArea APPDATA_VECT{0xA57E, 176};
inline constexpr emu::RamArea APPDATA_DISTR{0xA62E, 126};
inline constexpr emu::RamArea APPDATA_SS{0xA6AC, 2850};
inline constexpr emu::RamArea APPDATA_ALGO{0xB1CE, 900};
inline constexpr emu::RamArea APPDATA_GRAPH{0xB552, 124};

// The matrix and vector dimension pairs (MatKanriAll) and other per-mode state: work, not
// lasting data, so it is cleared with the work areas.
inline constexpr emu::RamArea ModeWorkState = MatKanriAll.Area();

// The distribution data are nine numbers back to back. The last one's exponent word,
// 0xA6AA, is also the 16-bit value the distribution screens keep there, so the part is
// 124 bytes of numbers and that word.
inline constexpr uint16_t DistrNumberCount = 9;
constexpr emu::RamArea DistrNumber(uint16_t index) {
  return emu::RamArea{static_cast<uint16_t>(APPDATA_DISTR.Address() + BcdBytes * index), BcdBytes};
}

// The GRAPH record: the seven view-window numbers, then thirteen settings words.
enum class GraphRecordNumber : uint16_t { Xmin, Xmax, Xscale, Xdot, Ymin, Ymax, Yscale };
inline constexpr uint16_t GraphRecordNumbers = 7;
constexpr emu::RamArea GraphRecordNumberArea(GraphRecordNumber number) {
  return emu::RamArea{
      static_cast<uint16_t>(APPDATA_GRAPH.Address() + BcdBytes * static_cast<uint16_t>(number)), BcdBytes};
}
inline constexpr uint16_t GraphRecordWords = 13;
inline constexpr uint16_t GraphRecordWordsStart = 0xB5B4;
inline constexpr emu::RamU16 GraphRecordLineStyleGx{0xB5BE};
inline constexpr emu::RamU16 GraphRecordAxes{0xB5C2};
inline constexpr emu::RamU16 GraphRecordLabels{0xB5C4};
inline constexpr emu::RamU16 GraphRecordDefinitionShown{0xB5C8};
inline constexpr emu::RamU16 GraphRecordIneqCalc{0xB5CA};
inline constexpr emu::RamU16 GraphRecordZoomFactor{0xB5CC};

}  // namespace fw

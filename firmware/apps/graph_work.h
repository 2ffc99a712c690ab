// The graph application's words in APPWORK that the system layer reads or keeps.
#pragma once

#include "runtime/ram_variable.h"

namespace fw {

// 1 while the function is shown; they light indicators 9 and 15 on the graph screen.
inline constexpr emu::RamU16 graph_show_fx{0xBB02};
inline constexpr emu::RamU16 graph_show_gx{0xBB04};
// Which graph screen is active; 1 is the graph itself.
inline constexpr emu::RamU16 graph_view_id{0xC11C};
// Step counter of the broken and dotted line styles, advanced by PlotStyledPixel.
inline constexpr emu::RamU32 graph_lineCount{0xC3D4};

inline constexpr uint16_t GraphScreenView = 1;

}  // namespace fw

// The graph application's numbers and words in APPWORK that the system layer reads or keeps.
#pragma once

#include "firmware/number/bcd_number.h"
#include "runtime/ram_variable.h"

namespace fw {

// The view window.
inline constexpr emu::RamArea graph_xmin{0xBA68, BcdBytes};
inline constexpr emu::RamArea graph_xmax{0xBA76, BcdBytes};
inline constexpr emu::RamArea graph_dotx{0xBA84, BcdBytes};
inline constexpr emu::RamArea graph_ymin{0xBA92, BcdBytes};
inline constexpr emu::RamArea graph_ymax{0xBAA0, BcdBytes};
inline constexpr emu::RamArea graph_scale_x{0xBAD8, BcdBytes};
inline constexpr emu::RamArea graph_scale_y{0xBAE6, BcdBytes};

// 1 while the function is shown; they light indicators 9 and 15 on the graph screen.
inline constexpr emu::RamU16 graph_show_fx{0xBB02};
inline constexpr emu::RamU16 graph_show_gx{0xBB04};
inline constexpr emu::RamU16 graph_grid_on{0xC110};
inline constexpr emu::RamU16 graph_label_on{0xC112};
inline constexpr emu::RamU16 graph_axis_on{0xC114};
inline constexpr emu::RamU16 graph_derivative_on{0xC116};
inline constexpr emu::RamU16 graph_function_on{0xC118};
// Which graph screen is active; 1 is the graph itself.
inline constexpr emu::RamU16 graph_view_id{0xC11C};
// Step counter of the broken and dotted line styles, advanced by PlotStyledPixel.
inline constexpr emu::RamU32 graph_lineCount{0xC3D4};
inline constexpr emu::RamU16 graph_line_type_fx{0xC3D8};
inline constexpr emu::RamU16 graph_line_type_gx{0xC3DA};
inline constexpr emu::RamU16 graph_fx_ineq{0xC3DC};
inline constexpr emu::RamU16 graph_gx_ineq{0xC3DE};
inline constexpr emu::RamU16 graph_ineq_calc{0xC3E0};
inline constexpr emu::RamU16 graph_zoom_factor{0xC3E4};

inline constexpr uint16_t GraphScreenView = 1;

}  // namespace fw

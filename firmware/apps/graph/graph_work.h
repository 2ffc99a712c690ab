// The graph application's numbers and words in APPWORK that the system layer reads or keeps.
#pragma once

#include "firmware/number/bcd_number.h"
#include "runtime/ram_areas.h"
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

// graph_operation: what the next pass of the graph screen plots.
enum PlotKind : uint16_t {
  PlotFull = 0,
  PlotPanRight = 1,
  PlotPanLeft = 2,
  PlotPanUp = 3,
  PlotPanDown = 4,
  PlotRedraw = 5,
  PlotRedrawHidden = 6,  // into the first page only, not copied to the LCD
  PlotComputeOnly = 7,
  PlotNothing = 8,
};

// graph_view_id: which graph screen is active.
enum GraphViewId : uint16_t {
  GraphListView = 0,
  GraphScreenView = 1,
  GraphWindowEditorView = 2,
  GraphXEntryView = 3,
  GraphYEntryView = 4,
  GraphErrorView = 5,
};

// The rest of the overlay, which the graph screens, trace, G-Solve and zoom keep.
inline constexpr emu::RamArea graph_doty{0xBAAE, BcdBytes};
inline constexpr emu::RamArea graph_center{0xBABC, BcdBytes};
inline constexpr emu::RamArea graph_center_y{0xBACA, BcdBytes};
// The x or y typed on the entry screen of trace and G-Solve.
inline constexpr emu::RamArea graph_gsolve_input{0xBAF4, BcdBytes};
// Which definition the option list works on: 0 f(x), 1 g(x).
inline constexpr emu::RamU16 graph_edit_fxgx{0xBB06};
// Screen row of each of the 192 columns, signed 32-bit values.
inline constexpr emu::RamArea loc_y_fx{0xBB08, 192 * 4};
inline constexpr emu::RamArea loc_y_gx{0xBE08, 192 * 4};
// Screen row of y = 0 and column of x = 0, signed; they may lie off the screen.
inline constexpr emu::RamVar<int32_t> graph_x_axis{0xC108};
inline constexpr emu::RamVar<int32_t> graph_y_axis{0xC10C};
inline constexpr emu::RamU16 graph_operation{0xC11A};
inline constexpr emu::RamU16 graph_selected_item_index{0xC11E};
// Status of each column of f and g, the columns and rows that carry scale marks, and the
// text of the last tangent's equation.
inline constexpr emu::RamArea err_fx{0xC120, 192};
inline constexpr emu::RamArea err_gx{0xC1E0, 192};
inline constexpr emu::RamArea grid_x{0xC2A0, 192};
inline constexpr emu::RamArea grid_y{0xC360, 64};
inline constexpr emu::RamArea Y_Keep{0xC3A0, 52};
inline constexpr emu::RamU16 graph_zoom_mode{0xC3E2};
inline constexpr emu::RamArea graph_autozoom_ymin{0xC3E6, BcdBytes};
inline constexpr emu::RamArea graph_autozoom_ymax{0xC3F4, BcdBytes};
// Rows moved by vertical pans since the last full plot, signed.
inline constexpr emu::RamVar<int32_t> graph_pan_y{0xC404};
inline constexpr emu::RamU16 graph_all_cal{0xC408};
inline constexpr emu::RamU16 graph_last_err{0xC40A};
// One past the overlay's last byte.
inline constexpr uint16_t GraphWorkEnd = 0xC40C;
static_assert(graph_xmin.Address() == emu::APPWORK.Address() && GraphWorkEnd <= emu::APPWORK.End(),
              "the graph overlay lies inside APPWORK");

}  // namespace fw

/*
 * Stores a value that has passed the entry's check into the field the current screen selects.
 * StoreMathBoxEntry chooses the field by now_page and StateDispSub, and StoreGraphEntry chooses it
 * by graph_view_id and graph_selected_item_index. Both go through Put and Read, which copy
 * BcdBytes between a RAM area and a BcdNumber. A new x bound or x dot size keeps the other x
 * values in step: RecomputeDotX derives graph_dotx from xmin and xmax, and a typed dot size
 * rewrites graph_xmax.
 */
#include "firmware/apps/value_entry_stores.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/menu_values.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t RangePage = 22;
constexpr uint8_t AttemptsPage = 5;
constexpr unsigned PageTextBytes = 50;
constexpr uint8_t PageTextWidth = 6;
constexpr uint16_t ViewWindowEditor = 2;
constexpr uint16_t GSolveXEntry = 3;
constexpr uint16_t GSolveYEntry = 4;

// Copies exactly BcdBytes, so the area must hold at least that many.
void Put(const emu::RamArea& area, const uint8_t* real) {
  std::memcpy(area.Data(), real, BcdBytes);
}

BcdNumber Read(const emu::RamArea& area) {
  BcdNumber number;
  std::memcpy(number.data(), area.Data(), BcdBytes);
  return number;
}

// graph_dotx from the x range just changed.
void RecomputeDotX() {
  BcdNumber dot = Read(graph_dotx);
  ComputeDotSize(AxisX, Read(graph_xmin), Read(graph_xmax), false, &dot);
  Put(graph_dotx, dot.data());
}

}  // namespace

// The display flags are zeroed at the start and bSetDispType is set to 3 at the end on every page,
// even on a page that stores nothing. The text is formatted from a copy taken before the number
// conditioning changes `value`.
void StoreMathBoxEntry(uint8_t* value) {
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  bSetDispType = 0;
  std::array<char, PageTextBytes> text{};
  BcdNumber real;
  std::copy_n(value, BcdBytes, real.begin());
  FormatMenuItemValue(text, real, 0, PageTextWidth);
  const uint8_t page = now_page;
  if (page == RangePage) {
    emu::CallBcdClearFlagNormalize(value);
    // StateDispSub selects the field: 0 is the scale size and 1 the center; any other value stores
    // nothing.
    if (StateDispSub == 0) Put(line_result_data.scaleSize, value);
    if (StateDispSub == 1) Put(line_result_data.center, value);
  } else if (page == AttemptsPage) {
    Put(dicecoin_attempts, value);
  }
  // On either page the input line then holds the stored value's formatted text instead of what was
  // typed, zero-filled and cut to the buffer's size.
  if (page == RangePage || page == AttemptsPage) {
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    std::memcpy(emu::INPUTBUFTOP.Data(), text.data(),
                std::min<std::size_t>(PageTextBytes, emu::INPUTBUFTOP.Size()));
  }
  bSetDispType = 3;
}

// The value is conditioned before any store. The G-Solve x and y entries share one slot; on any
// view other than those two and the view window editor nothing is stored.
void StoreGraphEntry(uint8_t* value) {
  emu::CallBcdClearFlagNormalize(value);
  const uint16_t view = graph_view_id;
  if (view == GSolveXEntry || view == GSolveYEntry) {
    Put(graph_gsolve_input, value);
    return;
  }
  if (view != ViewWindowEditor) return;
  switch (graph_selected_item_index) {
    case 1:
      Put(graph_xmin, value);
      RecomputeDotX();
      break;
    case 2:
      Put(graph_xmax, value);
      RecomputeDotX();
      break;
    case 3:
      Put(graph_scale_x, value);
      // The scale is kept non-negative: the stored value is replaced by its absolute value.
      emu::CallBcdAbs(graph_scale_x.Data());
      break;
    // A typed dot size drives xmax, which is recomputed from xmin and the new dot; this is the
    // reverse of RecomputeDotX.
    case 4: {
      Put(graph_dotx, value);
      BcdNumber xmax = Read(graph_xmax);
      SetXmaxFromDot(Read(graph_xmin), Read(graph_dotx), &xmax);
      Put(graph_xmax, xmax.data());
      break;
    }
    // The y fields derive no other value here, so ydot is left as it was.
    case 5:
      Put(graph_ymin, value);
      break;
    case 6:
      Put(graph_ymax, value);
      break;
    case 7:
      Put(graph_scale_y, value);
      emu::CallBcdAbs(graph_scale_y.Data());
      break;
    default:
      break;
  }
}

}  // namespace fw

// LayoutInputLine: the left margin that the screen's state leaves for the line.

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

struct MarginPair {
  uint8_t small;
  uint8_t large;
};

// Reri Zaz keeps the tool being typed for in the first byte of its work area.
uint8_t MathBoxEntryKind() {
  return emu::APPWORK[0];
}

MarginPair FunctionEntryMargin(bool& found) {
  found = true;
  if (MODE_Main == ModeGraph) {
    const uint16_t view = graph_view_id;
    if (view == 3 || view == 4) return {6, 11};
    if (view == 2) return {42, 77};
  }
  if (MODE_Main == ModeMathBox) {
    switch (MathBoxEntryKind()) {
      case 5:
        return {6, 11};
      case 19:
      case 20:
        return {12, 22};
      case 22:
        return {42, 77};
      case 23:
      case 26:
        return {30, 55};
      default:
        break;
    }
  }
  found = false;
  return {};
}

}  // namespace

void LayoutInputLine(uint8_t kind) {
  // The large value goes with natural input or the large multi-line font.
  const bool large = IsMathInput() || SETUP_MultiLineFontSize == kFontLarge;
  const auto pick = [large](MarginPair pair) { return large ? pair.large : pair.small; };
  uint8_t margin = LayoutKeepMargin;
  bool found = false;
  if (gRclStrSW != 0) {
    margin = pick({12, 22});
  } else if ((MODE_Main == ModeFunctionTable && StateDisp == DispCalculation) || TableCursor != 0) {
    margin = pick({30, 55});
  } else if (IsStateDispHighSub2()) {
    margin = pick({12, 22});
  } else if (kind == LayoutKindInput) {
    const bool function_entry = (MODE_Main == ModeGraph || MODE_Main == ModeMathBox) && StateDisp == DispForm;
    const MarginPair entry = function_entry ? FunctionEntryMargin(found) : MarginPair{};
    if (found) {
      margin = pick(entry);
    } else if (IsVerifyEquationInput()) {
      margin = pick({18, 33});
    } else if (StateDisp == DispForm || StateDisp == DispValueView) {
      margin = pick({42, 77});
    }
  }
  LayoutExpression(kind, margin);
}

}  // namespace fw

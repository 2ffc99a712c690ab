// Moving the natural cursor between the parts of templates.
#pragma once

#include <cstdint>

namespace fw {

// What NavigateMathCursor leaves to the caller.
enum class NavigateResult : uint8_t {
  Moved,      // the cursor is in its new place
  StepRight,  // a plain step right follows
  StepLeft,   // a plain step left follows
  Stay,       // no move (Up or Down with no part above or below)
};

// The cursor keys KeyCodeUp-KeyCodeShiftedLeft in natural input.
NavigateResult NavigateMathCursor(uint16_t key);

}  // namespace fw

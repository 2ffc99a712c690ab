// The label of an input line opened inside another screen, drawn in the margin the layouts
// leave in front of it.
#pragma once

namespace fw {

// At (0, y) in the current font: the variable's letter and "=" while a variable's value is
// edited, "f(x)=" or "g(x)=" while a function is defined; nothing for any other line.
void DrawNestedLineLabel(int y);

}  // namespace fw

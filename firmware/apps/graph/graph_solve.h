// What the G-Solve command shares with trace: the choice between f(x) and g(x), the
// check that a function has a value on the screen, the entry screen of x or y, and the
// quiet redraw of the graph into the first page.
#pragma once

#include <cstdint>

namespace fw {

// 0 f, 1 g, 2 abandoned (NowKeyCode HOME after HOME).
uint8_t ChooseGraphFunction();
// 0 when the function has a value in some column, 1 after a break, 2 when it has none.
uint8_t FindFirstPlottedColumn(uint8_t which);
// which 1 asks for x, 0 for y; answers the execute key that confirmed a typed value (the
// value is in graph_gsolve_input), BACK after BACK, left or AC, or HOME.
uint16_t RunSolveValueEntry(uint8_t which);
void RedrawGraphQuietly();

}  // namespace fw

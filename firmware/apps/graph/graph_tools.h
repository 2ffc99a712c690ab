// The overlay screens of the graph that its tools menu opens: trace and tangent, the free
// cursor, and G-Solve. Each returns the key that ended it (KeyCodeBack, KeyCodeAc),
// KeyCodeHome after HOME, or 0 after an error it showed itself.
#pragma once

#include <cstdint>

namespace fw {

uint16_t TraceGraph(uint16_t item);      // 0xED04 trace, 0xED06 tangent
uint16_t MoveFreeCursor(uint16_t item);  // 0xED08, or the zoom items 0xED16/0xED17 picking the centre
uint16_t RunGraphSolve(uint16_t item);   // 0xED09-0xED0F

}  // namespace fw

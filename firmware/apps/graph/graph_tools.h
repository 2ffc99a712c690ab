// The overlay screens of the graph that its tools menu opens: trace and tangent, the free
// cursor, and G-Solve. Each returns the key that ended it (KeyCodeBack, KeyCodeAc),
// KeyCodeHome after HOME, or 0 after an error it showed itself.
#pragma once

#include <cstdint>

namespace fw {

uint16_t TraceGraph(uint16_t item);      // GraphToolTrace or GraphToolTangent
uint16_t MoveFreeCursor(uint16_t item);  // GraphToolFreeCursor, or GraphToolZoomIn/Out picking the centre
uint16_t RunGraphSolve(uint16_t item);   // one of GraphSolveItems

}  // namespace fw

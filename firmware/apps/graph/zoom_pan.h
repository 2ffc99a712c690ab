// Changing the view window from the graph screen: zoom about the centre, pan by 12 dots,
// and the y range fitted to the plotted values. Each stores the new window only when its
// strict dot-size checks pass, and chooses the next plot kind (graph_operation).
#pragma once

#include <cstdint>

namespace fw {

inline constexpr uint16_t ZoomInKey = 0xA6;   // +
inline constexpr uint16_t ZoomOutKey = 0xA7;  // -

// 0 or the failing status.
uint8_t ZoomViewWindow(uint16_t key);
uint8_t PanViewWindow(uint16_t key);
uint8_t RescaleViewWindow();

}  // namespace fw

// Changing the view window from the graph screen: zoom about the centre, pan by 12 dots,
// and the y range fitted to the plotted values. Each stores the new window only when its
// strict dot-size checks pass, and chooses the next plot kind (graph_operation).
#pragma once

#include <cstdint>

#include "firmware/system/text/token_codes.h"

namespace fw {

// The keys that zoom on the graph screen: a typed key's code is its token.
inline constexpr uint16_t ZoomInKey = TokenPlus;
inline constexpr uint16_t ZoomOutKey = TokenMinus;

// 0 or the failing status.
uint8_t ZoomViewWindow(uint16_t key);
uint8_t PanViewWindow(uint16_t key);
uint8_t RescaleViewWindow();

}  // namespace fw

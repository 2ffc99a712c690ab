// Text drawn in a chosen grey level.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// Draws `text` with DrawString at (x, y) in grey level `level` and returns what DrawString
// returns; GradationType is 3 afterwards.
int DrawStringStyled(int x, int y, std::string_view text, uint8_t level);

}  // namespace fw

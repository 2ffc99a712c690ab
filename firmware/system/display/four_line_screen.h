// The four-line screen that messages, errors and prompts are shown on.
#pragma once

#include <cstdint>
#include <string_view>

namespace fw {

// Four texts in font 14 at rows 2, 18, 34 and 50 of a cleared second page, the line
// `inverted` (1-4; any other value none) in reverse, shown on the LCD.
void ShowFourLineScreen(std::string_view line1, std::string_view line2, std::string_view line3,
                        std::string_view line4, uint8_t inverted);

}  // namespace fw

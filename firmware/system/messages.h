// Screen texts of the firmware: the message table and the hints drawn from it.
#pragma once

#include <cstdint>

namespace fw {

// Draws the hint of an empty input line on the first display page.
void ShowEmptyInputHint();

}  // namespace fw

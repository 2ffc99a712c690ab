// The equation application's verify menu, opened from the result screen while verify is on.
#pragma once

#include <cstdint>

namespace fw {

// Answers the key that closed it: 0xFC47 a claim confirmed, HOME, BACK, or another key.
uint16_t RunEquationVerifyMenu();

}  // namespace fw

// Keys the variable screen and its editing line do not take: the key becomes 0.
#pragma once

#include <cstdint>

namespace fw {

uint16_t DropVariableScreenKey(uint16_t key);

}  // namespace fw

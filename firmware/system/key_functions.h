// The key functions and the option menus they open.
#pragma once

#include <cstdint>

namespace fw {

// The statistics option menu on list `list`; 0xFE when it ended with HOME.
uint8_t RunStatisticsMenu(uint16_t list);

}  // namespace fw

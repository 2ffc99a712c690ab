// The checks of numbers typed on the Reri Zaz set-up pages.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

// 1 when the value typed on the current page may not be used, with the error for it in
// `status`; else 0.
uint8_t CheckMathBoxValue(const BcdNumber& value, uint8_t& status);

}  // namespace fw

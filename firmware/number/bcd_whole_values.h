// Whole numbers of up to 23 digits between the stored form and host integers, for the
// routines that count with them (factors, continued fractions, exact roots).
#pragma once

#include <optional>

#include "firmware/number/bcd_number.h"

namespace fw {

// A plain whole number of either sign and at most 23 digits; nothing for anything else.
std::optional<__int128> BcdWholeValue(const BcdNumber& n);
// The stored form of a whole number, cut after 23 digits as the engine's quotients are.
BcdNumber BcdWholeNumber(__int128 value);

}  // namespace fw

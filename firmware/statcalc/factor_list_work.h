// The calculation application's overlay of APPWORK while a result is shown as a product of
// prime powers: the factor count, one exponent byte per factor, then the factors.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr uint8_t FactorSlots = 13;

// The count of factors in the list.
inline constexpr emu::RamU8 ANS{0xBA68};
// TIMES_01 .. TIMES_13: the exponent of factor 0 .. 12.
inline constexpr emu::RamArea TIMES{0xBA69, FactorSlots};
// The factors, 14 bytes each, in increasing order.
inline constexpr emu::RamArea OBCD{0xBA76, FactorSlots* BcdBytes};

inline constexpr uint16_t FactorListEnd = static_cast<uint16_t>(OBCD.End());
static_assert(TIMES.End() == OBCD.Address());
static_assert(FactorListEnd <= emu::APPWORK.End());

}  // namespace fw

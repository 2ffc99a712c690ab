// The statistics overlay of APPWORK: the data list and the caches that spare the result
// screens a walk of the list for every value they show. The caches stay valid until the
// system layer clears their flags (STAT_FLAG_X/Y, IsStatBIOSok) on a change of the data.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_variable.h"

namespace fw {

// 160 numbers, row by row: x [, y] [, frequency].
inline constexpr uint16_t StatListBytes = 2240;
inline constexpr emu::RamArea StatList{0xBA68, StatListBytes};
// The regression's sums; its first 112 bytes are used, the rest runs up to the sum cache.
inline constexpr emu::RamArea CALSTATDATA{0xC328, 0xC3FC - 0xC328};
// Fourteen numbers, each valid while its bit of STAT_FLAG_X or STAT_FLAG_Y is set.
inline constexpr emu::RamArea StatSumCache{0xC3FC, 14 * BcdBytes};
// Q1, Med, Q3, valid while IsStatBIOSok is not 0.
inline constexpr emu::RamArea StatQuartileCache{0xC4C0, 3 * BcdBytes};

// Offsets into StatSumCache.
inline constexpr uint8_t CacheSquaredDeviationsX = 0x00;
inline constexpr uint8_t CacheSquaredDeviationsY = 0x0E;
inline constexpr uint8_t CacheMinX = 0x1C;
inline constexpr uint8_t CacheMaxX = 0x2A;
inline constexpr uint8_t CacheMinY = 0x38;
inline constexpr uint8_t CacheMaxY = 0x46;
inline constexpr uint8_t CacheSumX = 0x54;   // Σx, then Σx²
inline constexpr uint8_t CacheSumY = 0x70;   // Σy, then Σy²
inline constexpr uint8_t CacheSumX3 = 0x8C;  // Σx³, then Σx⁴
inline constexpr uint8_t CacheSumXY = 0xA8;
inline constexpr uint8_t CacheSumX2Y = 0xB6;

// Bits of STAT_FLAG_X / STAT_FLAG_Y.
inline constexpr uint8_t CachedMin = 0x01;
inline constexpr uint8_t CachedMax = 0x02;
inline constexpr uint8_t CachedSquaredDeviations = 0x04;
inline constexpr uint8_t CachedSums = 0x08;
inline constexpr uint8_t CachedPowerSums = 0x10;  // STAT_FLAG_X only
inline constexpr uint8_t CachedSumXY = 0x20;      // STAT_FLAG_X only
inline constexpr uint8_t CachedSumX2Y = 0x40;     // STAT_FLAG_X only

}  // namespace fw

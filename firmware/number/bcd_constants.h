// The number engine's constants in the emulated data space.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

inline constexpr std::size_t BcdConstImageRecords = 51;

// 51 fourteen-byte records, each registered as its own object directly after the previous
// one. Records 0-8 are 0, 1, 2, 3, 4, 32, 100, 256 and 1000 in memory form; 1 follows 0 so
// that a 28-byte read at the zero gives 0 + 1i. The rest serve the digit-by-digit kernels:
// BcdLogTable (27 entries), BcdConstLog10e (log10(e) in work-slot form, exponent word
// 0x0099, cut after 23 digits) and BcdAtanTable (14 entries). A table entry is a fraction
// 0.d1 .. d26 in slot order: byte 0 zero, byte 1 = d25 d26, ..., byte 13 = d1 d2.
extern const std::array<BcdNumber, BcdConstImageRecords> BcdConstImage;

inline constexpr std::size_t BcdLogTableFirst = 9;
inline constexpr std::size_t BcdLogTableEntries = 27;
inline constexpr std::size_t BcdConstLog10eRecord = 36;
inline constexpr std::size_t BcdAtanTableFirst = 37;
inline constexpr std::size_t BcdAtanTableEntries = 14;

// Registers the image from `address` on and returns the next free address.
uint16_t BcdRegisterConstants(uint16_t address);

// Constants of the engine's power, root and random-number routines, registered among the
// constant objects after the statistics constants.
extern const BcdNumber BcdConstUInt32Max;  // 2^32 - 1
extern const BcdNumber BcdConstLn10;       // ln 10 cut after 23 digits, not rounded
extern const BcdNumber BcdConst13;         // the largest exponent the power routine multiplies out

}  // namespace fw

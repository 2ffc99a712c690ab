// Reading the token string of a scan and sorting tokens into the scanner's classes.
//
// A token is one byte below 0xF0, or two bytes when the first is 0xF0 or above, read as
// first byte x 256 + second byte: in ER0, R1 is the first byte of a two-byte token (else
// 0) and R0 the one-byte token or the second byte. The scan pointer is ER14.
#pragma once

#include <cstdint>

#include "runtime/ram_variable.h"

namespace fw {

// The start of the token string of the running scan: stepping back never passes it.
inline constexpr emu::RamU16 ScanStartWord{0x9216};

// ER14 = scan pointer. ER0 := the token (0 when ER14 does not map), ER14 advanced past
// it, R2 := its class, R3 := the first byte of a two-byte token or 0; Z and S from R2.
// R4-R15 kept but ER14.
void FetchToken();
// ER14 advanced past the token there (by 2 from a first byte of 0xF0 or above, else 1);
// 0 when ER14 does not map or the new position is outside RAM. Every other register kept.
void SkipToken();
// ER14 moved to the start of the token before it, never before ScanStartWord: one step
// from the start gives 0, which reads as the end token. Every other register kept.
void PreviousTokenPosition();
// ER0 = token. R0 := its class, Z set for class 0; R1 and every other register kept.
void ClassifyToken();
// ER2 = token. ER0 := the token, R2 := its class, flags from R2. R4-R15 kept.
void TokenClassOf();
// ER0 = token. R0 := 1 (Z clear) for a single-argument function, "(" or the negative
// sign, else 0 (Z set). R4-R15 kept.
void IsTokenInSetA();
// ER0 = token, R3 = its first byte. R0 := 1 (Z clear) for a token that completes or
// follows an operand (classes 3-8, but not the simplification command 0xE9), else 0
// (Z set). R4-R15 kept.
void IsTokenInSetB();
// Fetches the token at ER14 and advances past it. R0 := the digit with C set for a token
// 0x30-0x39, 0x0A with C clear for a class-10 token, 0xFF for anything else. ER2 and
// R4-R15 kept.
void ReadDigitToken();

}  // namespace fw

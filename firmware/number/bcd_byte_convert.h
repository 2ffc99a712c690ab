// Conversions between a binary byte and a three-digit BCD word.
#pragma once

namespace fw {

// ER0 := the BCD form of the byte R0 (R1 the hundreds digit, R0 tens and units). ER2 is
// clobbered.
void BcdByteToBcd();
// R0 := the binary value of the BCD word ER0, modulo 256; C clear, Z and S from R0. R4 and
// ER2 are clobbered.
void BcdBcdToByte();

}  // namespace fw

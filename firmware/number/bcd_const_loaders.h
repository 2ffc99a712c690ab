// Fixed constants written straight into a work slot. Only the slot named changes.
#pragma once

namespace fw {

void BcdLoadOneW1();         // W1 := 1
void BcdLoadTenNinthsW1();   // W1 := 1.1111111111111111111111
void BcdLoadNineTenthsW1();  // W1 := 0.9
void BcdLoad200W1();         // W1 := 200
void BcdLoad180W1();         // W1 := 180
void BcdLoadPiW0();          // W0 := 3.1415926535897932384626

// The kernel tables, read from the constant image in the data image by index (R2).
// R2 = 0x1F: all 14 bytes of W1 := log10(e) (exponent word 0x0099); any other R2: bytes
// +1..+13 of W1 := BcdLogTable entry min(R2, 26), byte +0 kept.
void BcdLoadLogConstant();
// Bytes +1..+13 of W1 := BcdAtanTable entry 13 for R2 = 0 or 15 and more, else entry
// R2 - 1; byte +0 kept.
void BcdLoadAtanConstant();

}  // namespace fw

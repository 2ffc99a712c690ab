// Fixed constants written straight into a work slot. Only the slot named changes.
#pragma once

namespace fw {

void BcdLoadOneW1();         // W1 := 1
void BcdLoadTenNinthsW1();   // W1 := 1.1111111111111111111111
void BcdLoadNineTenthsW1();  // W1 := 0.9
void BcdLoad200W1();         // W1 := 200
void BcdLoad180W1();         // W1 := 180
void BcdLoadPiW0();          // W0 := 3.1415926535897932384626

}  // namespace fw

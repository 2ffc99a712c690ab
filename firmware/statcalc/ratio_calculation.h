// The ratio application's calculation: the missing place X of A : B = X : D (MODE_sub 1) or
// A : B = C : X (MODE_sub 2), from the three known values at the start of APPWORK.
#pragma once

namespace fw {

// X becomes the result (KEKKADATA, zero imaginary part) and a history entry, the input state
// reset and the 270 bytes from 0xBEC8 zeroed. R0 := 0, 3 for a zero result, or the kind of
// a failed result (nothing stored). The known values are not changed.
void ExecuteTwoTemplateCalc();

}  // namespace fw

// Entries of the exact-value families that the number utilities call.
#pragma once

namespace fw {

// [ER0] := its plain decimal value (a fraction converted, a plain number kept; any other
// flag nibble gives the error value); R0 := the kind.
void BcdNormalizeCode3();

}  // namespace fw

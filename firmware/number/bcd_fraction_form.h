// Exact fractions (flag nibble 0x2) turned into plain decimals.
#pragma once

namespace fw {

// On W0: a plain number stays (W1 := 1); a fraction becomes its decimal value (W1 and W3
// overwritten); any other flag nibble makes W0 BcdInvalidValue.
void BcdFractionToDecimal();

}  // namespace fw

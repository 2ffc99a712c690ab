// Base-N literals of the scanner.
#pragma once

namespace fw {

// R0 = a base prefix token 0xC1-0xC4; reads the literal's digit tokens from ER14 into the
// current value [ER12]. R2 = 0 (R7 := 4) or an error number.
void ScanBaseNLiteral();

}  // namespace fw

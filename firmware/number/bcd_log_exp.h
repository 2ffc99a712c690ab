// Logarithms, exponentials, powers and roots on W0 (and W1), through the digit-by-digit
// kernels. Domain errors and overflow leave BcdInvalidValue in W0.
#pragma once

namespace fw {

void BcdLog10Worker();  // W0 := log10 W0
void BcdLnWorker();     // W0 := ln W0
// 10^W0 and e^W0; they read the code word at BcdFunctionCode/BcdFunctionGroup (0x0906,
// 0x0A06), which the one-argument entry writes before the call.
void BcdTenToXWorker();
void BcdExpWorker();
// BcdFunctionCode 0x0E: W0 := W1^(1/W0); 0x0F: W0 := W1^W0.
void BcdPowerRootWorker();

}  // namespace fw

// The manual-simplification setting of fractions as the engine asks for it.
#pragma once

namespace fw {

// R0 := IsSetupSimpMAN while MODE_Main is the calculation mode 0xC1, else 0; Z set when
// R0 is 0.
void IsSimplifyManual();

}  // namespace fw

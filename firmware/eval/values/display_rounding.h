// "Rnd(": rounding a value to the display format.
#pragma once

namespace fw {

void RoundToDisplayFormat();
void RoundComplexToDisplayFormat();  // both parts of a complex value

}  // namespace fw

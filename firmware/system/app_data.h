// The applications' lasting data, their work copies and the factory setup.
#pragma once

#include <cstdint>

namespace fw {

void ResetAllSettings();
void ClearWorkAreas();
// index = MODE_Main - 3, for modes 0x03 to 0x0D.
void ClearAppData(uint8_t index);
void LoadAppWork(uint8_t mode);
void LoadDefaultResults();

}  // namespace fw

// The applications' lasting data, their work copies and the factory setup.
#pragma once

#include <cstdint>

namespace fw {

void ResetAllSettings();
// Empties the line being calculated and, in the calculation modes, the answer history.
void ClearReplayBuffers();
void ClearWorkAreas();
// index = MODE_Main - 3, for modes 0x03 to 0x0D.
void ClearAppData(uint8_t index);
void LoadAppWork(uint8_t mode);
// The reverse of LoadAppWork: the work of `mode` back into its part of APPDATA.
void SaveAppWork(uint8_t mode);
// KEKKADATA := `number` + 0i; a null `number` stores the empty-result value (kind 13).
void StoreResultData(const uint8_t* number);
void LoadDefaultResults();
void LoadDistributionDefaults();
void LoadGraphDefaults();

}  // namespace fw

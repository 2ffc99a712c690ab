// The scanner's handlers of the tokens that stand for a stored value: variables, constants
// and statistics variables, and the store commands. Each is called by the scan loop with
// ER0 = the token, the scan registers, and answers R2 by the loop's protocol.
#pragma once

namespace fw {

// Variables (0x24, 0x40-0x4F). Called by the end tail with R0 = a variable token, R2 = 0x10
// and R7 = 1 to store the current value into that variable.
void HandleVariableToken();
// Constants and statistics variables (0x20-0x22, 0xFD..).
void DispatchStatToken();
// Store commands (0xFB 0x10-0xFB 0x1B; 0xFB 0x1C-0xFB 0x1F name no command and are
// refused). The unchecked twin skips the display-state check: the form conversions store a
// pending assignment through it.
void ScanStoreToken();
void ScanStoreTokenUnchecked();

}  // namespace fw

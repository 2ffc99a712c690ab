// The postfix commands that do more than compute on the current value: the sexagesimal
// mark (0xDC), the simplification command (0xE9) and the form conversions (0xD2, 0xD3).
// Reached from ScanPostfixToken with ER0 = the token and the scan registers; R2 answered
// by the scan loop's protocol.
#pragma once

namespace fw {

void ScanSexagesimalMark();
void ScanSimplifyCommand();
void ScanFormConversion();

}  // namespace fw

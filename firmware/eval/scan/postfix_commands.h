// The postfix commands that do more than compute on the current value: the sexagesimal
// mark (0xDC), the simplification command (0xE9) and the form conversions (0xD2, 0xD3).
// Reached from ScanPostfixToken with ER0 = the token and the scan registers; R2 answered
// by the scan loop's protocol.
#pragma once

namespace fw {

void ScanSexagesimalMark();
void ScanSimplifyCommand();
void ScanFormConversion();

// The last part of a degree-minute-second entry is the current value; the earlier parts
// wait on the number stack under their marks. Slot 0 := degrees + minutes / 60 + seconds /
// 3600, with the sexagesimal flag below 10^7; slots 1 and 2 are scratch. R2 := 0 or the
// error.
void CompleteSexagesimalEntry();

}  // namespace fw

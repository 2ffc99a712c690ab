// The scanner's handler of number literals (class 4).
#pragma once

namespace fw {

// ER0 = the literal's first token, ER14 just after it, ER12 = frame, R7 = syntax state.
// Reads the whole literal (digits, one point, a recurring part, a power of ten) into slot 0
// (imaginary part 0 in complex calculation), hands the token that ended it back to the
// scan pointer and sets R7 := 4. R2 = 0, 2 (syntax) or 3 (math); after an error ER14 stays
// where the error was found. R8-R11 kept.
void ScanNumberLiteral();

}  // namespace fw

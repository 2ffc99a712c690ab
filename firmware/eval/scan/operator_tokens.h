// The scanner-class handlers that give an expression its structure: infix operators
// (class 2), ")" and the postfix operators (class 3), the argument separator (class 9) and
// the ends (class 10). Each takes ER0 = the token and the scan registers and answers R2:
// 0 to go on, an error number, or an end code from 0x80.
#pragma once

namespace fw {

void ScanInfixOperatorToken();
// The implicit multiplication before an operand that follows an operand: the infix handler
// run on 0x00AF with ER0 kept; Z set when it answered R2 = 0.
void InsertImplicitMultiply();
void ScanPostfixToken();
void ScanSeparatorToken();
void ScanTerminatorToken();

}  // namespace fw

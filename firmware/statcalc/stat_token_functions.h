// The statistics and special functions that FunctionTokenTable reaches directly: operand
// and result at [ER0], a second operand at [ER2], R0 := status.
#pragma once

namespace fw {

void StatNormalP();      // "P("
void StatNormalQ();      // "Q("
void StatNormalR();      // "R("
void StatStandardize();  // the normalised variate
// The regression estimates of the current regression type.
void RegEstimateX();
void RegEstimateY();
void RegEstimateXQuad1();
void RegEstimateXQuad2();
void TokenFunctionEntEx();  // "EntEx("
// The second-argument forms of "PGCD(", "PPCM(" and "Arond(".
void TokenFunctionNoName44();
void TokenFunctionNoName45();
void TokenFunctionNoName46();

}  // namespace fw

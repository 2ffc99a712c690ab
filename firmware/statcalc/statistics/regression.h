// The regression of the two-variable statistics list: the coefficients of the seven
// models, the estimates and the correlation coefficient.
//
// The entries take ER0 = the destination (for an estimate also its argument), build a
// StatWorkFrame and answer R0 = the kind of the written number (0, 1 after a break, 3 a
// math error), R4-R15 and SP as they were. The internal routines work on the caller's
// frame and answer a status in R0 (0 success, 1 break, anything else a failure).
//
// Frame slots: 7 n, 8 x0, 9 y0 (the minima the data are shifted by), 10-14 Σx, Σx², Σy,
// Σy², Σxy, 15-17 Σx³, Σx⁴, Σx²y (quadratic only), 18 a, 19 b, 20 c or r; all sums are
// weighted sums of the shifted, transformed data.
#pragma once

namespace fw {

// The sub-modes that choose a regression type: MODE_sub - 2 is the type index.
inline constexpr unsigned FirstRegressionSubMode = 2;
inline constexpr unsigned QuadraticSubMode = 3;
inline constexpr unsigned LastRegressionSubMode = 8;

// StatVariableTable 17-20.
void RegressionCoefA();
void RegressionCoefB();
void RegressionCoefC();
void RegressionCorrelationR();

// The straight-line types.
void RunRegressionDriver();
void RegDriverLinear();
void RegDriverLogarithmic();
void RegDriverExponential();
void RegDriverAbExponential();
void RegDriverPower();
void RegDriverInverse();
void RegSumsLinear();
void RegSumsLogarithmic();
void RegSumsExponential();
void RegSumsPower();
void RegSumsInverse();
void RegSlopeB();
void RegInterceptA();
void RegShiftBackA();
void RegSnapA();
// Exchange slot 18 with slot 19 (R0 = 0) or slot 20 (R0 = 1).
void RegSwapAB();
void RegSwapAC();
void LoadStatSumCache();
void StoreStatSumCache();

// The quadratic type.
void QuadRegCoefficients();
void QuadRegSums();
void QuadRegCentredSums();
void QuadRegDeterminant();
void QuadRegLinearCoef();
void QuadRegSquareCoef();
void QuadRegConstant();
void QuadRegShiftConstant();
void QuadRegShiftLinear();
// R4 = 0 for the root with +√, else the one with -√; the argument y at the destination.
void QuadRegSolveX();

// The estimates (their entries are the evaluator's: stat_token_functions.h) and r.
void RegCorrelation();
void RegYLinear();
void RegYQuadratic();
void RegYLogarithmic();
void RegYExponential();
void RegYAbExponential();
void RegYPower();
void RegYInverse();
void RegXLinear();
void RegXLogarithmic();
void RegXExponential();
void RegXAbExponential();
void RegXPower();
void RegXInverse();
void RegCorrLinear();
void RegCorrLogarithmic();
void RegCorrExponential();
void RegCorrPower();
void RegCorrInverse();

}  // namespace fw

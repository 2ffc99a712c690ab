// The statistics variables as the evaluator and the result screens ask for them: each
// routine takes ER0 = the destination number, builds a StatWorkFrame, runs one kernel and
// copies the result there; R0 = its kind (3 with no data or a failed computation). R4-R15
// and SP come back as they were.
#pragma once

namespace fw {

void StatSumX2();
void StatSumX();
void StatCountN();
void StatSumY2();
void StatSumY();
void StatSumXY();
void StatSumX3();
void StatSumX2Y();
void StatSumX4();
void StatMinX();
void StatMaxX();
void StatMinY();
void StatMaxY();
void StatMeanX();
void StatMeanY();
void StatPopSdX();
void StatSampleSdX();
void StatPopSdY();
void StatSampleSdY();
void StatPopVarX();
void StatSampleVarX();
void StatPopVarY();
void StatSampleVarY();

}  // namespace fw

// The coefficient, matrix, vector and ratio editors: what the mode entry and the input
// screen ask of them.
#pragma once

namespace fw {

// Empties the matrices the equation application works in.
void ResetMatrixWork();
// Sets the three given values of the ratio application to 1.
void InitRatioValues();
// True while an editor's value entry has the input line.
bool IsValueEntryState();
// A value or input is being typed into a row of its own rather than the calculation line.
bool IsInputPending();

}  // namespace fw

// The applications' main loops and screens that the firmware's mode loop runs.
#pragma once

#include <cstdint>

namespace fw {

// Each runs its application until it is left.
void RunEquationMode();
void RunDistributionMode();
void RunGraphMode();
void RunMathBoxMode();
// One run of the ratio application in the variant set by EnterMode; NowKeyCode holds the key
// that ended it.
void RunRatioMode();
// These return with the key that ended them in NowKeyCode.
void RunSpreadsheetMode();
void RunListEditor();
void RunVectorElementScreen();

// True while the matrix editor (StateDisp 19) or the vector editor (20) is open.
bool IsStateDisp19Or20();

}  // namespace fw

// The settings by which results are kept and shown: the natural display (root forms are
// shown only there) and the manual simplification of fractions.
#pragma once

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"

namespace fw {

// The natural display is set up and the mode shows its results in it: what a screen of
// results asks.
inline bool NaturalDisplaySetForMode() {
  return IsSetup2D != 0 && ModeShowsNaturalResults(MODE_Main);
}

// What the exact routines ask: the above, and no equation solve and no "=" of the
// expression under way.
inline bool NaturalDisplayOn() {
  return StateDisp != DispSolver && NaturalDisplaySetForMode() && Sikisyori1 != 1;
}

// The test the fraction routines make on the two RAM bytes themselves: manual simplification
// counts only in the calculation application.
inline bool ManualSimplificationOn() {
  return MODE_Main == ModeCalculation && IsSetupSimpMAN != 0;
}

}  // namespace fw

// The two settings by which the exact routines decide how a result is kept: the natural
// display (root forms are shown only there) and the manual simplification of fractions.
#pragma once

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"

namespace fw {

inline bool NaturalDisplayOn() {
  return StateDisp != DispSolver && IsSetup2D != 0 && (MODE_Main & 0x40) != 0 && Sikisyori1 != 1;
}

// The test the fraction routines make on the two RAM bytes themselves: manual simplification
// counts only in the calculation application.
inline bool ManualSimplificationOn() {
  return MODE_Main == ModeCalculation && IsSetupSimpMAN != 0;
}

}  // namespace fw

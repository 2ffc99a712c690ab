// The factory setup, for the setup menu's reset items and the RAM reset.

#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {

void ResetAllSettings() {
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
  // Still under the old mode: the history goes only when that was a calculation mode.
  ClearReplayBuffers();

  std::memset(emu::APPDATA.Data(), 0, emu::APPDATA.Size());
  LoadDistributionDefaults();
  LoadGraphDefaults();

  SETUP_DISP = 0;
  SETUP_FIG = 0;
  IsSetupDOT = 1;
  SETUP_ANGLE = 4;
  IsSetup2D = 1;
  IsSetupFRACabc = 0;
  IsSetupComplexDisp = 1;
  IsFrequency = 1;
  Setup_dispEXPI = 0;
  IsSetupSimpMAN = 0;
  IsSetupMathLineOUT = 0;
  SETupAPO = 0;
  SETupTableGX = 0;
  IsSetupENGDisp = 0;
  IsSetupSeparationDisp = 0;
  SETUP_MultiLineFontSize = 14;
  IsSetupEqnComplexResult = 1;
  SETUP_Language = 0;
  IsSetupSS_AutoCalc = 1;
  IsSetupSS_ShowCellNumber = 0;
  SETUP_QRversion = 11;
  Setup_algoBackground = 0;
  Setup_algoUnit = 0;
  SETUP_OPEN8 = 0;

  IsVerify = 0;
  MODE_Main = ModeCalculation;
  MODE_sub = 0;
  StateMain = 3;
  StateDisp = DispCalculation;
  IconNo = 0;
  IconMenuPage = 0;
  GradationType = 3;

  EnterInputScreen(2);
}

}  // namespace fw

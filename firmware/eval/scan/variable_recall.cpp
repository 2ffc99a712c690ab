#include "firmware/eval/scan/variable_recall.h"

#include "firmware/eval/values/base_n_operators.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

void RecallVariableForEval() {
  using emu::Regs;
  const uint8_t r6 = Regs.R[6];
  const uint16_t er12 = Regs.ER(12);
  const uint16_t destination = Regs.ER(2);
  emu::SvcLoadAnswerValue();
  Regs.R[0] = 0;
  if (MODE_Main == ModeBaseN) {
    Regs.SetER(0, destination);
    BcdIntPart();
    // The range check reads the value at ER12: here that is the destination, which for
    // M+ and M- is not the frame's slot 0.
    Regs.SetER(12, destination);
    Regs.R[6] = MODE_Main;
    CheckBaseNRange();
  }
  Regs.R[6] = r6;
  Regs.SetER(12, er12);
  Regs.SetFlag(emu::FlagZ, Regs.R[0] == 0);
}

}  // namespace fw

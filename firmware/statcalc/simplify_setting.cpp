/*
 * Answers whether fractions are simplified manually, a setting that counts only in the calculation
 * mode.
 */
#include "firmware/statcalc/simplify_setting.h"

#include "firmware/number/bcd_display_settings.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/register_file.h"

namespace fw {

void IsSimplifyManual() {
  emu::Regs.R[0] = MODE_Main == ModeCalculation ? static_cast<uint8_t>(IsSetupSimpMAN) : uint8_t{0};
  SetByteFlags(emu::Regs.R[0]);
}

}  // namespace fw

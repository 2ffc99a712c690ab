/*
 * Runs the entries' operand check on two numbers in memory, writes both numbers back, and keeps
 * the check's R0 and flags across the stores.
 */
#include "firmware/number/bcd_recheck.h"

#include <cstdint>

#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/register_file.h"

namespace fw {

void BcdRecheck() {
  StandardFrame frame;
  BcdLoadW0W1();
  BcdCheckW0W1();
  // The answer and the flags are saved here and put back after both stores, so the caller sees the
  // check's result.
  const uint8_t answer = emu::Regs.R[0];
  const uint8_t flags = emu::Regs.PSW;
  BcdStoreResult();
  BcdStoreResult2();
  emu::Regs.R[0] = answer;
  emu::Regs.PSW = flags;
}

}  // namespace fw

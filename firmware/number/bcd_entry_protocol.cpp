/*
 * Shared entry steps: the function code goes to R4 and BcdFunctionCode, a single operand is
 * loaded, checked and made a plain decimal, an operand pair is converted by way of T2, and the
 * result is stored with its kind in R0.
 */
#include "firmware/number/bcd_entry_protocol.h"

#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/register_file.h"

namespace fw {

void SetFunctionCode(uint8_t code) {
  emu::Regs.R[4] = code;
  BcdFunctionCode = code;
}

bool LoadPlainOperand() {
  BcdLoadW0();
  BcdCheckW0();
  if (emu::Regs.R[0] == 1) {
    BcdSetInvalidW0();
    return false;
  }
  BcdFractionToDecimal();
  return true;
}

void ConvertOperandPair() {
  BcdMoveW0ToT2();
  BcdMoveW1ToW0();
  BcdFractionToDecimal();
  BcdSwapW0T2();
  BcdFractionToDecimal();
  BcdMoveT2ToW1();
}

void StoreResultAndKind() {
  BcdStoreResult();
  BcdKindOfW0();
}

}  // namespace fw

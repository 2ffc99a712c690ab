/*
 * Rounds the number at the address in ER0 down to a whole number in place. It records the sign,
 * keeps an untruncated copy in a stack local and truncates; when a negative value changed under
 * truncation, it subtracts the constant BcdConstImage[1].
 */
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_token_operators.h"
#include "runtime/code_tables.h"

namespace fw {

void BcdFloor() {
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  emu::Regs.SetER(10, emu::Regs.ER(0));
  const uint16_t x = emu::Regs.ER(10);
  emu::Regs.R[12] = On(BcdSignOf, x);
  // The copy taken before truncation stays in this local until the comparison below.
  FramePush(nullptr, BcdBytes);
  const uint16_t kept = emu::Regs.SP;
  On(BcdCopy, kept, x);
  On(BcdIntPart, x);
  // Truncation moved a negative number with a fraction up: one step down.
  if (emu::Regs.R[12] == BcdSignNegative && On(BcdCompare, x, kept) != BcdEqual)
    On(BcdSubAlt, x, emu::DataObjectAddress(&BcdConstImage[1]));
  FramePop(nullptr, BcdBytes);
  emu::Regs.R[0] = 0;
}

}  // namespace fw

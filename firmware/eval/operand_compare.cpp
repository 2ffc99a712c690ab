/*
 * Compares two numbers without touching them: both are copied into scratch space on the emulated
 * stack and conditioned by BcdClearFlagNormalize, and the chosen comparison routine sees only the
 * copies. The relation it returns goes to R0.
 */
#include "firmware/eval/operand_compare.h"

#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"

namespace fw {

namespace {

using emu::Regs;

constexpr unsigned kCells = 2 * BcdBytes;

void CompareCopies(void (*compare)()) {
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  const uint16_t first = Regs.ER(0);
  const uint16_t second = Regs.ER(2);
  // ER14 holds the stack pointer from before the push, so restoring SP from it drops both copies
  // at once.
  Regs.SetER(14, Regs.SP);
  emu::EmuPush(nullptr, kCells);
  // After the push the first copy sits at SP + BcdBytes and the second at SP.
  const uint16_t first_copy = static_cast<uint16_t>(Regs.SP + BcdBytes);
  const uint16_t second_copy = Regs.SP;
  On(BcdCopy, first_copy, first);
  On(BcdClearFlagNormalize, first_copy);
  On(BcdCopy, second_copy, second);
  On(BcdClearFlagNormalize, second_copy);
  const uint8_t relation = On(compare, first_copy, second_copy);
  Regs.SP = Regs.ER(14);
  Regs.R[0] = relation;
}

}  // namespace

void CompareOperandCopies() {
  CompareCopies(BcdCompare);
}

void CompareOperandCopiesB() {
  CompareCopies(BcdCompareMode1);
}

}  // namespace fw

// Whole-number checks on numbers in memory.
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_whole_tests.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;

// Runs a whole-number test on [ER0] loaded into W0. An answer of 0 stays 0 and any other becomes
// BcdNotComparable, with the flags set from the final R0.
void WholeBelow(void (*test)()) {
  StandardFrame frame;
  BcdLoadW0();
  test();
  Regs.R[0] = Regs.R[0] == 0 ? 0 : BcdNotComparable;
  SetByteFlags(Regs.R[0]);
}

}  // namespace

void BcdIsWholeInRange() {
  ReturnSlot frame;
  // A copy on the emulated stack, so that dropping its mark leaves [ER0] alone.
  const uint16_t source = Regs.ER(0);
  FramePush(nullptr, BcdBytes);
  const uint16_t copy = Regs.SP;
  Regs.SetER(0, copy);
  Regs.SetER(2, source);
  BcdCopy();
  BcdDropFlag();
  BcdIsSmallIntegerW0();
  // R0 ends 1 when the copy fails the small-integer test or compares BcdLess against the constant
  // at BcdConstImage[2], and 0 otherwise.
  uint8_t answer = 1;
  if (Regs.R[0] == 0) {
    Regs.SetER(0, copy);
    Regs.SetER(2, emu::DataObjectAddress(&BcdConstImage[2]));
    BcdCompare();
    answer = Regs.R[0] == BcdLess ? 1 : 0;
  }
  FramePop(nullptr, BcdBytes);
  Regs.R[0] = answer;
}

void BcdIsWholeBelow1e10() {
  WholeBelow(BcdIsSmallIntegerW0);
}

void BcdIsWholeBelow1e23() {
  WholeBelow(BcdIsIntegerW0);
}

// BcdIsOddW3 works on W3 and destroys it, so the loaded number is copied there and W0 keeps it.
void BcdIsOdd() {
  StandardFrame frame;
  BcdLoadW0();
  BcdMoveW0ToW3();
  BcdIsOddW3();
}

}  // namespace fw

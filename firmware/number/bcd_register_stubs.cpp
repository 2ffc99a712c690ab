/*
 * Adapters that copy two operand addresses from fixed registers into ER0 and ER2 and then call a
 * BCD routine, plus a sign test that leaves its answer in the flags.
 */
#include "firmware/number/bcd_register_stubs.h"

#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/emu_ops.h"

namespace fw {

namespace {

using emu::Regs;

// Both registers are read before either is set, because BcdMulExactC takes ER2 as its second
// source.
void Run(void (*routine)(), unsigned first, unsigned second) {
  ReturnSlot frame;
  const uint16_t a = Regs.ER(first);
  const uint16_t b = Regs.ER(second);
  Regs.SetER(0, a);
  Regs.SetER(2, b);
  routine();
}

}  // namespace

void BcdMulExactA() {
  Run(BcdMulExact, 4, 6);
}
void BcdMulExactB() {
  Run(BcdMulExact, 8, 12);
}
void BcdMulExactC() {
  Run(BcdMulExact, 4, 2);
}
void BcdCopyStubA() {
  Run(BcdCopy, 8, 4);
}
void BcdCopyStubB() {
  Run(BcdCopy, 10, 4);
}

void BcdSignOfStub() {
  ReturnSlot frame;
  BcdSignOf();
  emu::EmuCmp8(Regs.R[0], BcdSignZero);
}

}  // namespace fw

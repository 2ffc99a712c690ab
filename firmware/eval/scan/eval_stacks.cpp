/*
 * Runs the scanner's two stacks over fixed RAM areas: two-byte tokens indexed by R10, and 14-byte
 * number slots indexed by R11. Each push or pop checks the depth before it touches memory, so a
 * refused call changes neither depth nor contents and only sets R2 to StackError.
 */
#include "firmware/eval/scan/eval_stacks.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

using emu::Regs;

uint16_t FunctionEntryAddress(uint8_t index) {
  return static_cast<uint16_t>(FunctionStackAddress + 2 * index);
}

uint16_t NumberSlotAddress(uint8_t slot) {
  return static_cast<uint16_t>(NumberStackAddress + 14 * slot);
}

// Slots one value takes on the number stack.
uint8_t SlotsPerValue() {
  // CalcValueBytes is 28 in complex calculation, giving 2 slots per value, and 14 otherwise,
  // giving 1.
  return static_cast<uint8_t>(CalcValueBytes() / 14);
}

// CopyCalcValue from one address to another with ER0 and ER2 kept.
void CopyValue(uint16_t from, uint16_t to) {
  const uint16_t er0 = Regs.ER(0);
  const uint16_t er2 = Regs.ER(2);
  Regs.SetER(0, from);
  Regs.SetER(2, to);
  CopyCalcValue();
  Regs.SetER(0, er0);
  Regs.SetER(2, er2);
}

}  // namespace

void PushFunction() {
  const uint8_t depth = Regs.R[10];
  if (depth >= FunctionStackEntries) {
    Regs.R[2] = StackError;
    return;
  }
  const uint8_t token[2] = {Regs.R[0], Regs.R[1]};
  StoreGroup(FunctionEntryAddress(depth), token, 2);
  Regs.R[10] = static_cast<uint8_t>(depth + 1);
  Regs.R[2] = 0;
}

void TopFunction() {
  uint8_t token[2] = {0, 0};
  LoadGroup(FunctionEntryAddress(static_cast<uint8_t>(Regs.R[10] - 1)), token, 2);
  Regs.R[4] = token[0];
  Regs.R[5] = token[1];
}

void PushNumber() {
  const uint8_t depth = Regs.R[11];
  const uint8_t slots = SlotsPerValue();
  // In complex calculation with R11 = 9, 9 + 2 > 10 refuses the push; with R11 = 8 the value fills
  // slots 8 and 9.
  if (depth + slots > NumberStackSlots) {
    Regs.R[2] = StackError;
    return;
  }
  CopyValue(Regs.ER(2), NumberSlotAddress(depth));
  Regs.R[11] = static_cast<uint8_t>(depth + slots);
  Regs.R[2] = 0;
}

void PopNumber() {
  const uint8_t depth = Regs.R[11];
  const uint8_t slots = SlotsPerValue();
  if (depth < slots || depth > NumberStackSlots) {
    Regs.R[2] = StackError;
    return;
  }
  // The depth is lowered first so the copy reads the new top: R11 = 4 in complex mode gives slot
  // 2, holding slots 2 and 3.
  Regs.R[11] = static_cast<uint8_t>(depth - slots);
  CopyValue(NumberSlotAddress(Regs.R[11]), Regs.ER(2));
  Regs.R[2] = 0;
}

}  // namespace fw

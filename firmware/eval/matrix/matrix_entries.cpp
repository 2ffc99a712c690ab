// The routing's own entries of MatrixOpTable: powers and the negative sign.
#include <cstdint>

#include "firmware/eval/matrix/matrix_products.h"
#include "firmware/eval/matrix/matrix_routing.h"
#include "firmware/eval/matrix_op_table.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

// The table entry for multiplying a matrix by a number; entries are two bytes apart, so it lies 22
// bytes into the table.
constexpr uint8_t kTimesNumberEntry = 11;

void Power(uint8_t products) {
  ReturnSlot frame;
  SavedRegisters r4(4, 1);
  // R4 counts the products still to do: one for the square, two for the cube. Each multiplies the
  // matrix at ER12 by the operand one ScanSlot1 further on. A nonzero status from MatMultiply ends
  // the loop and stays in R0.
  for (Regs.R[4] = products; Regs.R[4] != 0; --Regs.R[4]) {
    Regs.SetER(0, Regs.ER(12));
    Regs.SetER(2, static_cast<uint16_t>(Regs.ER(12) + ScanSlot1));
    MatMultiply();
    if (Regs.R[0] != 0) return;
  }
  Regs.R[0] = 0;
}

}  // namespace

void MatrixSquare() {
  Power(1);
}

void MatrixCube() {
  Power(2);
}

void NegateMatrixOperand() {
  ReturnSlot frame;
  const uint16_t operand = Regs.ER(0);
  // A -1 is built in the second scan slot. The small integer 1 is set, then its exponent-high byte
  // is overwritten with the negative-units marker, and the matrix is multiplied by it through the
  // table's times-number entry.
  const auto minus_one = static_cast<uint16_t>(Regs.ER(12) + ScanSlot1);
  Regs.SetER(0, minus_one);
  Regs.R[2] = 1;
  BcdSetSmallInt();
  const uint8_t sign = BcdNegativeUnitsHigh;
  StoreGroup(static_cast<uint16_t>(minus_one + BcdExponentHigh), &sign, 1);
  Regs.SetER(0, operand);
  Regs.SetER(2, minus_one);
  emu::CallSlotAt(static_cast<uint16_t>(emu::CodeTableAddress(MatrixOpTable) + 2 * kTimesNumberEntry));
}

}  // namespace fw

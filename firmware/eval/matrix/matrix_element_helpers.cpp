/*
 * Element arithmetic on BCD numbers in emulated memory, driven through registers. Each step puts
 * addresses in ER0 and ER2, calls a Bcd routine that works on [ER0], and leaves its status in R0.
 * ProductInto and DifferenceOfProducts build the p x q - s x t shape that both the cross-product
 * components and the 2x2 minors use.
 */
#include "firmware/eval/matrix/matrix_element_helpers.h"

#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

uint16_t Offset(uint16_t base, unsigned offset) {
  return static_cast<uint16_t>(base + offset);
}

void CopyNumber(uint16_t to, uint16_t from) {
  Regs.SetER(0, to);
  Regs.SetER(2, from);
  BcdCopy();
}

// [to] := [x] x [y]; the status of the product.
uint8_t ProductInto(uint16_t to, uint16_t x, uint16_t y) {
  // The first factor is copied into the destination because the multiplication then works on [ER0]
  // by [ER2].
  CopyNumber(to, x);
  Regs.SetER(0, to);
  Regs.SetER(2, y);
  BcdMulExact();
  return Regs.R[0];
}

// [to] := [p] x [q] - [s] x [t], [scratch] holding the second product.
uint8_t DifferenceOfProducts(uint16_t to, uint16_t p, uint16_t q, uint16_t s, uint16_t t, uint16_t scratch) {
  ProductInto(to, p, q);
  ProductInto(scratch, s, t);
  Regs.SetER(0, to);
  Regs.SetER(2, scratch);
  BcdSubExact();
  return Regs.R[0];
}

}  // namespace

void ClearMatrixSlot() {
  // ER2 is left at 224 for the caller.
  ClearBytesAt(Regs.ER(0), MatrixBlockBytes);
  Regs.SetER(2, MatrixBlockBytes);
}

void VectorCrossComponent() {
  ReturnSlot frame;
  SavedRegisters kept(4, 12);
  const uint16_t a = Regs.ER(4);
  const uint16_t b = Regs.ER(6);
  // The destination is ER14 plus the byte offset in ER0; for example, ER0 = 28 writes the third
  // 14-byte cell.
  const uint16_t to = Offset(Regs.ER(14), Regs.ER(0));
  const uint8_t status = DifferenceOfProducts(to, Offset(a, Regs.ER(10)), Offset(b, Regs.ER(12)),
                                              Offset(a, Regs.ER(12)), Offset(b, Regs.ER(10)), Regs.ER(8));
  Regs.R[0] = status;
}

void MatNegateElement() {
  ReturnSlot frame;
  const uint16_t to = Offset(Regs.ER(6), Regs.ER(8));
  CopyNumber(to, Offset(Regs.ER(4), Regs.ER(8)));
  Regs.SetER(0, to);
  BcdNegate();
  Regs.SetER(0, to);
  Regs.SetER(8, to);
}

void MatTripleProduct() {
  ReturnSlot frame;
  const uint16_t a = Regs.ER(4);
  const uint16_t to = Regs.ER(12);
  // Factor offsets are single bytes in R8, R10 and R11, so a factor lies at most 255 bytes into
  // the array.
  Regs.R[9] = 0;
  ProductInto(to, Offset(a, Regs.R[8]), Offset(a, Regs.R[10]));
  Regs.SetER(0, to);
  Regs.SetER(2, Offset(a, Regs.R[11]));
  BcdMulExact();
  // R8 is left holding the third factor's offset for the caller.
  Regs.R[8] = Regs.R[11];
  // These set up the caller's accumulate step: [ER6] is combined with the triple product in
  // [ER12].
  Regs.SetER(0, Regs.ER(6));
  Regs.SetER(2, to);
}

void MatMinor2() {
  ReturnSlot frame;
  // ER6 moves on by one number first, so successive calls fill consecutive 14-byte cells.
  Regs.SetER(6, Offset(Regs.ER(6), BcdBytes));
  const uint16_t a = Regs.ER(4);
  const uint8_t status = DifferenceOfProducts(Regs.ER(6), Offset(a, Regs.R[8]), Offset(a, Regs.R[9]),
                                              Offset(a, Regs.R[10]), Offset(a, Regs.R[11]), Regs.ER(12));
  Regs.R[0] = status;
}

}  // namespace fw

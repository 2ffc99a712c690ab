/*
 * Multiplies two matrices in place. The product of [ER0]'s and [ER2]'s matrices is summed in a
 * 252-byte frame below the stack, then copied over the first slot's block. MatMultiply saves
 * registers, takes the frame and runs Multiply. A nonzero status marks the first reference with
 * that error's value and is answered in R0.
 */
#include "firmware/eval/matrix/matrix_products.h"

#include <cstdint>

#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/eval/matrix/matrix_sums.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kWrongKind = 3;
constexpr uint8_t kLargestSide = 4;
// Sizes, slot addresses, the product C (224 bytes) and one scratch number.
constexpr unsigned kFrameBytes = 252;

uint8_t Multiply(uint16_t first, uint16_t second, const FrameCells& frame) {
  uint8_t lead_a = 0;
  uint8_t lead_b = 0;
  LoadByte(first, lead_a);
  LoadByte(second, lead_b);
  if (lead_a >> 4 != lead_b >> 4 || lead_a >> 4 != MatrixRefKind) return kWrongKind;
  const SlotSize a = SizeOfReference(lead_a);
  const SlotSize b = SizeOfReference(lead_b);
  if (a.slot >= MatrixSlotCount || b.slot >= MatrixSlotCount) return kWrongKind;
  const uint8_t m = a.rows;
  const uint8_t p = a.columns;
  const uint8_t q = b.columns;
  // The inner sizes must agree and be nonzero: 2x3 by 3x2 gives m 2, p 3, q 2, while 2x3 by 2x3 is
  // a dimension error.
  if (p != b.rows || p == 0) return DimensionError;
  // Sizes past the slot layout (RAM from a file) name no elements inside the blocks.
  if (m > kLargestSide || p > kLargestSide || q > kLargestSide) return kWrongKind;
  const uint8_t sizes[3] = {m, p, q};
  StoreGroup(frame.At(kFrameBytes - 3), sizes, 3);
  // The first slot takes the product's size, m x q, before any element is computed; 2x3 by 3x2
  // leaves it 2x2.
  MatKanriAll[a.slot].bGyou = m;
  MatKanriAll[a.slot].bRetu = q;
  if (m == 0 || q == 0) return DimensionError;
  const uint16_t block_a = MatrixBlockOf(a.slot);
  const uint16_t block_b = MatrixBlockOf(b.slot);
  // The product is summed apart from block_a because block_a's elements are still read while later
  // elements are built, and B may be the same slot as A.
  const uint16_t product = frame.At(BcdBytes);
  const uint16_t term = frame.At(0);
  // The cleared block lets each element start at zero and gather its p terms by exact adds.
  ClearBytesAt(product, MatrixBlockBytes);
  for (unsigned i = 0; i < m; ++i) {
    for (unsigned j = 0; j < q; ++j) {
      for (unsigned k = 0; k < p; ++k) {
        // Each term is a[i][k] copied into term, then multiplied by b[k][j]. Only the add's status
        // is checked, and the break key is polled after every term.
        Regs.SetER(0, term);
        Regs.SetER(2, SlotElement(block_a, i, k));
        BcdCopy();
        On(BcdMulExact, term, SlotElement(block_b, k, j));
        if (const uint8_t s = On(BcdAddExact, SlotElement(product, i, j), term); s != 0) return s;
        if (BreakPressed()) return BreakError;
      }
    }
  }
  CopyBytesAt(block_a, product, MatrixBlockBytes);
  return 0;
}

}  // namespace

void MatMultiply() {
  const uint16_t first = Regs.ER(0);
  const uint16_t second = Regs.ER(2);
  ReturnSlot link;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  Regs.SetER(14, Regs.SP);
  FrameCells frame(kFrameBytes);
  const uint8_t status = frame.Held() ? Multiply(first, second, frame) : FrameRefused;
  if (status != 0) MarkError(first, status);
  Regs.SetER(0, first);
  AnswerByte(status);
}

}  // namespace fw

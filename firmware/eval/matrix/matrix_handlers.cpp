/*
 * Matrix and vector operations that work in place on the first operand: element-wise rounding,
 * absolute value, preparation and snapping, multiplication or division by a number, vector length,
 * unit vector, dot and cross products, angle and identity. Each public entry wraps a body in
 * AsHandler, which takes the operands from ER0 and ER2 and saves registers. On a nonzero status it
 * marks the first operand with the error kind, then answers the status. Bodies check the reference
 * kind and the size record through CheckSlot, then walk elements in the four-to-a-row layout.
 * Temporary numbers come from FrameCells below SP.
 */
#include "firmware/eval/matrix/matrix_handlers.h"

#include <cstdint>

#include "firmware/eval/matrix/matrix_element_helpers.h"
#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/eval/matrix/matrix_operands.h"
#include "firmware/eval/operand_compare.h"
#include "firmware/eval/values/display_rounding.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
// Status for an operand of the wrong kind or a shape the operation refuses.
constexpr uint8_t kWrongKind = 3;
// Largest row or column count the four-by-four slot layout holds.
constexpr uint8_t kLargestSide = 4;
// CompareOperandCopies' answer for equal operands.
constexpr uint8_t kEqual = 0x01;

uint8_t LeadOf(uint16_t value) {
  uint8_t lead = 0;
  // The lead stays 0 when the load fails.
  LoadByte(value, lead);
  return lead;
}

uint8_t KindOf(uint16_t value) {
  return static_cast<uint8_t>(LeadOf(value) >> 4);
}

// The slot a checked reference names: 0 when fine, else the status to end with.
struct CheckedSlot {
  uint8_t status = 0;
  uint16_t block = 0;
  uint8_t rows = 0;
  uint8_t columns = 0;
};

// Sizes past the slot layout (RAM from a file) are refused as a wrong kind: no element of
// theirs lies inside the block.
CheckedSlot CheckSlot(uint16_t value) {
  CheckedSlot checked;
  const SlotSize size = SizeOfReference(LeadOf(value));
  // A slot nibble of 10-15 also gives size 0, but this test catches it first, so it ends as a
  // wrong kind and not as a dimension error.
  if (size.slot >= MatrixSlotCount || size.rows > kLargestSide || size.columns > kLargestSide) {
    checked.status = kWrongKind;
  } else if (size.rows == 0 || size.columns == 0) {
    // A size record that is zero in either direction, such as 2 rows by 0 columns, ends with
    // DimensionError.
    checked.status = DimensionError;
  } else {
    checked.block = MatrixBlockOf(size.slot);
    checked.rows = size.rows;
    checked.columns = size.columns;
  }
  return checked;
}

// Runs a handler body between the pushes of XR4 and QR8; a nonzero answer marks the first
// operand with it.
template <typename Body>
void AsHandler(Body body) {
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  const uint16_t first = Regs.ER(0);
  const uint16_t second = Regs.ER(2);
  uint8_t status = body(first, second);
  // MarkError writes the kind's special value over the first operand, so the error shows in the
  // result itself; ER0 is then pointed back at it.
  if (status != 0) MarkError(first, status);
  Regs.SetER(0, first);
  AnswerByte(status);
}

enum class Elementwise : uint8_t { Round = 0, Abs = 1, Prepare = 2, Snap = 3 };

uint8_t ElementwiseBody(uint16_t first, Elementwise selector) {
  const uint8_t kind = KindOf(first);
  // Rounding and snapping also accept vectors; absolute value and preparation take matrices only.
  const bool vector_allowed = selector == Elementwise::Round || selector == Elementwise::Snap;
  if (kind != MatrixRefKind && !(kind == VectorRefKind && vector_allowed)) return kWrongKind;
  const CheckedSlot slot = CheckSlot(first);
  if (slot.status != 0) return slot.status;
  for (unsigned r = 0; r < slot.rows; ++r) {
    for (unsigned c = 0; c < slot.columns; ++c) {
      const uint16_t element = SlotElement(slot.block, r, c);
      uint8_t status = 0;
      switch (selector) {
        // Rounding and preparation give no status here, so only Abs and Snap can stop the walk
        // part way.
        case Elementwise::Round:
          On(RoundToDisplayFormatKeepNext, element);
          break;
        case Elementwise::Abs:
          status = On(BcdAbs, element);
          break;
        case Elementwise::Prepare:
          On(BcdDropFlag, element);
          On(BcdEvalPrep, element);
          break;
        case Elementwise::Snap:
          status = On(BcdAdjustKeepFlag, element);
          break;
      }
      if (status != 0) return status;
    }
  }
  return 0;
}

void ElementwiseOp(Elementwise selector) {
  AsHandler([selector](uint16_t first, uint16_t) { return ElementwiseBody(first, selector); });
}

enum class Scalar : uint8_t { Times = 0, Divide = 1, DivideChecked = 2 };

uint8_t ScalarBody(uint16_t first, uint16_t number, Scalar selector) {
  // The number must be a scalar: any lead kind of 6 or above is refused.
  if (KindOf(number) >= MatrixRefKind) return kWrongKind;
  const uint8_t kind = KindOf(first);
  if (kind != MatrixRefKind && kind != VectorRefKind) return kWrongKind;
  const CheckedSlot slot = CheckSlot(first);
  if (slot.status != 0) return slot.status;
  for (unsigned r = 0; r < slot.rows; ++r) {
    for (unsigned c = 0; c < slot.columns; ++c) {
      const uint16_t element = SlotElement(slot.block, r, c);
      // All three steps work in place on the element, using [number] as the second operand.
      void (*step)() = selector == Scalar::Times    ? BcdMulExact
                       : selector == Scalar::Divide ? BcdDivExact
                                                    : BcdExactDivCheck;
      const uint8_t status = On(step, element, number);
      if (status != 0) return status;
      // The break key is polled after each element, so AC ends with BreakError, and elements
      // already processed stay changed.
      if (BreakPressed()) return BreakError;
    }
  }
  return 0;
}

void ScalarOp(Scalar selector) {
  AsHandler([selector](uint16_t first, uint16_t second) { return ScalarBody(first, second, selector); });
}

// [to] := the length of the vector in `block` (length elements), through a 28-byte pair.
uint8_t LengthInto(uint16_t to, uint16_t block, uint8_t length) {
  // x accumulates the length, and y, the next 14 bytes, takes each further element for
  // BcdPairMagnitude to fold into x.
  FrameCells pair(2 * BcdBytes);
  if (!pair.Held()) return FrameRefused;
  const uint16_t x = pair.At(0);
  const uint16_t y = pair.At(BcdBytes);
  Regs.SetER(0, x);
  Regs.SetER(2, block);
  BcdCopy();
  // A one-element vector skips the loop and answers the copied element itself.
  for (unsigned i = 1; i < length; ++i) {
    Regs.SetER(0, y);
    Regs.SetER(2, SlotElement(block, 0, i));
    BcdCopy();
    const uint8_t status = On(BcdPairMagnitude, x);
    if (status != 0) return status;
  }
  Regs.SetER(0, to);
  Regs.SetER(2, x);
  BcdCopy();
  return 0;
}

uint8_t NormBody(uint16_t first) {
  if (KindOf(first) != VectorRefKind) return kWrongKind;
  const CheckedSlot slot = CheckSlot(first);
  if (slot.status != 0) return slot.status;
  // The length is written over the first operand, so the answer is a number.
  return LengthInto(first, slot.block, slot.columns);
}

uint8_t UnitBody(uint16_t first) {
  if (KindOf(first) != VectorRefKind) return kWrongKind;
  const CheckedSlot slot = CheckSlot(first);
  if (slot.status != 0) return slot.status;
  FrameCells length(2 * BcdBytes);
  if (!length.Held()) return FrameRefused;
  // Any failure of the length or of a division is answered as kWrongKind, not as its own status.
  if (LengthInto(length.At(0), slot.block, slot.columns) != 0) return kWrongKind;
  // Each component is divided in place, so the vector in the slot becomes the unit vector.
  for (unsigned c = 0; c < slot.columns; ++c) {
    if (On(BcdDivExact, SlotElement(slot.block, 0, c), length.At(0)) != 0) return kWrongKind;
  }
  return 0;
}

// Both vectors, of one length: that length, else the status to end with (in `status`).
struct VectorPair {
  uint8_t status = 0;
  uint16_t a = 0;
  uint16_t b = 0;
  uint8_t length = 0;
};

VectorPair CheckPair(uint16_t first, uint16_t second) {
  VectorPair pair;
  if (KindOf(first) != VectorRefKind || KindOf(second) != VectorRefKind) {
    pair.status = kWrongKind;
    return pair;
  }
  const CheckedSlot a = CheckSlot(first);
  const CheckedSlot b = CheckSlot(second);
  if (a.status != 0 || b.status != 0) {
    // When both checks fail, the first operand's status wins.
    pair.status = a.status != 0 ? a.status : b.status;
  } else if (a.rows != b.rows || a.columns != b.columns) {
    pair.status = kWrongKind;
  }
  pair.a = a.block;
  pair.b = b.block;
  // The length is the column count, so vectors are walked as single rows.
  pair.length = a.columns;
  return pair;
}

// [to] := the dot product of the two vectors.
uint8_t DotInto(uint16_t to, const VectorPair& pair) {
  FrameCells cell(BcdBytes);
  if (!cell.Held()) return FrameRefused;
  // The sum starts at zero in `to`. Each product is formed in the one-number cell, so the vectors'
  // elements stay untouched.
  ZeroNumberAt(to);
  for (unsigned i = 0; i < pair.length; ++i) {
    Regs.SetER(0, cell.At(0));
    Regs.SetER(2, SlotElement(pair.a, 0, i));
    BcdCopy();
    On(BcdMulExact, cell.At(0), SlotElement(pair.b, 0, i));
    const uint8_t status = On(BcdAddExact, to, cell.At(0));
    if (status != 0) return status;
  }
  return 0;
}

uint8_t DotBody(uint16_t first, uint16_t second) {
  const VectorPair pair = CheckPair(first, second);
  if (pair.status != 0) return pair.status;
  return DotInto(first, pair);
}

uint8_t CrossBody(uint16_t first, uint16_t second) {
  const VectorPair pair = CheckPair(first, second);
  if (pair.status != 0) return pair.status;
  // Only 2- and 3-element vectors are taken. A 2-vector yields only the third component, as for
  // (a1,a2,0)x(b1,b2,0); the first two cells stay zero from the clear below.
  if (pair.length >= 4) return kWrongKind;
  // Cells 0-2 receive the components, and cell 3 is VectorCrossComponent's scratch.
  FrameCells cells(4 * BcdBytes);
  if (!cells.Held()) return FrameRefused;
  ClearBytesAt(cells.At(0), 2 * BcdBytes);
  const uint8_t slot = static_cast<uint8_t>(LeadOf(first) & 0x0F);
  // The first operand's slot is given the shape 1x3, so the result is a three-element vector even
  // for 2-vectors.
  MatKanriAll[slot].bGyou = 1;
  MatKanriAll[slot].bRetu = 3;
  // Component k from the elements i and j (byte offsets), into cell k.
  auto component = [&](unsigned k, unsigned i, unsigned j) {
    Regs.SetER(4, pair.a);
    Regs.SetER(6, pair.b);
    Regs.SetER(10, static_cast<uint16_t>(BcdBytes * i));
    Regs.SetER(12, static_cast<uint16_t>(BcdBytes * j));
    Regs.SetER(14, cells.At(0));
    Regs.SetER(8, cells.At(3 * BcdBytes));
    Regs.SetER(0, static_cast<uint16_t>(BcdBytes * k));
    VectorCrossComponent();
    return Regs.R[0];
  };
  if (pair.length == 3) {
    // Component 0 is a[1]b[2] - a[2]b[1], component 1 is a[2]b[0] - a[0]b[2], and component 2 is
    // a[0]b[1] - a[1]b[0].
    if (const uint8_t status = component(0, 1, 2); status != 0) return status;
    if (const uint8_t status = component(1, 2, 0); status != 0) return status;
  }
  if (const uint8_t status = component(2, 0, 1); status != 0) return status;
  // The result goes over the first vector's block only after all components are formed, since each
  // component reads both original vectors.
  CopyBytesAt(pair.a, cells.At(0), 3 * BcdBytes);
  return 0;
}

uint8_t AngleBody(uint16_t first, uint16_t second) {
  const VectorPair pair = CheckPair(first, second);
  if (pair.status != 0) return pair.status;
  FrameCells lengths(2 * BcdBytes);
  if (!lengths.Held()) return FrameRefused;
  if (const uint8_t status = LengthInto(lengths.At(0), pair.a, pair.length); status != 0) return status;
  if (const uint8_t status = LengthInto(lengths.At(BcdBytes), pair.b, pair.length); status != 0)
    return status;
  // The cosine is built in the first operand as dot / |a| / |b|, then snapped and passed to
  // BcdAcos; (1,0) and (1,1) give 1 / 1 / 1.414..., about 0.7071.
  if (const uint8_t status = DotInto(first, pair); status != 0) return status;
  if (const uint8_t status = On(BcdDivExact, first, lengths.At(0)); status != 0) return status;
  if (const uint8_t status = On(BcdDivExact, first, lengths.At(BcdBytes)); status != 0) return status;
  On(BcdAdjustKeepFlag, first);
  Regs.R[2] = 0;
  return On(BcdAcos, first);
}

uint8_t IdentityBody(uint16_t first, uint16_t size) {
  FrameCells constant(BcdBytes);
  if (!constant.Held()) return FrameRefused;
  uint8_t n = 0;
  // n is found by comparing the size operand with 1, 2, 3 and 4 in turn; any other value, such as
  // 5 or 2.5, ends with ArgumentError.
  for (uint8_t candidate = 1; candidate <= kLargestSide && n == 0; ++candidate) {
    Regs.R[2] = candidate;
    Regs.SetER(0, constant.At(0));
    BcdSetSmallInt();
    if (On(CompareOperandCopies, size, constant.At(0)) == kEqual) n = candidate;
  }
  if (n == 0) return ArgumentError;
  const uint8_t slot = static_cast<uint8_t>(LeadOf(first) & 0x0F);
  // The slot nibble is checked here because the first operand's kind is not.
  if (slot >= MatrixSlotCount) return kWrongKind;
  MatKanriAll[slot].bGyou = n;
  MatKanriAll[slot].bRetu = n;
  const uint16_t block = MatrixBlockOf(slot);
  Regs.SetER(0, block);
  // The whole 224-byte block is zeroed, then ones go on the diagonal; for n = 3 they sit at byte
  // offsets 0, 70 and 140.
  ClearMatrixSlot();
  for (unsigned d = 0; d < n; ++d) OneNumberAt(SlotElement(block, d, d));
  return 0;
}

}  // namespace

void VectorNorm() {
  AsHandler([](uint16_t first, uint16_t) { return NormBody(first); });
}
void MatrixRnd() {
  ElementwiseOp(Elementwise::Round);
}
void MatrixAbs() {
  ElementwiseOp(Elementwise::Abs);
}
void MatrixPrepareElements() {
  ElementwiseOp(Elementwise::Prepare);
}
void FinishMatrixElements() {
  ElementwiseOp(Elementwise::Snap);
}
void MatrixTimesNumber() {
  ScalarOp(Scalar::Times);
}
void MatrixDivideByNumber() {
  ScalarOp(Scalar::Divide);
}
void MatrixDivideByNumberChecked() {
  ScalarOp(Scalar::DivideChecked);
}
void VectorPairNumber() {
  AsHandler(DotBody);
}
void VectorPairProduct() {
  AsHandler(CrossBody);
}
void VectorPairAngle() {
  AsHandler(AngleBody);
}
void MatrixIdentity() {
  AsHandler(IdentityBody);
}
void VectorUnit() {
  AsHandler([](uint16_t first, uint16_t) { return UnitBody(first); });
}

}  // namespace fw

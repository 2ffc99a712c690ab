/*
 * Transposes a matrix, takes its determinant or inverse, or brings it to row echelon or reduced
 * row echelon form, all through MatrixUnaryOperation. That routine saves registers and takes a
 * frame below the stack sized by FrameBytes. It then checks the reference and size and runs the
 * operation on the slot's block. A nonzero status marks the reference with that error's value. The
 * determinant and inverse work on a prepared copy in the frame, and the echelon forms in
 * EchelonWork.
 */
#include "firmware/eval/matrix/matrix_unary.h"

#include <cstdint>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/eval/matrix/echelon.h"
#include "firmware/eval/matrix/matrix_element_helpers.h"
#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/eval/matrix/matrix_handlers.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_register_stubs.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kWrongKind = 3;
constexpr uint8_t kLargestSide = 4;
constexpr uint8_t kSlotNine = 9;

enum class Operation : uint8_t { Transpose = 0, Determinant = 1, Inverse = 2, RowEchelon = 3, Reduced = 4 };

// The frame below ER14 of each operation; its first byte holds the operation.
unsigned FrameBytes(Operation operation) {
  switch (operation) {
    case Operation::Transpose:
      return 14;
    case Operation::Determinant:
    case Operation::Inverse:
      return 266;
    default:
      return 18;
  }
}

// Offsets follow the 4-column block layout: (3, 3) is 15 numbers in, 210 bytes with 14-byte
// numbers, so every offset fits the byte registers Minor and AddTriple fill.
uint16_t Offset(unsigned row, unsigned column) {
  return static_cast<uint16_t>(BcdBytes * (4 * row + column));
}

void CopyNumber(uint16_t to, uint16_t from) {
  Regs.SetER(0, to);
  Regs.SetER(2, from);
  BcdCopy();
}

void Transpose(uint8_t slot, uint16_t block, uint16_t scratch) {
  const uint8_t rows = MatKanriAll[slot].bGyou;
  const uint8_t columns = MatKanriAll[slot].bRetu;
  // The sizes swap first, then the whole 4 x 4 block is transposed. A 2 x 3 matrix's elements
  // therefore land where the 3 x 2 result reads them.
  MatKanriAll[slot].bGyou = columns;
  MatKanriAll[slot].bRetu = rows;
  for (unsigned i = 0; i < 4; ++i) {
    // Each pair below the diagonal is swapped once (i = 3 takes j = 0, 1, 2); j = 0 also runs for
    // i = 0, swapping (0, 0) with itself.
    for (unsigned j = 0; j == 0 || j < i; ++j) {
      const uint16_t upper = SlotElement(block, i, j);
      const uint16_t lower = SlotElement(block, j, i);
      CopyNumber(scratch, upper);
      CopyNumber(upper, lower);
      CopyNumber(lower, scratch);
    }
  }
}

// The frame of the determinant and inverse: the private copy, D, the product scratch.
struct DeterminantFrame {
  uint16_t copy;
  uint16_t d;
  uint16_t scratch;
};

// [to] := a[p] x a[q] - a[s] x a[t] (offsets in the copy), through MatMinor2.
uint8_t Minor(const DeterminantFrame& f, uint16_t to, uint16_t p, uint16_t q, uint16_t s, uint16_t t) {
  Regs.SetER(4, f.copy);
  Regs.SetER(6, static_cast<uint16_t>(to - BcdBytes));
  Regs.SetER(12, f.scratch);
  Regs.R[8] = static_cast<uint8_t>(p);
  Regs.R[9] = static_cast<uint8_t>(q);
  Regs.R[10] = static_cast<uint8_t>(s);
  Regs.R[11] = static_cast<uint8_t>(t);
  MatMinor2();
  return Regs.R[0];
}

// [ER12] := a[x] a[y] a[z], then the caller's D +/- it; the status of that step.
uint8_t AddTriple(const DeterminantFrame& f, uint16_t x, uint16_t y, uint16_t z, void (*step)()) {
  Regs.SetER(4, f.copy);
  Regs.SetER(6, f.d);
  Regs.SetER(12, f.scratch);
  Regs.R[8] = static_cast<uint8_t>(x);
  Regs.R[10] = static_cast<uint8_t>(y);
  Regs.R[11] = static_cast<uint8_t>(z);
  MatTripleProduct();
  step();
  return Regs.R[0];
}

uint8_t DeterminantOfCopy(const DeterminantFrame& f, uint8_t n) {
  if (n == 1) {
    CopyNumber(f.d, f.copy);
    return 0;
  }
  if (n == 2) {
    // D := a00 a11 - a01 a10.
    if (const uint8_t s = Minor(f, f.d, Offset(0, 0), Offset(1, 1), Offset(0, 1), Offset(1, 0)); s != 0)
      return s;
    return BreakPressed() ? BreakError : 0;
  }
  if (n == 3) {
    // Uses the rule of Sarrus: D starts as a00 a11 a22, two triple products are added and three
    // subtracted. Only the last step's status is checked, and the break key is polled halfway and
    // at the end.
    Regs.SetER(4, f.copy);
    Regs.SetER(12, f.d);
    Regs.R[8] = static_cast<uint8_t>(Offset(0, 0));
    Regs.R[10] = static_cast<uint8_t>(Offset(1, 1));
    Regs.R[11] = static_cast<uint8_t>(Offset(2, 2));
    MatTripleProduct();
    AddTriple(f, Offset(0, 1), Offset(1, 2), Offset(2, 0), BcdAddExact);
    AddTriple(f, Offset(0, 2), Offset(1, 0), Offset(2, 1), BcdAddExact);
    if (BreakPressed()) return BreakError;
    AddTriple(f, Offset(0, 2), Offset(1, 1), Offset(2, 0), BcdSubExact);
    AddTriple(f, Offset(0, 1), Offset(1, 0), Offset(2, 2), BcdSubExact);
    if (const uint8_t s = AddTriple(f, Offset(0, 0), Offset(1, 2), Offset(2, 1), BcdSubExact); s != 0)
      return s;
    return BreakPressed() ? BreakError : 0;
  }
  // A 4 x 4 determinant goes to the service with two bytes of 4 pushed around the call; a refused
  // push gives FrameRefused.
  const uint8_t order[2] = {4, 4};
  if (emu::EmuPush(order, 2) == 0) return FrameRefused;
  Regs.SetER(0, f.d);
  Regs.SetER(2, f.copy);
  SvcMatrixDeterminant();
  const uint8_t status = Regs.R[0];
  uint8_t dropped[2];
  emu::EmuPop(dropped, 2);
  if (status != 0) return status;
  return BreakPressed() ? BreakError : 0;
}

// The adjugate of the copy (n <= 3) into the slot, then every element divided by D.
uint8_t InverseFromAdjugate(const DeterminantFrame& f, uint16_t value, uint16_t block, uint8_t n) {
  Regs.SetER(0, f.d);
  BcdSignOfStub();
  // A zero D has no inverse and is reported as kind 3.
  if (Regs.Flag(emu::FlagZ)) return kWrongKind;
  if (n == 1) {
    OneNumberAt(block);
  } else if (n == 2) {
    // For n = 2 the diagonal elements swap into the slot, and the two off-diagonal offsets go
    // through MatNegateElement from the copy into the slot.
    CopyNumber(SlotElement(block, 0, 0), static_cast<uint16_t>(f.copy + Offset(1, 1)));
    CopyNumber(SlotElement(block, 1, 1), static_cast<uint16_t>(f.copy + Offset(0, 0)));
    Regs.SetER(4, f.copy);
    Regs.SetER(6, block);
    Regs.SetER(8, Offset(0, 1));
    MatNegateElement();
    Regs.SetER(8, Offset(1, 0));
    MatNegateElement();
    if (BreakPressed()) return BreakError;
  } else {
    // Each element p q - s t of the adjugate, by rows.
    static constexpr uint8_t terms[3][3][4][2] = {
        {{{1, 1}, {2, 2}, {1, 2}, {2, 1}},
         {{0, 2}, {2, 1}, {0, 1}, {2, 2}},
         {{0, 1}, {1, 2}, {0, 2}, {1, 1}}},
        {{{1, 2}, {2, 0}, {1, 0}, {2, 2}},
         {{0, 0}, {2, 2}, {0, 2}, {2, 0}},
         {{0, 2}, {1, 0}, {0, 0}, {1, 2}}},
        {{{1, 0}, {2, 1}, {1, 1}, {2, 0}},
         {{0, 1}, {2, 0}, {0, 0}, {2, 1}},
         {{0, 0}, {1, 1}, {0, 1}, {1, 0}}},
    };
    // Each entry is a cofactor placed transposed, its sign folded into the order of the terms: row
    // 0, column 1 := a02 a21 - a01 a22, the cofactor of a10.
    for (unsigned r = 0; r < 3; ++r) {
      for (unsigned c = 0; c < 3; ++c) {
        const auto& t = terms[r][c];
        const uint8_t s = Minor(f, SlotElement(block, r, c), Offset(t[0][0], t[0][1]),
                                Offset(t[1][0], t[1][1]), Offset(t[2][0], t[2][1]), Offset(t[3][0], t[3][1]));
        if (s != 0) return s;
      }
      if (BreakPressed()) return BreakError;
    }
  }
  return On(MatrixDivideByNumberChecked, value, f.d);
}

uint8_t DeterminantOrInverse(Operation operation, uint16_t value, uint8_t slot, uint16_t frame_top) {
  const uint8_t n = MatKanriAll[slot].bGyou;
  // Only square matrices qualify; a 2 x 3 gives DimensionError.
  if (n != MatKanriAll[slot].bRetu) return DimensionError;
  const uint16_t block = MatrixBlockOf(slot);
  // The 224-byte copy starts at the frame's lowest byte and reaches exactly to D, 42 bytes below
  // the top, with the scratch number 14 bytes above D.
  const DeterminantFrame f{static_cast<uint16_t>(frame_top - 266), static_cast<uint16_t>(frame_top - 42),
                           static_cast<uint16_t>(frame_top - 28)};
  Regs.SetER(0, f.copy);
  ClearMatrixSlot();
  for (unsigned r = 0; r < n; ++r) {
    for (unsigned c = 0; c < n; ++c) {
      const auto element = static_cast<uint16_t>(f.copy + Offset(r, c));
      // The minors read this copy, because the inverse writes its adjugate into the slot while
      // later elements still need the original values.
      CopyNumber(element, SlotElement(block, r, c));
      On(BcdDropFlag, element);
      On(BcdEvalPrep, element);
      if (BreakPressed()) return BreakError;
    }
  }
  // A 4 x 4 inverse is handed to SvcMatrixCommandA with the reference in ER0 and 4 in R2, and its
  // status is returned.
  if (operation == Operation::Inverse && n == 4) {
    Regs.SetER(0, value);
    Regs.R[2] = 4;
    emu::SvcMatrixCommandA();
    return Regs.R[0];
  }
  if (const uint8_t s = DeterminantOfCopy(f, n); s != 0) return s;
  if (operation == Operation::Determinant) {
    // The determinant replaces the reference at ER0 with the number D.
    CopyNumber(value, f.d);
    return 0;
  }
  return InverseFromAdjugate(f, value, block, n);
}

// Slot 9 is EchelonWork itself: the equation application lays its system out there in rows
// of five; any other use of slot 9 holds a 4-column matrix, spread into rows of five in
// place (the last row first, so nothing is overwritten before it moves) and gathered back.
bool SystemInEchelonWork() {
  return MODE_Main == ModeEquation || MODE_Main == ModeInequality;
}

void SpreadSlotNine(bool back) {
  constexpr unsigned kSlotRowBytes = 4 * BcdBytes;
  for (unsigned i = 0; i < 4; ++i) {
    // Spreading moves the last row first because work rows are wider. With rows of five 14-byte
    // numbers, slot row 1 (bytes 56-111) goes to 70-139, over slot row 2, which has already moved.
    // Gathering runs first row first.
    const unsigned r = back ? i : 3 - i;
    const auto slot_row = static_cast<uint16_t>(EchelonWork + kSlotRowBytes * r);
    const auto work_row = static_cast<uint16_t>(EchelonWork + EchelonRowBytes * r);
    if (back)
      CopyBytesAt(slot_row, work_row, kSlotRowBytes);
    else
      CopyBytesAt(work_row, slot_row, kSlotRowBytes);
  }
}

uint8_t RunEchelon(void (*routine)(), uint8_t rows, uint8_t columns) {
  Regs.SetER(0, EchelonWork);
  Regs.R[2] = rows;
  Regs.R[3] = columns;
  routine();
  return Regs.R[0];
}

uint8_t EchelonForm(Operation operation, uint8_t slot) {
  const uint8_t rows = MatKanriAll[slot].bGyou;
  const uint8_t columns = MatKanriAll[slot].bRetu;
  // In the equation and inequality modes slot 9 already holds a system in EchelonWork's layout. It
  // may be wider than 4 columns and is neither spread nor gathered.
  const bool laid_out = slot == kSlotNine && SystemInEchelonWork();
  // MatrixUnaryOperation passes the echelon forms with any column count, so only a laid-out system
  // may exceed 4 columns here.
  if (columns > (laid_out ? EchelonColumns : kLargestSide)) return kWrongKind;
  const uint16_t block = MatrixBlockOf(slot);
  if (slot == kSlotNine) {
    if (!laid_out) SpreadSlotNine(false);
  } else {
    Regs.SetER(0, block);
    Regs.R[2] = 0;
    // Any slot but 9 is transferred into EchelonWork (R2 = 0) and back afterwards (R2 = 1).
    TransferEchelonWork();
  }
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 0; c < columns; ++c) {
      const auto element = static_cast<uint16_t>(EchelonWork + BcdBytes * (EchelonColumns * r + c));
      On(BcdDropFlag, element);
      On(BcdEvalPrep, element);
    }
  }
  // Each step runs only while the status is 0, in order: order rows by leading column, sort by
  // pivot magnitude, normalise, eliminate below, and for the reduced form eliminate above.
  uint8_t status = RunEchelon(OrderRowsByLeadingColumn, rows, columns);
  if (status == 0) status = RunEchelon(SortRowsByPivotMagnitude, rows, columns);
  if (status == 0) {
    const uint8_t exact[2] = {0, 0};
    // Normalising runs with two zero bytes pushed; a refused push gives FrameRefused.
    if (emu::EmuPush(exact, 2) == 0) return FrameRefused;
    status = RunEchelon(NormaliseRowsByLeadingEntry, rows, columns);
    uint8_t dropped[2];
    emu::EmuPop(dropped, 2);
  }
  if (status == 0) status = RunEchelon(EliminateBelowPivots, rows, columns);
  if (status == 0 && operation == Operation::Reduced)
    status = RunEchelon(EliminateAboveLeadingEntries, rows, columns);
  // A failing step returns before anything is copied back.
  if (status != 0) return status;
  if (slot == kSlotNine) {
    if (!laid_out) SpreadSlotNine(true);
  } else {
    Regs.SetER(0, block);
    Regs.R[2] = 1;
    TransferEchelonWork();
  }
  return 0;
}

void MatrixUnaryOperation(Operation operation) {
  const uint16_t value = Regs.ER(0);
  ReturnSlot link;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  Regs.SetER(14, Regs.SP);
  FrameCells frame(FrameBytes(operation));
  uint8_t status = FrameRefused;
  if (frame.Held()) {
    const auto op = static_cast<uint8_t>(operation);
    StoreGroup(static_cast<uint16_t>(Regs.ER(14) - 1), &op, 1);
    uint8_t lead = 0;
    LoadByte(value, lead);
    const SlotSize size = SizeOfReference(lead);
    if (lead >> 4 != MatrixRefKind || size.slot >= MatrixSlotCount) {
      status = kWrongKind;
    } else if (size.rows == 0 || size.columns == 0) {
      status = DimensionError;
    } else if (size.rows > kLargestSide || (operation != Operation::RowEchelon &&
                                            operation != Operation::Reduced && size.columns > kLargestSide)) {
      status = kWrongKind;
    } else {
      switch (operation) {
        case Operation::Transpose:
          Transpose(size.slot, MatrixBlockOf(size.slot), frame.At(0));
          status = 0;
          break;
        case Operation::Determinant:
        case Operation::Inverse:
          status = DeterminantOrInverse(operation, value, size.slot, frame.At(FrameBytes(operation)));
          break;
        default:
          status = EchelonForm(operation, size.slot);
          break;
      }
    }
  }
  if (status != 0) MarkError(value, status);
  Regs.SetER(0, value);
  AnswerByte(status);
}

}  // namespace

void MatTranspose() {
  MatrixUnaryOperation(Operation::Transpose);
}
void MatDeterminant() {
  MatrixUnaryOperation(Operation::Determinant);
}
void MatInverse() {
  MatrixUnaryOperation(Operation::Inverse);
}
void MatRowEchelon() {
  MatrixUnaryOperation(Operation::RowEchelon);
}
void MatReducedRowEchelon() {
  MatrixUnaryOperation(Operation::Reduced);
}

}  // namespace fw

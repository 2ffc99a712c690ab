/*
 * Carries out row-echelon reduction of matrices stored five numbers per row, using the exact BCD
 * entries at each step. Every public computing routine is a thin wrapper: AsEchelonRoutine reads
 * the matrix, the size and the pushed word from the registers and stack, saves XR4 and QR8, runs
 * one body and answers its status in R0. Bodies call one another only through Run and RunWithWord,
 * which set the registers and push the word as an outside caller would, so each nested routine
 * builds its own frame. EliminateBelowPivots drives forward elimination, and
 * EliminateAboveLeadingEntries clears above each leading 1.
 */
#include "firmware/eval/matrix/echelon.h"

#include <cstdint>

#include "firmware/eval/matrix/matrix_frame.h"
#include "firmware/eval/operand_compare.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
// The CompareOperandCopies result that SortBody treats as p below q, which triggers a swap.
constexpr uint8_t kLess = 0x02;
// In tolerant mode an entry whose absolute value has an exponent at or below this counts as zero:
// an exponent of -12 is negligible, one of -10 is not.
constexpr int16_t kNegligibleExponent = -11;
// SwapEchelonRows takes its one-number scratch at ER14 minus this. OrderBody's frame is exactly
// this size with ER14 at its top, so there the scratch is the frame's first byte.
constexpr unsigned kSwapScratchBelow = 18;
// Layout of EliminateBelowPivots' frame: product at offset 0, the new-row buffer one number in,
// and the working copy at offset 578 - 284 = 294.
constexpr unsigned kBelowPivotsFrame = 578;
// Distance below EliminateBelowPivots' frame top at which its working copy starts; meaningful only
// while ER14 is that frame's top.
constexpr unsigned kWorkingCopyBelow = 284;

// Row-major with a fixed stride of five numbers per row, whatever the matrix's column count. For
// example row 2, column 3 lies 13 numbers past the matrix start.
uint16_t EchelonElementAddress(uint16_t matrix, unsigned row, unsigned column) {
  return static_cast<uint16_t>(matrix + BcdBytes * (EchelonColumns * row + column));
}

uint16_t Row(uint16_t matrix, unsigned row) {
  return EchelonElementAddress(matrix, row, 0);
}

// Copies the whole EchelonBytes area, not just rows x columns.
void CopyEchelonMatrix(uint16_t to, uint16_t from) {
  CopyBytesAt(to, from, EchelonBytes);
}

void CopyEchelonRow(uint16_t to, uint16_t from) {
  CopyBytesAt(to, from, EchelonRowBytes);
}

// BcdCopy takes its destination in ER0 and its source in ER2, so both registers are overwritten.
void CopyNumber(uint16_t to, uint16_t from) {
  Regs.SetER(0, to);
  Regs.SetER(2, from);
  BcdCopy();
}

// The prologue of the computing routines: XR4 and QR8 pushed, the matrix and its size
// taken from ER0 and ER2 (kept in ER8), and the word the caller pushed read from above.
struct EchelonCall {
  uint16_t matrix;
  uint8_t rows;
  uint8_t columns;
  // Read before the prologue pushes anything, so it is the word at the caller's SP. Routines that
  // take no word ignore whatever lies there.
  uint16_t word;
};

// The byte at SP is taken as the low byte.
uint16_t PushedWord() {
  uint8_t bytes[2] = {};
  LoadGroup(Regs.SP, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

template <typename Body>
void AsEchelonRoutine(Body body) {
  // Captured before ReturnSlot and the saved registers move SP, so PushedWord still sees the
  // caller's word.
  const EchelonCall call{Regs.ER(0), Regs.R[2], Regs.R[3], PushedWord()};
  ReturnSlot frame;
  SavedRegisters qr8(8, 8);
  SavedRegisters xr4(4, 4);
  // Rows go into the low byte and columns into the high byte.
  Regs.SetER(8, static_cast<uint16_t>(call.rows | call.columns << 8));
  const uint8_t status = body(call);
  AnswerByte(status);
}

// Calls a routine of this file as its callers do: ER0, ER2 set, the word (if any) pushed
// before and popped after.
uint8_t Run(void (*routine)(), uint16_t matrix, uint8_t rows, uint8_t columns) {
  Regs.SetER(0, matrix);
  Regs.R[2] = rows;
  Regs.R[3] = columns;
  routine();
  return Regs.R[0];
}

uint8_t RunWithWord(void (*routine)(), uint16_t matrix, uint8_t rows, uint8_t columns, uint16_t word) {
  uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  // If the word cannot be pushed, the routine is not run and FrameRefused is returned.
  if (emu::EmuPush(bytes, 2) == 0) return FrameRefused;
  const uint8_t status = Run(routine, matrix, rows, columns);
  // PSW is taken after the routine and put back after the pop, so the caller sees the routine's
  // flags rather than those the pop leaves.
  const uint8_t answer_flags = Regs.PSW;
  emu::EmuPop(bytes, 2);
  Regs.PSW = answer_flags;
  return status;
}

// Exact zero is negligible in both modes. In tolerant mode the absolute value is copied to a frame
// number and its exponent compared with kNegligibleExponent. When the frame cannot be held, the
// entry counts as not negligible.
bool IsNegligibleEntry(uint16_t matrix, unsigned row, unsigned column, bool tolerant) {
  const uint16_t element = EchelonElementAddress(matrix, row, column);
  if (IsExactZero(element)) return true;
  if (!tolerant) return false;
  FrameCells magnitude(BcdBytes);
  if (!magnitude.Held()) return false;
  CopyNumber(magnitude.At(0), element);
  On(BcdAbs, magnitude.At(0));
  On(BcdExponentOf, magnitude.At(0));
  return static_cast<int16_t>(Regs.ER(0)) <= kNegligibleExponent;
}

// The scratch SwapEchelonRows uses comes from ER14, so each caller sets ER14 to its frame's top
// before swapping.
void SwapRows(uint16_t matrix, uint8_t first, uint8_t second, uint8_t columns) {
  Regs.SetER(4, matrix);
  Regs.R[0] = first;
  Regs.R[1] = second;
  Regs.R[9] = columns;
  SwapEchelonRows();
}

uint8_t OrderBody(const EchelonCall& call) {
  FrameCells frame(kSwapScratchBelow);
  if (!frame.Held()) return FrameRefused;
  // ER14 at the frame top puts SwapEchelonRows' scratch at this frame's start.
  Regs.SetER(14, frame.At(kSwapScratchBelow));
  // For each target row s, finds the leftmost column holding a nonzero in rows s onward and brings
  // the first such row up to s. A row that is all zero is never chosen, so it ends up last. The
  // last row needs no step.
  for (unsigned s = 0; s + 1 < call.rows; ++s) {
    bool placed = false;
    for (unsigned c = 0; c < call.columns && !placed; ++c) {
      for (unsigned r = s; r < call.rows && !placed; ++r) {
        if (BreakPressed()) return BreakError;
        // Only exact zeros are passed over; no tolerance applies here.
        if (IsExactZero(EchelonElementAddress(call.matrix, r, c))) continue;
        if (r != s) SwapRows(call.matrix, static_cast<uint8_t>(r), static_cast<uint8_t>(s), call.columns);
        placed = true;
      }
    }
  }
  return 0;
}

uint8_t SortBody(const EchelonCall& call) {
  FrameCells frame(2 * BcdBytes);
  if (!frame.Held()) return FrameRefused;
  Regs.SetER(14, frame.At(2 * BcdBytes));
  const uint16_t p = frame.At(0);
  const uint16_t q = frame.At(BcdBytes);
  // c is the first column where row 0 is nonzero. If row 0 is all zero, nothing is sorted.
  unsigned c = 0;
  while (c < call.columns && IsExactZero(EchelonElementAddress(call.matrix, 0, c))) ++c;
  if (c == call.columns) return 0;
  // Selection by magnitude down column c. p holds |a[k][c]|, and any later row with a strictly
  // larger magnitude is swapped in, after which the scan restarts below k. For example magnitudes
  // 2, 5, 3 become 5, 3, 2 after one swap at k = 0 and one at k = 1.
  for (unsigned k = 0; k + 1 < call.rows; ++k) {
    CopyNumber(p, EchelonElementAddress(call.matrix, k, c));
    On(BcdAbs, p);
    for (unsigned i = k + 1; i < call.rows; ++i) {
      if (BreakPressed()) return BreakError;
      // The first exact zero in column c ends the whole sort and rows below it are never examined,
      // so the sort relies on such rows already lying last, as OrderRowsByLeadingColumn leaves
      // them.
      if (IsExactZero(EchelonElementAddress(call.matrix, i, c))) return 0;
      CopyNumber(q, EchelonElementAddress(call.matrix, i, c));
      On(BcdAbs, q);
      if (On(CompareOperandCopies, p, q) == kLess) {
        // The exchange runs through the frame's top, where q lies: p is taken again from the row.
        SwapRows(call.matrix, static_cast<uint8_t>(k), static_cast<uint8_t>(i), call.columns);
        CopyNumber(p, EchelonElementAddress(call.matrix, k, c));
        On(BcdAbs, p);
        i = k;  // scan again from k + 1 with the new pivot
      }
    }
  }
  return 0;
}

uint8_t NormaliseBody(const EchelonCall& call) {
  FrameCells frame(BcdBytes);
  if (!frame.Held()) return FrameRefused;
  const uint16_t lead = frame.At(0);
  const bool tolerant = (call.word & 0xFF) != 0;
  // Per row, entries are scanned left to right and each negligible one is set to exact zero. The
  // first other entry is saved in lead and replaced by 1, every later entry of the row is divided
  // by lead, and the row is done. For example (0, 2, 4, 6, 8) becomes (0, 1, 2, 3, 4); an
  // all-negligible row becomes all zero.
  for (unsigned i = 0; i < call.rows; ++i) {
    for (unsigned j = 0; j < call.columns; ++j) {
      if (BreakPressed()) return BreakError;
      if (IsNegligibleEntry(call.matrix, i, j, tolerant)) {
        ZeroNumberAt(EchelonElementAddress(call.matrix, i, j));
        continue;
      }
      // lead must be copied before OneNumberAt overwrites the element, or every later entry would
      // be divided by 1.
      CopyNumber(lead, EchelonElementAddress(call.matrix, i, j));
      OneNumberAt(EchelonElementAddress(call.matrix, i, j));
      for (unsigned l = j + 1; l < call.columns; ++l) {
        if (BreakPressed()) return BreakError;
        const uint8_t status = On(BcdExactDivCheck, EchelonElementAddress(call.matrix, i, l), lead);
        // A failing division ends the routine with that entry's status, leaving the row partly
        // divided.
        if (status != 0) return status;
      }
      break;
    }
  }
  return 0;
}

// Runs when a[k][k] is exactly zero for k > 0. The block from (k, k) is moved to the top left,
// passed to EliminateAfterZeroColumns and shifted k columns right, which also zeroes its first k
// columns. Its rows 1 to n - 1 then replace working rows k + 1 onward, working row k and those
// above keep this step's copy, and the result becomes the matrix. EliminateBelowPivots takes no
// further step after this returns.
uint8_t ZeroPivotCase(const EchelonCall& call, uint16_t working, unsigned k) {
  const auto n = static_cast<uint8_t>(call.rows - k);
  const auto m = static_cast<uint8_t>(call.columns - k);
  if (const uint8_t s = RunWithWord(ExtractTrailingSubmatrix, call.matrix, call.rows, call.columns,
                                    static_cast<uint16_t>(k));
      s != 0)
    return s;
  if (const uint8_t s = Run(EliminateAfterZeroColumns, call.matrix, n, m); s != 0) return s;
  if (const uint8_t s = RunWithWord(ShiftColumnsRight, call.matrix, n, m, static_cast<uint16_t>(k)); s != 0)
    return s;
  for (unsigned i = 1; i < n; ++i) {
    if (BreakPressed()) return BreakError;
    CopyEchelonRow(Row(working, k + i), Row(call.matrix, i));
  }
  CopyEchelonMatrix(call.matrix, working);
  return 0;
}

uint8_t BelowPivotsBody(const EchelonCall& call) {
  const uint16_t a = call.matrix;
  const uint8_t n = call.rows;
  const uint8_t m = call.columns;
  // A single column becomes 1 over zeros when its top is nonzero; with a zero top it becomes all
  // zeros.
  if (m == 1) {
    if (!IsExactZero(a)) OneNumberAt(a);
    for (unsigned i = 1; i < n; ++i) {
      if (BreakPressed()) return BreakError;
      ZeroNumberAt(EchelonElementAddress(a, i, 0));
    }
    return 0;
  }
  // A zero top-left entry is handed whole to EliminateAfterZeroColumns before any frame is taken.
  if (IsExactZero(a)) return Run(EliminateAfterZeroColumns, a, n, m);
  FrameCells frame(kBelowPivotsFrame);
  if (!frame.Held()) return FrameRefused;
  // ER14 at the frame top lets EliminationCopyAddress place the working copy relative to it.
  Regs.SetER(14, frame.At(kBelowPivotsFrame));
  Regs.SetER(0, Regs.ER(14));
  EliminationCopyAddress();
  const uint16_t working = Regs.ER(0);
  const uint16_t fresh = frame.At(BcdBytes);
  const uint16_t product = frame.At(0);
  // Step k clears column k below row k. The loop ends once no row lies below k or k passes the
  // last column.
  for (unsigned k = 0;; ++k) {
    if (BreakPressed()) return BreakError;
    if (k + 1 >= n || k >= m) return 0;
    // Working starts as this step's matrix, so rows 0 to k carry through unchanged.
    CopyEchelonMatrix(working, a);
    if (k > 0 && IsExactZero(EchelonElementAddress(a, k, k))) return ZeroPivotCase(call, working, k);
    for (unsigned i = k + 1; i < n; ++i) {
      ClearBytesAt(fresh, EchelonBytes);
      // Fraction-free update for j > k: new a[i][j] = a[k][k] a[i][j] - a[k][j] a[i][k], with
      // columns up to k left zero in fresh. For example pivot row (2, 1) and row (4, 3) give fresh
      // (0, 2), which normalisation turns into (0, 1).
      for (unsigned j = k + 1; j < m; ++j) {
        if (BreakPressed()) return BreakError;
        CopyNumber(EchelonElementAddress(fresh, 0, j), EchelonElementAddress(a, k, k));
        On(BcdMulExact, EchelonElementAddress(fresh, 0, j), EchelonElementAddress(a, i, j));
        CopyNumber(product, EchelonElementAddress(a, k, j));
        On(BcdMulExact, product, EchelonElementAddress(a, i, k));
        if (const uint8_t s = On(BcdSubExact, EchelonElementAddress(fresh, 0, j), product); s != 0) return s;
      }
      // The new row, treated as a one-row matrix, gets its leading entry made 1 in tolerant mode
      // (word 1), so tiny leftovers of the subtraction become zero.
      if (const uint8_t s = RunWithWord(NormaliseRowsByLeadingEntry, fresh, 1, m, 1); s != 0) return s;
      // Rows collect in the working copy, which is reordered and then copied over the matrix as a
      // whole.
      CopyEchelonRow(Row(working, i), fresh);
    }
    // Reordering runs only when at least two rows remain below row k, so that row k + 1 becomes
    // one with the smallest leading column.
    if (k + 2 < n) {
      if (const uint8_t s = Run(OrderRowsByLeadingColumn, working, n, m); s != 0) return s;
    }
    CopyEchelonMatrix(a, working);
  }
}

uint8_t AfterZeroColumnsBody(const EchelonCall& call) {
  const uint8_t m = call.columns;
  if (m == 1) return 0;
  // c is row 0's first nonzero column from 1 on, stopping at the last column even if that is zero.
  // The matrix is shifted c columns left, reduced on its rest = m - c columns and shifted back,
  // which leaves zeros in columns 0 to c - 1. For example m = 5 with row 0 = (0, 0, 3, ...) gives
  // c = 2 and a 3-column reduction.
  unsigned c = 1;
  while (c < m - 1u && IsExactZero(EchelonElementAddress(call.matrix, 0, c))) ++c;
  const auto rest = static_cast<uint8_t>(m - c);
  if (const uint8_t s = RunWithWord(ShiftColumnsLeft, call.matrix, call.rows, m, static_cast<uint16_t>(c));
      s != 0)
    return s;
  if (const uint8_t s = Run(EliminateBelowPivots, call.matrix, call.rows, rest); s != 0) return s;
  return RunWithWord(ShiftColumnsRight, call.matrix, call.rows, rest, static_cast<uint16_t>(c));
}

uint8_t ShiftLeftBody(const EchelonCall& call) {
  const unsigned c = call.word;
  for (unsigned r = 0; r < call.rows; ++r) {
    // Ascending j reads each source j + c before any write reaches it. Columns from columns - c on
    // keep their old values.
    for (unsigned j = 0; j + c < call.columns; ++j) {
      if (BreakPressed()) return BreakError;
      CopyNumber(EchelonElementAddress(call.matrix, r, j), EchelonElementAddress(call.matrix, r, j + c));
    }
  }
  return 0;
}

uint8_t ShiftRightBody(const EchelonCall& call) {
  const unsigned c = call.word;
  for (unsigned r = 0; r < call.rows; ++r) {
    // Descending j writes column j + c only after that element has been read as a source, so
    // nothing is overwritten early.
    for (unsigned j = call.columns; j-- > 0;) {
      if (BreakPressed()) return BreakError;
      CopyNumber(EchelonElementAddress(call.matrix, r, j + c), EchelonElementAddress(call.matrix, r, j));
    }
    // Clears the first c numbers of the row, since the moved values now start at column c.
    ClearBytesAt(Row(call.matrix, r), BcdBytes * c);
  }
  return 0;
}

uint8_t ExtractBody(const EchelonCall& call) {
  const unsigned k = call.word;
  // A source (i + k, j + k) never precedes its destination, so ascending in-place copying reads
  // each one before it is overwritten. Rows and columns from size - k on keep their old values.
  for (unsigned i = 0; i + k < call.rows; ++i) {
    if (BreakPressed()) return BreakError;
    for (unsigned j = 0; j + k < call.columns; ++j)
      CopyNumber(EchelonElementAddress(call.matrix, i, j), EchelonElementAddress(call.matrix, i + k, j + k));
  }
  return 0;
}

uint8_t AboveBody(const EchelonCall& call) {
  FrameCells frame(BcdBytes);
  if (!frame.Held()) return FrameRefused;
  const uint16_t product = frame.At(0);
  const uint16_t a = call.matrix;
  // For each row i from 1, c is its leading column, searched from column i onward as echelon form
  // allows; a row with no nonzero entry is skipped.
  for (unsigned i = 1; i < call.rows; ++i) {
    unsigned c = i;
    while (c < call.columns && IsExactZero(EchelonElementAddress(a, i, c))) ++c;
    if (c >= call.columns) continue;
    // Each row r above with a nonzero in column c loses a[r][c] times row i from column c + 1 on,
    // and then a[r][c] is set to exact zero; this relies on row i's leading entry already being 1.
    // For example row r = (1, 3, 5) and row i = (0, 1, 2) with c = 1 give (1, 0, -1).
    for (unsigned r = 0; r < i; ++r) {
      if (IsExactZero(EchelonElementAddress(a, r, c))) continue;
      for (unsigned j = c + 1; j < call.columns; ++j) {
        if (BreakPressed()) return BreakError;
        CopyNumber(product, EchelonElementAddress(a, r, c));
        On(BcdMulExact, product, EchelonElementAddress(a, i, j));
        if (const uint8_t s = On(BcdSubExact, EchelonElementAddress(a, r, j), product); s != 0) return s;
      }
      // Zeroing comes after the inner loop because every product there reads a[r][c].
      ZeroNumberAt(EchelonElementAddress(a, r, c));
    }
  }
  return 0;
}

}  // namespace

void TransferEchelonWork() {
  const uint16_t slot = Regs.ER(0);
  if (slot == EchelonWork) return;
  const bool back = Regs.R[2] != 0;
  // Slot rows hold four numbers back to back while work rows are five numbers apart, so each of
  // the four rows is copied on its own. Column 4 of EchelonWork is never touched.
  constexpr unsigned kSlotRowBytes = 4 * BcdBytes;
  for (unsigned r = 0; r < 4; ++r) {
    const auto slot_row = static_cast<uint16_t>(slot + kSlotRowBytes * r);
    const uint16_t work_row = Row(EchelonWork, r);
    if (back)
      CopyBytesAt(slot_row, work_row, kSlotRowBytes);
    else
      CopyBytesAt(work_row, slot_row, kSlotRowBytes);
  }
}

void OrderRowsByLeadingColumn() {
  AsEchelonRoutine(OrderBody);
}
void SortRowsByPivotMagnitude() {
  AsEchelonRoutine(SortBody);
}
void NormaliseRowsByLeadingEntry() {
  AsEchelonRoutine(NormaliseBody);
}
void EliminateBelowPivots() {
  AsEchelonRoutine(BelowPivotsBody);
}
void EliminateAfterZeroColumns() {
  AsEchelonRoutine(AfterZeroColumnsBody);
}
void ShiftColumnsLeft() {
  AsEchelonRoutine(ShiftLeftBody);
}
void ShiftColumnsRight() {
  AsEchelonRoutine(ShiftRightBody);
}
void ExtractTrailingSubmatrix() {
  AsEchelonRoutine(ExtractBody);
}
void EliminateAboveLeadingEntries() {
  AsEchelonRoutine(AboveBody);
}

void SwapEchelonRows() {
  // The inputs are read before ReturnSlot and SavedRegisters run.
  const uint8_t first_row = Regs.R[0];
  const uint8_t second_row = Regs.R[1];
  const uint8_t columns = Regs.R[9];
  ReturnSlot frame;
  SavedRegisters kept(0, 4);
  // The scratch address depends only on the caller's ER14 and lies 18 bytes below it.
  const uint16_t scratch = static_cast<uint16_t>(Regs.ER(14) - kSwapScratchBelow);
  const uint16_t matrix = Regs.ER(4);
  // Capped at five columns, the row stride.
  for (unsigned c = 0; c < columns && c < EchelonColumns; ++c) {
    const uint16_t first = EchelonElementAddress(matrix, first_row, c);
    const uint16_t second = EchelonElementAddress(matrix, second_row, c);
    CopyNumber(scratch, first);
    CopyNumber(first, second);
    CopyNumber(second, scratch);
    // ER6 and ER12 end up holding the last pair of element addresses exchanged.
    Regs.SetER(6, first);
    Regs.SetER(12, second);
  }
}

// Gives the working copy's address only when ER0 is EliminateBelowPivots' frame top: 578 - 284
// puts it at offset 294 of that frame.
void EliminationCopyAddress() {
  Regs.SetER(0, static_cast<uint16_t>(Regs.ER(0) - kWorkingCopyBelow));
}

}  // namespace fw

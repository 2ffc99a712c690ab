/*
 * Inverts, solves with and takes determinants of square BCD matrices up to 4 x 4 by Crout
 * decomposition with partial pivoting, working in 4 x 4 row-major areas. Decompose picks the pivot
 * for column 0, then CroutDecompose builds in place the lower factor with its diagonal and the
 * upper factor with a unit diagonal. Row swaps are mirrored into column 0 of a companion area.
 * LuSolveColumn solves one column by forward and back substitution. MatrixCommandA inverts a slot,
 * MatrixCommandB solves a system, and DeterminantByElimination, also reached through
 * SvcMatrixDeterminant, multiplies the diagonal; failures return a status that SetErrorValue
 * writes into a number the caller reads.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/register_file.h"

namespace fw {

namespace {
// 3 is the singular status the drivers report. 11 is what the decomposition writes and returns;
// Decompose maps it to 3, and the determinant turns it into a zero result.
constexpr uint8_t kSingular = 3;
constexpr uint8_t kSingularInKernel = 11;
constexpr uint8_t kLess = 0x02;
constexpr unsigned kSide = 4;
constexpr unsigned kAreaBytes = kSide * kSide * BcdBytes;

// A 224-byte matrix area in host memory (a record in RAM or a local copy).
class Area {
 public:
  explicit Area(uint8_t* bytes) : bytes_(bytes) {}
  uint8_t* At(unsigned row, unsigned column) const { return bytes_ + BcdBytes * (kSide * row + column); }
  uint8_t* Bytes() const { return bytes_; }

 private:
  uint8_t* bytes_;
};

using LocalArea = std::array<uint8_t, kAreaBytes>;

// Codes up to 14 go in the low nibble of 0xF0, larger ones as 0xFF followed by the code: 3 gives
// first byte 0xF3, and 20 gives 0xFF then 20. The code is returned so callers can pass it on.
uint8_t SetErrorValue(uint8_t* number, uint8_t code) {
  BcdNumber value{};
  if (code <= 14) {
    value[0] = static_cast<uint8_t>(0xF0 | code);
  } else {
    value[0] = 0xFF;
    value[1] = code;
  }
  std::memcpy(number, value.data(), BcdBytes);
  return code;
}

void SwapNumbers(uint8_t* a, uint8_t* b) {
  BcdNumber held{};
  emu::CallBcdCopy(held.data(), a);
  emu::CallBcdCopy(a, b);
  emu::CallBcdCopy(b, held.data());
}

uint8_t SubtractProduct(uint8_t* target, const uint8_t* x, const uint8_t* y) {
  BcdNumber product{};
  emu::CallBcdCopy(product.data(), x);
  emu::CallBcdMulExact(product.data(), y);
  return emu::CallBcdSubExact(target, product.data());
}

BcdNumber Magnitude(const uint8_t* number) {
  BcdNumber m{};
  emu::CallBcdCopy(m.data(), number);
  emu::CallBcdAbs(m.data());
  return m;
}

// Among rows d to n - 1, the row with the largest magnitude in column d wins, and ties keep the
// earlier row. Below 1 x 10^-99 the matrix counts as singular. A swap exchanges n cells of `a` but
// only column 0 of `b`, and increments `counter`, whose parity sets the determinant's sign.
uint8_t FindPivotRow(unsigned n, Area a, Area b, unsigned d, uint8_t& counter) {
  BcdNumber threshold{};
  threshold[0] = 0x01;
  threshold[12] = 0x01;  // 1 x 10^-99: the exponent word holds -99 + 100
  BcdNumber best_magnitude = Magnitude(a.At(d, d));
  unsigned best = d;
  for (unsigned i = d + 1; i < n; ++i) {
    const BcdNumber x = Magnitude(a.At(i, d));
    if (emu::CallCompareOperandCopies(best_magnitude.data(), x.data()) & kLess) {
      best_magnitude = x;
      best = i;
    }
  }
  if (emu::CallCompareOperandCopies(best_magnitude.data(), threshold.data()) & kLess)
    return SetErrorValue(a.At(0, 0), kSingularInKernel);
  if (best != d) {
    ++counter;
    for (unsigned c = 0; c < n; ++c) SwapNumbers(a.At(d, c), a.At(best, c));
    SwapNumbers(b.At(d, 0), b.At(best, 0));
  }
  return 0;
}

// Row 0 of the upper factor is divided by a(0,0) first. For each middle column j, the lower column
// is updated from row j down and the pivot is chosen on those updated values. Row j of the upper
// factor is then formed and divided by a(j,j). The last diagonal cell gets only its subtraction.
uint8_t CroutDecompose(unsigned n, Area a, Area b, uint8_t& counter) {
  for (unsigned k = 1; k < n; ++k) {
    const uint8_t status = emu::CallBcdExactDivCheck(a.At(0, k), a.At(0, 0));
    if (status != 0) return SetErrorValue(a.At(0, 0), status);
  }
  for (unsigned j = 1; j + 1 < n; ++j) {
    for (unsigned i = j; i < n; ++i) {
      BcdNumber sum{};
      emu::CallBcdCopy(sum.data(), a.At(i, j));
      uint8_t status = 0;
      for (unsigned m = 0; m < j; ++m) status = SubtractProduct(sum.data(), a.At(i, m), a.At(m, j));
      if (status != 0) return SetErrorValue(a.At(0, 0), status);
      emu::CallBcdCopy(a.At(i, j), sum.data());
    }
    if (const uint8_t status = FindPivotRow(n, a, b, j, counter); status != 0)
      return SetErrorValue(a.At(0, 0), status);
    // The break key is checked once per middle column.
    if (emu::CheckBreakKey() != 0) return SetErrorValue(a.At(0, 0), BreakError);
    for (unsigned k = j + 1; k < n; ++k) {
      BcdNumber t{};
      emu::CallBcdCopy(t.data(), a.At(j, k));
      for (unsigned m = 0; m < j; ++m) SubtractProduct(t.data(), a.At(j, m), a.At(m, k));
      if (emu::CallBcdSignOf(a.At(j, j)) == 1) {
        t = BcdNumber{};
      } else if (const uint8_t status = emu::CallBcdExactDivCheck(t.data(), a.At(j, j)); status != 0) {
        return SetErrorValue(a.At(0, 0), status);
      }
      emu::CallBcdCopy(a.At(j, k), t.data());
    }
  }
  uint8_t* last = a.At(n - 1, n - 1);
  uint8_t status = 0;
  for (unsigned m = 0; m + 1 < n; ++m) status = SubtractProduct(last, a.At(n - 1, m), a.At(m, n - 1));
  if (status != 0) return SetErrorValue(a.At(0, 0), status);
  if (emu::CallBcdSignOf(last) == 1) return SetErrorValue(a.At(0, 0), kSingularInKernel);
  return 0;
}

// Forward substitution divides by the lower diagonal. Back substitution needs no division because
// the upper diagonal is 1; it writes x into b from the bottom up, so b(i, c) for i > w already
// holds x_i. Errors go into b(0, c).
uint8_t LuSolveColumn(unsigned n, Area a, Area b, unsigned c) {
  std::array<BcdNumber, kSide> y{};
  for (unsigned t = 0; t < n; ++t) {
    emu::CallBcdCopy(y[t].data(), b.At(t, c));
    for (unsigned m = 0; m < t; ++m) SubtractProduct(y[t].data(), a.At(t, m), y[m].data());
    const uint8_t status = emu::CallBcdExactDivCheck(y[t].data(), a.At(t, t));
    if (status != 0) return SetErrorValue(b.At(0, c), status);
  }
  for (unsigned w = n; w-- > 0;) {
    BcdNumber s = y[w];
    for (unsigned i = w + 1; i < n; ++i) SubtractProduct(s.data(), a.At(w, i), b.At(i, c));
    const uint8_t status = emu::CallBcdAdjustKeepFlag(s.data());
    if (status != 0) return SetErrorValue(b.At(0, c), status);
    emu::CallBcdCopy(b.At(w, c), s.data());
  }
  return 0;
}

// All 16 cells, not only the n x n block, go through both conversions.
void PrepareCells(Area area) {
  for (unsigned i = 0; i < kSide * kSide; ++i) {
    uint8_t* cell = area.Bytes() + BcdBytes * i;
    emu::CallBcdDropFlag(cell);
    emu::CallBcdToFraction(cell);
  }
}

// Pivot search and decomposition of `a` with its companion `b`; the status as the drivers
// report it (a singular matrix as 3).
uint8_t Decompose(unsigned n, Area a, Area b, uint8_t& counter) {
  uint8_t status = FindPivotRow(n, a, b, 0, counter);
  // The break key is checked between the first pivot search and the decomposition.
  if (status == 0 && emu::CheckBreakKey() != 0) status = BreakError;
  if (status == 0) status = CroutDecompose(n, a, b, counter);
  return status == kSingularInKernel ? kSingular : status;
}

bool UsableOrder(uint8_t n) {
  return n >= 1 && n <= kSide;
}

}  // namespace

// The low nibble of the reference names the slot, and `command` is the order. The slot is read
// into local copies, so it changes only at the end.
uint8_t MatrixCommandA(std::span<uint8_t> matrix, uint8_t command) {
  if (matrix.size() < BcdBytes) return kSingular;
  uint8_t* reference = matrix.data();
  const uint8_t slot = reference[0] & 0x0F;
  if (!UsableOrder(command) || slot >= MatrixSlotCount) return SetErrorValue(reference, kSingular);
  uint8_t* block = &emu::EmuRam[MatrixBlockOf(slot) - emu::RamStart];
  const unsigned n = command;
  LocalArea working{};
  LocalArea rows{};
  std::memcpy(working.data(), block, kAreaBytes);
  Area w(working.data());
  Area p(rows.data());
  // Column 0 of p holds the row numbers 0 to n - 1, and the pivot swaps move them along, so
  // afterwards order[k] is the original row now at position k.
  for (unsigned i = 0; i < n; ++i) emu::CallBcdFromByte(static_cast<uint8_t>(i), p.At(i, 0));
  uint8_t counter = 0;
  if (const uint8_t status = Decompose(n, w, p, counter); status != 0)
    return SetErrorValue(reference, status);
  std::array<uint8_t, kSide> order{};
  for (unsigned i = 0; i < n; ++i) order[i] = emu::CallBcdToByte(p.At(i, 0));
  if (emu::CheckBreakKey() != 0) return SetErrorValue(reference, BreakError);
  // Solved into a local area and copied over the slot only when every column succeeds: a
  // failing column leaves the slot as it was and the status in the reference.
  LocalArea inverse{};
  std::memcpy(inverse.data(), block, kAreaBytes);
  Area s(inverse.data());
  // Column h of the inverse solves LU x = P e_h, with cell k set to 1 where order[k] = h. For n =
  // 2 with the rows swapped, order = {1, 0}, so column 0 starts as (0, 1) and column 1 as (1, 0).
  // Cells outside the n x n block keep the slot's values.
  for (unsigned h = 0; h < n; ++h) {
    for (unsigned k = 0; k < n; ++k) {
      if (order[k] == h)
        emu::CallBcdSetSmallInt(1, s.At(k, h));
      else
        std::memset(s.At(k, h), 0, BcdBytes);
    }
    if (const uint8_t status = LuSolveColumn(n, w, s, h); status != 0)
      return SetErrorValue(reference, status);
  }
  std::memcpy(block, inverse.data(), kAreaBytes);
  return 0;
}

// The right-hand side is column 0 of `second`, and the pivot swaps reorder it too. The solution
// then replaces `first` by a move of the whole area, and each cell is adjusted.
uint8_t MatrixCommandB(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument) {
  if (first.size() < kAreaBytes || second.size() < kAreaBytes) return kSingular;
  Area a(first.data());
  Area b(second.data());
  if (!UsableOrder(argument)) return SetErrorValue(b.At(0, 0), kSingular);
  const unsigned n = argument;
  PrepareCells(a);
  PrepareCells(b);
  uint8_t counter = 0;
  if (const uint8_t status = Decompose(n, a, b, counter); status != 0)
    return SetErrorValue(b.At(0, 0), status);
  if (emu::CheckBreakKey() != 0) return SetErrorValue(b.At(0, 0), BreakError);
  // LuSolveColumn has already written its error into b(0, 0).
  if (const uint8_t status = LuSolveColumn(n, a, b, 0); status != 0) return status;
  std::memmove(a.Bytes(), b.Bytes(), kAreaBytes);
  for (unsigned i = 0; i < kSide * kSide; ++i) {
    const uint8_t status = emu::CallBcdAdjustKeepFlag(a.Bytes() + BcdBytes * i);
    if (status != 0) return status;
  }
  return 0;
}

// `matrix` is decomposed in place; the zeroed local companion only takes the row swaps.
uint8_t DeterminantByElimination(std::span<uint8_t> result, std::span<uint8_t> matrix, uint8_t n) {
  if (result.size() < BcdBytes || matrix.size() < kAreaBytes) return kSingular;
  if (!UsableOrder(n)) return SetErrorValue(result.data(), kSingular);
  Area a(matrix.data());
  LocalArea companion{};
  Area z(companion.data());
  uint8_t counter = 0;
  uint8_t status = FindPivotRow(n, a, z, 0, counter);
  if (status == 0) status = CroutDecompose(n, a, z, counter);
  // A singular matrix is no error here: the result is 0 and the status is 0.
  if (status == kSingularInKernel) {
    std::memset(result.data(), 0, BcdBytes);
    return 0;
  }
  if (status != 0) return SetErrorValue(result.data(), status);
  if (emu::CheckBreakKey() != 0) return SetErrorValue(result.data(), BreakError);
  BcdNumber d{};
  emu::CallBcdSetSmallInt(1, d.data());
  // The product of the lower diagonal (the upper diagonal is 1) is negated after an odd number of
  // swaps: diagonal 2 and 3 after one swap gives -6.
  for (unsigned i = 0; i < n; ++i) emu::CallBcdMulExact(d.data(), a.At(i, i));
  if (counter % 2 != 0) emu::CallBcdNegate(d.data());
  std::memcpy(result.data(), d.data(), BcdBytes);
  // A first byte of 0xF0 or more is an error value in SetErrorValue's form; its code is returned,
  // taken from the second byte when the low nibble is 0xF.
  const uint8_t lead = d[0];
  if (lead < 0xF0) return 0;
  return (lead & 0x0F) == 0x0F ? d[1] : static_cast<uint8_t>(lead & 0x0F);
}

void SvcMatrixDeterminant() {
  // An address outside RAM gives an empty span, and a RAM address gives a span to the end of RAM,
  // so the size checks reject areas that run past it.
  auto writable = [](uint16_t address) -> std::span<uint8_t> {
    if (!emu::IsRamAddress(address)) return {};
    return std::span<uint8_t>(emu::EmuRam).subspan(address - emu::RamStart);
  };
  // The result address comes from ER0, the matrix address from ER2 and the order from the byte at
  // SP. The status goes back in R0, and is 3 when either address is outside RAM.
  const auto result = writable(emu::Regs.ER(0));
  const auto matrix = writable(emu::Regs.ER(2));
  uint8_t n = 0;
  if (emu::IsRamAddress(emu::Regs.SP)) n = emu::EmuRam[emu::Regs.SP - emu::RamStart];
  emu::Regs.R[0] = result.empty() || matrix.empty() ? kSingular : DeterminantByElimination(result, matrix, n);
}

}  // namespace fw

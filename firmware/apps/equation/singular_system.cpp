/*
 * Works out what a simultaneous system without a unique solution has instead.
 * ClassifySingularSystem copies each equation row of slot A into EchelonWork as a row of five
 * numbers, adding the constant from slot 1 when there are four unknowns, and sizes slot 9 as n x
 * (m + 1). It then runs the row-echelon reduction on slot 9 through the emulated registers.
 * Finally it reads the reduced rows from the bottom up, and the count of leading zero cells picks
 * no solution, infinitely many or not singular.
 */
#include "firmware/apps/equation/singular_system.h"

#include <cstring>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/eval/matrix/matrix_unary.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr uint8_t kCoefficientSlot = 5;
constexpr uint8_t kAugmentedSlot = 9;
constexpr uint8_t kMaxSide = 4;
constexpr unsigned kRowBytes = 5 * BcdBytes;  // slot 9 keeps rows of five numbers
constexpr unsigned kSlotRowBytes = 4 * BcdBytes;
constexpr uint8_t kReferenceMark = 0x60;

uint8_t* At(uint16_t address) {
  return emu::EmuHostAddress(address);
}

// Leading zero cells of row `row` among its first `cells`.
unsigned LeadingZeros(unsigned row, unsigned cells) {
  unsigned z = 0;
  while (z < cells && emu::CallBcdSignOf(At(static_cast<uint16_t>(EchelonWork + row * kRowBytes + z * BcdBytes))) ==
                          BcdSignZero)
    ++z;
  return z;
}

}  // namespace

SingularSystemAnswer ClassifySingularSystem() {
  const unsigned n = MatKanriAll[kCoefficientSlot].bGyou;
  const unsigned m = MatKanriAll[kCoefficientSlot].bRetu;
  // m + 1 cells must fit the five-number rows of EchelonWork.
  if (n < 1 || n > kMaxSide || m < 1 || m > kMaxSide) return {0, MathError};

  std::memset(At(EchelonWork), 0, EchelonWorkBytes);
  for (unsigned i = 0; i < n; ++i) {
    uint8_t* row = At(static_cast<uint16_t>(EchelonWork + i * kRowBytes));
    std::memcpy(row, At(static_cast<uint16_t>(MatrixSlotA + i * kSlotRowBytes)), kSlotRowBytes);
    if (n >= 4) std::memcpy(row + kSlotRowBytes, At(static_cast<uint16_t>(MatrixBlockOf(1) + i * BcdBytes)), BcdBytes);
  }
  MatKanriAll[kAugmentedSlot].bGyou = static_cast<uint8_t>(n);
  MatKanriAll[kAugmentedSlot].bRetu = static_cast<uint8_t>(m + 1);

  {
    // Registers are kept and restored around the reduction. The reduced reference number comes
    // back through the stack, and a non-zero kind in it (such as a break) becomes the failure.
    const emu::RegisterFile kept = emu::Regs;
    BcdNumber reference{static_cast<uint8_t>(kReferenceMark | kAugmentedSlot)};
    const unsigned pushed = emu::EmuPassBuffer(0, reference.data(), BcdBytes);
    emu::Regs.R[6] = MODE_Main;
    MatReducedRowEchelon();
    if (pushed != 0) emu::EmuPop(reference.data(), BcdBytes);
    emu::Regs = kept;
    if (const uint8_t kind = emu::CallBcdKind(reference.data()); kind != 0) return {0, kind};
  }

  const unsigned cells = m + 1;
  // Example for n = 2: a bottom row 0 0 5 has z = 2 = n, so no solution. A bottom row 0 1 4 has z
  // = 1 = n - 1, so not singular. An all-zero bottom row (z = 3) sends the scan up; a row 1 2 3
  // above it gives z = 0, so infinitely many.
  for (unsigned row = n; row-- > 0;) {
    const unsigned z = LeadingZeros(row, cells);
    if (z == n) return {SystemNoSolution, 0};
    if (z < n) {
      if (row == n - 1 && z == n - 1) return {SystemNotSingular, 0};
      return {SystemInfinitelyMany, 0};
    }
  }
  return {SystemInfinitelyMany, 0};
}

}  // namespace fw

// A linear system solved as Rref( reduces its augmented matrix, for converted code that
// lays the system out in rows of five numbers.
#include <cstdint>
#include <span>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/eval/matrix/echelon.h"
#include "firmware/number/bcd_number.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

constexpr uint8_t kSingular = 3;
constexpr uint8_t kDefaultOrder = 3;
constexpr uint8_t kLargestOrder = 4;
constexpr uint8_t kExactZero = 1;  // BcdSignOf's answer for zero

// Runs one echelon routine on the system at `matrix` (an emulated address), the mode word
// pushed for the one that takes it.
uint8_t Step(void (*routine)(), uint16_t matrix, uint8_t rows, uint8_t columns, bool with_word) {
  uint8_t word[2] = {0, 0};
  if (with_word && emu::EmuPush(word, 2) == 0) return kSingular;
  emu::Regs.SetER(0, matrix);
  emu::Regs.R[2] = rows;
  emu::Regs.R[3] = columns;
  routine();
  const uint8_t status = emu::Regs.R[0];
  if (with_word) emu::EmuPop(word, 2);
  return status;
}

uint8_t Reduce(uint16_t matrix, uint8_t n) {
  const auto columns = static_cast<uint8_t>(n + 1);
  uint8_t status = Step(OrderRowsByLeadingColumn, matrix, n, columns, false);
  if (status == 0) status = Step(SortRowsByPivotMagnitude, matrix, n, columns, false);
  if (status == 0) status = Step(NormaliseRowsByLeadingEntry, matrix, n, columns, true);
  if (status == 0) status = Step(EliminateBelowPivots, matrix, n, columns, false);
  if (status == 0) status = Step(EliminateAboveLeadingEntries, matrix, n, columns, false);
  return status;
}

}  // namespace

uint8_t SolveLinearSystem(std::span<uint8_t> first, std::span<uint8_t> second, uint8_t argument) {
  const uint8_t n = argument >= 1 && argument <= kLargestOrder ? argument : kDefaultOrder;
  if (first.size() < EchelonRowBytes * n || second.size() < BcdBytes * n) return kSingular;
  const uint16_t matrix = emu::EmuAddressOf(first.data());
  if (matrix == 0 || !emu::IsRamAddress(matrix + EchelonRowBytes * n - 1u)) return kSingular;
  // A native caller's registers: the routines keep R4-R15 and SP themselves.
  const emu::RegisterFile kept = emu::Regs;
  const uint8_t status = Reduce(matrix, n);
  emu::Regs = kept;
  if (status != 0) return status;
  auto element = [&](unsigned row, unsigned column) {
    return first.data() + EchelonRowBytes * row + BcdBytes * column;
  };
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < i; ++j)
      if (emu::CallBcdSignOf(element(i, j)) != kExactZero) return kSingular;
    if (emu::CallBcdSignOf(element(i, i)) == kExactZero) return kSingular;
  }
  for (unsigned i = 0; i < n; ++i) emu::CallBcdCopy(second.data() + BcdBytes * i, element(i, n));
  return 0;
}

}  // namespace fw

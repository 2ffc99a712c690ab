#include "firmware/eval/matrix_op_table.h"

#include "firmware/eval/matrix/matrix_routing.h"
#include "firmware/eval/matrix/matrix_sums.h"
#include "firmware/not_yet_built.h"

namespace fw {

namespace {

constexpr std::array<emu::Routine, 21> BuildTable() {
  std::array<emu::Routine, 21> table = EverySlot<21>(MatrixOpNotYetBuilt);
  table[5] = NegateMatrixOperand;
  table[7] = MatrixSquare;
  table[8] = MatrixCube;
  table[9] = BcdMatrixAdd;
  table[10] = BcdMatrixSubtract;
  return table;
}

}  // namespace

constinit const std::array<emu::Routine, 21> MatrixOpTable = BuildTable();

}  // namespace fw

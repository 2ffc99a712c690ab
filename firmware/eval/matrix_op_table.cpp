#include "firmware/eval/matrix_op_table.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, 21> MatrixOpTable = EverySlot<21>(MatrixOpNotYetBuilt);

}  // namespace fw

#include "firmware/eval/stat_variable_table.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, 33> StatVariableTable = EverySlot<33>(StatVariableNotYetBuilt);

}  // namespace fw

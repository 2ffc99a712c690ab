#include "firmware/eval/function_token_table.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, 171> FunctionTokenTable = EverySlot<171>(FunctionTokenNotYetBuilt);

}  // namespace fw

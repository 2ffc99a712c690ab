#include "firmware/statcalc/verify_relation_table.h"

#include "firmware/not_yet_built.h"

namespace fw {

constinit const std::array<emu::Routine, 6> VerifyRelationTable = EverySlot<6>(VerifyRelationNotYetBuilt);

}  // namespace fw

/*
 * Maps each relation index of the verify chain to its handler, in the index order that the chain's
 * direction check relies on.
 */
#include "firmware/statcalc/verify_relation_table.h"

#include "firmware/apps/verify/verify_relations.h"

namespace fw {

constinit const std::array<emu::Routine, 6> VerifyRelationTable = {
    RelationEqual, RelationLess, RelationGreater, RelationNotEqual, RelationLessEqual, RelationGreaterEqual,
};

}  // namespace fw

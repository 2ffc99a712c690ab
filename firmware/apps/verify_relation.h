// Verifying a relation in the equation application: what the calculation screen asks.
#pragma once

#include <cstdint>

namespace fw {

// A relation token of the verify feature (=, ≠, <, >, ≤, ≥).
bool HasRelationToken(uint16_t token);

}  // namespace fw

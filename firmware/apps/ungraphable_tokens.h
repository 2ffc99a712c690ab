// The test the graph makes on a definition before it plots it.
#pragma once

#include <cstdint>
#include <span>

namespace fw {

// Not 0 when the token string (up to its terminator) holds a token the graph refuses to
// plot.
uint8_t HasUngraphableToken(std::span<const uint8_t> definition);

}  // namespace fw

// SHA-1, for deriving the key of the user-memory file.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

std::array<uint8_t, 20> Sha1Digest(std::span<const uint8_t> bytes);

}  // namespace platform

// A read-only view of the decoded display: 64 rows with a stride of 256 bytes, one grey
// level 0-3 per pixel (the first 192 bytes of a row used), row 0 the status indicators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/machine_link.h"

// The buffer that MachineLink decodes the display planes into, under the host's names.
inline constexpr std::size_t kPixelBufferStride = emu::PixelStride;
inline constexpr std::size_t kPixelBufferSize = emu::PixelBufferSize;
inline constexpr std::size_t kPixelBufferRows = kPixelBufferSize / kPixelBufferStride;

using PixelBufferView = std::span<const std::uint8_t, kPixelBufferSize>;

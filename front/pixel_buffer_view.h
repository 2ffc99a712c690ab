// A read-only view of the decoded display: 64 rows with a stride of 256 bytes, one grey
// level 0-3 per pixel (the first 192 bytes of a row used), row 0 the status indicators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr std::size_t kPixelBufferRows = 64;
inline constexpr std::size_t kPixelBufferStride = 256;
inline constexpr std::size_t kPixelBufferSize = kPixelBufferRows * kPixelBufferStride;

using PixelBufferView = std::span<const std::uint8_t, kPixelBufferSize>;

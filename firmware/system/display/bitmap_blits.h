// Bitmaps drawn into the drawing page. A bitmap is stored row by row, (width + 7) / 8 bytes
// a row, leftmost pixel in the most significant bit; a two-plane bitmap keeps its planes in
// two arrays of that shape.
#pragma once

#include <cstdint>

namespace fw {

// Draws a two-plane bitmap with its top-left corner at (x, y) under bWriteType; an absent
// plane (nullptr) draws zeros. Nothing when height is 0 or y + height > 64; columns past
// the right edge of the page are cut off.
void BlitBitmapShifted(int x, int y, int width, int height, const uint8_t* plane1, const uint8_t* plane2);
// The same drawing under the name that the pictures drawn over other pictures use.
inline void BlitBitmapMasked(int x, int y, int width, int height, const uint8_t* plane1,
                             const uint8_t* plane2) {
  BlitBitmapShifted(x, y, width, height, plane1, plane2);
}

// Icon kinds: the one-plane bitmap goes into plane 1 (grey 1), plane 2 (grey 2) or both.
inline constexpr uint8_t IconLight = 1;
inline constexpr uint8_t IconDark = 2;
inline constexpr uint8_t IconBlack = 3;

// Draws a one-plane bitmap by kind; nothing for other kinds or when x + width > 192.
void DrawIconByKind(int x, int y, int width, int height, const uint8_t* bitmap, uint8_t kind);

}  // namespace fw

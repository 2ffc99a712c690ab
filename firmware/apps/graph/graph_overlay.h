// What trace, the free cursor and G-Solve draw over the plotted graph: the graph stays in
// the first page, each pass copies it into the second page and draws cursor and texts there.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"

namespace fw {

using CursorBitmap = std::array<uint16_t, 15>;
// The hollow cross, and the mask that clears its inside.
inline constexpr CursorBitmap CursorOutline{0x0000, 0x0000, 0x0000, 0x0380, 0x0280, 0x0280, 0x1EF0, 0x1010,
                                            0x1EF0, 0x0280, 0x0280, 0x0380, 0x0000, 0x0000, 0x0000};
inline constexpr CursorBitmap CursorMask{0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFEFE, 0xFEFE, 0xFEFE, 0xF01E,
                                         0xFEFE, 0xFEFE, 0xFEFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE};

// `which` of the coordinate and definition lines.
inline constexpr uint8_t OverlayF = 0;
inline constexpr uint8_t OverlayG = 1;
inline constexpr uint8_t OverlayBoth = 2;
inline constexpr uint8_t OverlayNone = 3;

// The coordinate texts hold at most 10 characters.
using ValueText = std::array<char, 24>;

// The second page cleared and the graph copied into it; drawing goes there.
void BeginOverlayPass();
// Clears the second page and draws into the first again.
void EndOverlay();

// Draws a 15 x 15 bitmap with its top-left corner at (x, y) under bWriteType, clipped.
void DrawGraphCursor(int x, int y, const CursorBitmap& bitmap);
// The cross centred on (column, row): outline OR'ed in, then the mask AND'ed.
void DrawCrossCursor(int column, int row);

// The normalised value in at most 10 characters, or "ERROR" when it is not a number.
ValueText FormatCoordinate(const BcdNumber& value);
void DrawCoordinates(const char* x_text, const char* y_text, uint8_t which);
void DrawDerivativeValue(const BcdNumber& x, const BcdNumber& y, uint8_t which);
void DrawFunctionDefinition(uint8_t which);
// A small-font text at (x, y + 1) over a cleared box at (x, y) 11 dots high, the box held
// inside the screen.
void DrawBoxedSmallText(int x, int y, std::span<const char> text);

}  // namespace fw

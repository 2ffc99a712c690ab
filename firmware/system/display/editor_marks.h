// The marks that frame the value editors: the separator between grid columns and the
// brace in front of a coefficient editor's rows.
#pragma once

#include <cstdint>

namespace fw {

// Separator flags: a 2 x 2 block beside the separator's ends.
inline constexpr uint8_t SeparatorTopRight = 0x80;
inline constexpr uint8_t SeparatorTopLeft = 0x20;
inline constexpr uint8_t SeparatorBottomRight = 0x40;
inline constexpr uint8_t SeparatorBottomLeft = 0x10;

// The 2-pixel-wide vertical separator of the value grids, from row 11 down to `bottom`,
// with the end blocks the flags ask for. Drawn in GradationType.
void DrawGridSeparator(int x, int bottom, uint8_t flags);

// The left brace of the coefficient editor from `top` to `bottom`, its point on `marked`
// at column x, its stem one column right and its ends curling to x + 3. Drawn in
// GradationType.
void DrawEditorBracket(int top, int x, int bottom, int marked);

}  // namespace fw

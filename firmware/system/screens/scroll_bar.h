// The vertical scroll bar at the right edge of the lists and menus.
#pragma once

namespace fw {

// Shows which `shown` of `total` rows, from row `top`, are on the screen: a thumb painted
// grey 2 in x 190-191 over cleared x 188-189. Drawn into the first page when `first_page`
// is non-zero (IsWriteVRAM is left 1), else into the second page. Nothing when every row
// is shown.
void DrawScrollBar(int total, int top, int shown, int first_page);

}  // namespace fw

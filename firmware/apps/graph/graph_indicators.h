// The graph screen's own part of the status indicators.
#pragma once

namespace fw {

// Lights indicators 16-19 of the first page's row 0 by where the plotted functions leave
// the view window. Called by DrawStatusIndicators on the graph screen.
void DrawGraphArrowIndicators();

}  // namespace fw

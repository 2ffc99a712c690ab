// The free cursor: a cross moved dot by dot over the graph screen, showing the plane point
// under it; for the zoom items its position becomes the zoom centre.
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_overlay.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_tools.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_codes.h"

namespace fw {
namespace {

constexpr int StartColumn = 96;
constexpr int StartRow = 32;

// The plane point of a screen position, each step cleaned as the window arithmetic is.
BcdNumber PointX(int column) {
  if (column == GraphFirstColumn) return graph::Load(graph_xmin);
  if (column == GraphLastColumn) return graph::Load(graph_xmax);
  return graph::Sum(graph::Load(graph_xmin), graph::Product(IntegerToNumber(column - 1), graph::Load(graph_dotx)));
}

BcdNumber PointY(int row) {
  if (row == GraphFirstRow) return graph::Load(graph_ymax);
  if (row == GraphLastRow) return graph::Load(graph_ymin);
  return graph::Sum(graph::Load(graph_ymin),
                    graph::Product(IntegerToNumber(GraphLastRow - row), graph::Load(graph_doty)));
}

}  // namespace

// Lets the arrow keys move a cross over the graph and shows the plane point under it. It returns
// the key that ended it: the execute key after storing the zoom centre (zoom items only), BACK or
// AC after EndOverlay, or HOME, which skips EndOverlay. Any other key is read and ignored.
uint16_t MoveFreeCursor(uint16_t item) {
  const bool zoom = item == GraphToolZoomIn || item == GraphToolZoomOut;
  // Each pass puts the cross back at StartColumn, StartRow and replots the graph hidden, so the
  // screen returns to a clean state after an error screen.
  for (;;) {  // a start, again after an error screen
    int column = StartColumn;
    int row = StartRow;
    ShowBusyIndicator();
    graph_operation = PlotRedrawHidden;
    graph_view_id = GraphScreenView;
    StateInput = InputResultShown;
    StateMain = 0;
    PlotGraph(PlotRedrawHidden);
    // Once the hidden replot is done, later plots are plain redraws.
    graph_operation = PlotRedraw;
    uint8_t error = 0;
    while (error == 0) {
      BeginOverlayPass();
      StateInput = InputResultShown;
      StateMain = 0;
      StateDisp = DispGraph;
      bFontSize = kFontSmall9;
      ShowBusyIndicator();
      const BcdNumber x = PointX(column);
      const BcdNumber y = PointY(row);
      // A special coordinate is shown on the error screen below, and the outer loop then starts
      // over.
      if (graph::IsSpecial(x) || graph::IsSpecial(y)) {
        error = graph::SpecialKind(graph::IsSpecial(x) ? x : y);
        break;
      }
      const ValueText x_text = FormatCoordinate(x);
      const ValueText y_text = FormatCoordinate(y);
      DrawCoordinates(x_text.data(), y_text.data(), OverlayNone);
      DrawCrossCursor(column, row);
      VramToLcd(1);
      // A refused arrow key stays in this loop and reads the next key without drawing anything
      // again.
      for (;;) {
        const uint16_t key = GetKey(KeysNoMenusSettingsPassQr);
        // Each comparison gives 0 or 1. RIGHT adds 1 and LEFT subtracts 1, so any other key leaves
        // to_column equal to column.
        const int to_column = column + (key == KeyCodeRight) - (key == KeyCodeLeft);
        const int to_row = row + (key == KeyCodeDown) - (key == KeyCodeUp);
        if (IsArrowKey(key)) {
          // A move that would leave the graph area is ignored, and the cross stays where it is.
          if (to_column < GraphFirstColumn || to_column > GraphLastColumn || to_row < GraphFirstRow ||
              to_row > GraphLastRow)
            continue;
          column = to_column;
          row = to_row;
          StartKeyRepeat();
          break;
        }
        if (IsExecuteKey(key)) {
          if (zoom) {
            graph::Store(graph_center, x);
            graph::Store(graph_center_y, y);
            EndOverlay();
            return key;
          }
          // The mark goes into the graph page as well, so that it stays until the next plot.
          PlotPixel(column, row, GradationType);
          // IsWriteVRAM is set only around the second plot.
          IsWriteVRAM = 1;
          PlotPixel(column, row, GradationType);
          IsWriteVRAM = 0;
          StopKeyRepeat();
          // The break redraws the overlay and the cross at the same point.
          break;
        }
        if (key == KeyCodeBack || key == KeyCodeAc) {
          EndOverlay();
          return key;
        }
        if (key == KeyCodeHome) return key;
      }
    }
    // Only HOME ends the cursor here. Any other answer to the error screen restarts it from the
    // start position.
    if (ShowError(error) == KeyCodeHome) return KeyCodeHome;
  }
}

}  // namespace fw

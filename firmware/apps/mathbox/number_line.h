// The Reri Zaz's number line: the view window over the defined lines, its computation and
// its drawing. Every routine answers 0 or a firmware error number (4 the range error, 8 no
// line or a value that cannot be compared).
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"
#include "runtime/ram_variable.h"

namespace fw {

inline constexpr uint8_t NumberLineNoLine = 8;
inline constexpr uint16_t LastNumberLineType = 8;
inline constexpr uint16_t FirstTwoBoundLineType = 5;

// The window's numbers while the view is open.
struct NumberLineWindow {
  BcdNumber zoom{};
  BcdNumber center{};
  BcdNumber min{};
  BcdNumber max{};
  BcdNumber scale{};
};

// The record a pLines entry of line_result_data names, when it names one of the three
// lines and that line is defined; none otherwise.
const emu::RamArea* ViewLine(int index);
uint16_t NumberLineTypeOf(const emu::RamArea& line);

uint8_t ComputeViewBounds(NumberLineWindow& window);
uint8_t FindLineExtremes(BcdNumber& min, BcdNumber& max);
uint8_t ComputeAutoView(NumberLineWindow& window);
// direction 1 zooms in (graduation halved), -1 zooms out.
uint8_t ZoomNumberLine(NumberLineWindow& window, int direction);
// The screen column of a value on the axis: 0 left of the window, 191 right of it, else the
// tick of its whole graduations plus 0, 5 or 10 pixels by the quarter its fraction reaches.
uint8_t MapValueToPixel(int& column, const BcdNumber& value, const NumberLineWindow& window);

// Kinds of end mark: 0 closed and 1 open (5 x 5), 2 closed and 3 open (7 x 7); (x, y) is
// the top-left corner. Any other kind draws nothing.
void DrawEndMark(int x, int y, uint8_t kind, uint8_t level);
uint8_t DrawLineOnView(const emu::RamArea& line, int y, const NumberLineWindow& window, bool selected);
// The whole view of line_result_data with line `selected` (0-2) darker; 8 above 2.
uint8_t DrawNumberLineView(uint8_t selected);

// The view of line_result_data until HOME, BACK or AC (0) or an error number.
uint16_t RunNumberLineView();
// Edits the line now_edit_line names: StepDone, StepBack (the line as before) or StepHome.
uint16_t EditNumberLine();
// The window settings screen opened from TOOLS: 0 on confirm (line_review 1) and on HOME
// (NowKeyCode HOME), 0xFF on cancel with both values put back.
uint8_t EditNumberLineView();

}  // namespace fw

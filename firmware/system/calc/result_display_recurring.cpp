// The natural display's element for a recurring decimal: the repeating digits in a frame
// four columns wider than they are.

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/input/natural_layout_drawing.h"
#include "firmware/system/input/natural_layout_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/charset.h"

namespace fw {

namespace {

constexpr int kHeader = 2;  // 0x2F 0x1A
constexpr int kGrowth = 4;
constexpr int kInset = kGrowth / 2;
// The frame's ticks: shorter in the special-outcome screens, whose rows are tighter.
constexpr int kTickRows = 7;
constexpr int kShortTickRows = 5;

// Only digits and narrow spaces up to the part's close: the mark frames digits of a number.
bool HoldsOnlyDigits(const TokenLine& line, int at) {
  for (uint8_t b = line[at]; b != PartClose; b = line[++at]) {
    if (b == 0) return false;
    if ((b < '0' || b > '9') && b != kCharNarrowSpace) return false;
  }
  return true;
}

void DrawFrame(int x, int y, const LayoutBox& box, uint8_t level) {
  const int top = box.Top(y);
  const int ticks = StateInputSub != InputSubNone ? kShortTickRows : kTickRows;
  const int left = x + 1;
  const int right = x + box.width - 2;
  DrawLayoutHLine(left, right, top, level);
  DrawLayoutVLine(left, top, top + ticks - 1, level);
  DrawLayoutVLine(right, top, top + ticks - 1, level);
}

}  // namespace

int LayoutRecurringMark(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                        uint8_t flags) {
  const int record = TakeLayoutRecord(at, x);
  if (record < 0 || !HoldsOnlyDigits(line, at + kHeader)) return kLayoutFailed;
  LayoutRecord inside;
  if (!MeasurePart(line, record, at + kHeader, false, highlight, flags, inside)) return kLayoutFailed;
  if (line[inside.end] != PartClose) return kLayoutFailed;
  const int end = inside.end + 1;
  box = LayoutBox{inside.box.width + kGrowth, inside.box.height, inside.box.descent};
  if (!PlacePart(line, inside, false, x + kInset, y, highlight, flags)) return kLayoutFailed;
  DrawFrame(x, y, box, LayoutLevel(at, highlight, flags));
  FinishLayoutRecord(record, box, end);
  return end;
}

}  // namespace fw

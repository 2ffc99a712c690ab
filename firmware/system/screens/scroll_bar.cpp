#include "firmware/system/screens/scroll_bar.h"

#include <algorithm>
#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"

namespace fw {
namespace {

// The rows below the indicator row, in tenths so that the rounding stays even.
constexpr int kTrackTenths = 630;

}  // namespace

void DrawScrollBar(int total, int top, int shown, int first_page) {
  if (total <= 0 || shown >= total) return;
  const int start = (top * kTrackTenths / total + 5) / 10 + 1;
  // The rounding can carry a thumb at the bottom one row past the page: it ends on row 63.
  const int length = std::min((shown * kTrackTenths / total + 5) / 10, kPageRows - start);
  if (length <= 0) return;
  const uint8_t saved_page = IsWriteVRAM;
  IsWriteVRAM = first_page != 0 ? 1 : 0;
  GradationType = 0;
  FillRect(188, start, 2, length, 1);
  GradationType = 2;
  FillRect(190, start, 2, length, 1);
  GradationType = 3;
  if (first_page == 0) IsWriteVRAM = saved_page;
}

}  // namespace fw

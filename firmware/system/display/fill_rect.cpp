/*
 * Fills a rectangle of the drawing page byte by byte through WriteGreyByte, masking the bytes at
 * the edges with SpanMask. A full-width clear instead zeroes whole rows of both planes.
 */
#include "firmware/system/display/fill_rect.h"

#include <cstring>

#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/page_writers.h"

namespace fw {

void FillRect(int x, int y, int width, int height, int on) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0) return;
  if (x + width > kPageWidth || y + height > kPageRows) return;
  if (x == 0 && width == kPageWidth && on == 0) {
    const PagePlanes page = DrawingPage();
    std::memset(page.plane1 + y * kPageRowBytes, 0, height * kPageRowBytes);
    std::memset(page.plane2 + y * kPageRowBytes, 0, height * kPageRowBytes);
    return;
  }
  const int last = x + width - 1;
  const uint8_t source = on != 0 ? 0xFF : 0x00;
  // For example, x 5 with width 10 gives last 14, which spans columns 0 and 1.
  for (int row = y; row < y + height; ++row)
    for (int column = x / 8; column <= last / 8; ++column)
      WriteGreyByte(row, column, source, SpanMask(column, x, last));
}

}  // namespace fw

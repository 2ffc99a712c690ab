/*
 * Draws bitmaps at any pixel x by shifting each source row right by x % 8 bits and writing it one
 * page byte at a time. Each byte goes through WriteBitmapByte with a mask from SpanMask.
 * DrawIconByKind sends a one-plane bitmap into plane 1, plane 2 or both.
 */
#include "firmware/system/display/bitmap_blits.h"

#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/page_writers.h"

namespace fw {
namespace {

// Byte k of a source row shifted right by `shift` bits: the low bits of byte k - 1 followed
// by the high bits of byte k.
uint8_t ShiftedByte(const uint8_t* row, int row_bytes, int k, int shift) {
  if (row == nullptr) return 0;
  const unsigned current = k < row_bytes ? row[k] : 0;
  const unsigned previous = k > 0 ? row[k - 1] : 0;
  // For example, shift 3 with previous 0xAB and current 0xCD gives 0xABCD >> 3 = 0x1579, masked to
  // 0x79.
  return static_cast<uint8_t>(((previous << 8 | current) >> shift) & 0xFF);
}

}  // namespace

void BlitBitmapShifted(int x, int y, int width, int height, const uint8_t* plane1, const uint8_t* plane2) {
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || y + height > kPageRows) return;
  // A 10-pixel-wide bitmap, for instance, has 2 bytes a row.
  const int row_bytes = (width + 7) / 8;
  const int shift = x % 8;
  const int last = x + width - 1;
  const int first_column = x / 8;
  for (int r = 0; r < height; ++r) {
    const uint8_t* row1 = plane1 != nullptr ? plane1 + r * row_bytes : nullptr;
    const uint8_t* row2 = plane2 != nullptr ? plane2 + r * row_bytes : nullptr;
    // One column past the source's last byte may be reached when the shift pushes bits over.
    // There, `current` reads as 0 and only the previous byte's low bits remain.
    for (int column = first_column; column <= last / 8; ++column) {
      const int k = column - first_column;
      WriteBitmapByte(y + r, column, ShiftedByte(row1, row_bytes, k, shift),
                      ShiftedByte(row2, row_bytes, k, shift), SpanMask(column, x, last));
    }
  }
}

void DrawIconByKind(int x, int y, int width, int height, const uint8_t* bitmap, uint8_t kind) {
  // The right-edge check is made here, before the kind is looked at.
  if (x + width > kPageWidth) return;
  switch (kind) {
    case IconLight:
      BlitBitmapShifted(x, y, width, height, bitmap, nullptr);
      return;
    case IconDark:
      BlitBitmapShifted(x, y, width, height, nullptr, bitmap);
      return;
    case IconBlack:
      BlitBitmapShifted(x, y, width, height, bitmap, bitmap);
      return;
    default:
      return;
  }
}

}  // namespace fw

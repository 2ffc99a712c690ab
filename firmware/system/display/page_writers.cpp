/*
 * Implements the page byte writers. Writable clips every write, Combine merges it into both planes
 * of DrawingPage by bWriteType, and the mask limits the bits that change. WriteGreyByte and
 * WriteGreyWord derive the two plane sources from GradationType, then pass them to
 * WriteBitmapByte.
 */
#include "firmware/system/display/page_writers.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"

namespace fw {
namespace {

uint8_t Combine(uint8_t page, uint8_t source, uint8_t mask) {
  uint8_t result;
  switch (bWriteType) {
    case 0:
      result = source;
      break;
    case 1:
      result = page | source;
      break;
    case 2:
      result = page & source;
      break;
    case 4:
      result = static_cast<uint8_t>(~source);
      break;
    default:
      result = page ^ source;
      break;
  }
  // Outside the mask the page bit is kept, and inside it the combined bit is used. For example,
  // page 0xF0, source 0x0F, OR and mask 0x3C give 0xC0 | 0x3C = 0xFC.
  return static_cast<uint8_t>((page & ~mask) | (result & mask));
}

bool Writable(int row, int column) {
  if (row < 0 || row >= kPageRows || column < 0 || column >= kPageRowBytes) return false;
  return row != 0 || !DrawingIntoFirstPage();
}

}  // namespace

GreySources GreyLevelPlanes(uint8_t level) {
  switch (level) {
    case 1:
      return {true, false};
    case 2:
      return {false, true};
    case 3:
      return {true, true};
    default:
      return {false, false};
  }
}

void WriteBitmapByte(int row, int column, uint8_t plane1_source, uint8_t plane2_source, uint8_t mask) {
  if (!Writable(row, column)) return;
  const PagePlanes page = DrawingPage();
  const int at = row * kPageRowBytes + column;
  page.plane1[at] = Combine(page.plane1[at], plane1_source, mask);
  page.plane2[at] = Combine(page.plane2[at], plane2_source, mask);
}

void WriteGreyByte(int row, int column, uint8_t source, uint8_t mask) {
  const GreySources grey = GreyLevelPlanes(GradationType);
  // A plane that the grey level lacks gets a zero source, so under replace it is cleared inside
  // the mask, and under OR it is left unchanged.
  WriteBitmapByte(row, column, grey.plane1 ? source : 0, grey.plane2 ? source : 0, mask);
}

void WriteGreyWord(int row, int column, uint16_t source, uint16_t mask) {
  // The high byte goes first, so bit 15 of the word is the leftmost pixel of `column`.
  WriteGreyByte(row, column, static_cast<uint8_t>(source >> 8), static_cast<uint8_t>(mask >> 8));
  WriteGreyByte(row, column + 1, static_cast<uint8_t>(source), static_cast<uint8_t>(mask));
}

uint8_t SpanMask(int column, int first, int last) {
  // This clamps `first` and `last` to the byte's pixels 0-7, counted from the left. For byte 1
  // (pixels 8-15), first 10 and last 20 give from 2 and to 7, so the mask is 0x3F.
  const int left = column * 8;
  const int from = first > left ? first - left : 0;
  const int to = last < left + 7 ? last - left : 7;
  // A span that misses the byte, or one with first > last, gives an empty mask.
  if (from > to) return 0;
  // The left shift carries bits past 8; the cast drops them.
  return static_cast<uint8_t>((0xFF >> from) & (0xFF << (7 - to)));
}

}  // namespace fw

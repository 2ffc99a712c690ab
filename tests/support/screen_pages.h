// Reading the firmware's display pages and LCD planes in tests: grey levels of single
// pixels and rows as text art (' ' . o # for levels 0-3), so failures show the picture.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "firmware/system/display/display_pages.h"

namespace dorvelle::test {

// Grey level of pixel (x, y) of two planes laid out with `row_bytes` bytes a row.
inline int PixelLevel(const uint8_t* plane1, const uint8_t* plane2, int row_bytes, int x, int y) {
  const int at = y * row_bytes + x / 8;
  const int bit = 7 - x % 8;
  return ((plane1[at] >> bit) & 1) + 2 * ((plane2[at] >> bit) & 1);
}

inline int PixelLevel(fw::PagePlanes page, int x, int y) {
  return PixelLevel(page.plane1, page.plane2, fw::kPageRowBytes, x, y);
}

// Row y from column `from` to column `to` (exclusive), trailing blanks kept.
inline std::string RowArt(fw::PagePlanes page, int y, int from = 0, int to = fw::kPageWidth) {
  std::string art;
  for (int x = from; x < to; ++x) art += " .o#"[PixelLevel(page, x, y)];
  return art;
}

// Number of pixels of the page whose level is not 0.
inline int LitPixels(fw::PagePlanes page) {
  int n = 0;
  for (int y = 0; y < fw::kPageRows; ++y)
    for (int x = 0; x < fw::kPageWidth; ++x) n += PixelLevel(page, x, y) != 0;
  return n;
}

// Both planes of the page, plane 1 first: a copy to compare whole pages with.
inline std::vector<uint8_t> PageBytes(fw::PagePlanes page) {
  std::vector<uint8_t> bytes(2 * fw::kPlaneBytes);
  std::copy_n(page.plane1, fw::kPlaneBytes, bytes.begin());
  std::copy_n(page.plane2, fw::kPlaneBytes, bytes.begin() + fw::kPlaneBytes);
  return bytes;
}

// The (x, y) of every pixel of the page whose level is not 0.
using Points = std::set<std::pair<int, int>>;
inline Points LitPoints(fw::PagePlanes page) {
  Points points;
  for (int y = 0; y < fw::kPageRows; ++y)
    for (int x = 0; x < fw::kPageWidth; ++x)
      if (PixelLevel(page, x, y) != 0) points.insert({x, y});
  return points;
}

}  // namespace dorvelle::test

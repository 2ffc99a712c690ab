/*
 * Builds compile-time 1-bit images for versions 3 and 11: one holds the dark function modules, the
 * other every reserved module. MakeImages first reserves the format areas, then draws the finders
 * with their separators, the timing row and column, the alignment patterns and, for version 11,
 * the version information. Each drawn module is marked reserved, and dark where it is dark. The
 * two lookups return views of these images, or null for any other version.
 */
#include "firmware/qr/qr_function_patterns.h"

#include <array>

namespace fw {
namespace {

template <int kVersion>
struct PatternImages {
  // Rows are rounded up to whole bytes: 29 modules take 4 bytes and 61 take 8.
  static constexpr int kModules = 4 * kVersion + 17;
  static constexpr int kRowBytes = (kModules + 7) / 8;

  std::array<uint8_t, kModules * kRowBytes> dark{};
  std::array<uint8_t, kModules * kRowBytes> reserved{};

  constexpr void Mark(std::array<uint8_t, kModules * kRowBytes>& image, int row, int column) {
    image[row * kRowBytes + column / 8] |= static_cast<uint8_t>(0x80 >> (column % 8));
  }
  constexpr void Put(int row, int column, bool is_dark) {
    // Modules outside the symbol are skipped. This lets the finder loop draw separators at row or
    // column -1 or n without extra cases.
    if (row < 0 || column < 0 || row >= kModules || column >= kModules) return;
    Mark(reserved, row, column);
    if (is_dark) Mark(dark, row, column);
  }
  // Marks reserved only, with no bounds check; callers pass rectangles inside the symbol.
  constexpr void Reserve(int top, int left, int rows, int columns) {
    for (int r = top; r < top + rows; ++r)
      for (int c = left; c < left + columns; ++c) Mark(reserved, r, c);
  }
};

// The larger of the two distances gives square rings around a centre, as finder and alignment
// patterns need.
constexpr int Chebyshev(int dr, int dc) {
  const int r = dr < 0 ? -dr : dr;
  const int c = dc < 0 ? -dc : dc;
  return r > c ? r : c;
}

template <int kVersion, std::size_t kCentres>
constexpr PatternImages<kVersion> MakeImages(const std::array<int, kCentres>& alignment_centres) {
  PatternImages<kVersion> images;
  constexpr int n = PatternImages<kVersion>::kModules;
  // Format areas: 9 x 9 at the top left, 9 rows x 8 at the top right, 8 rows x 9 at the
  // bottom left; the finders and their separators lie inside them.
  images.Reserve(0, 0, 9, 9);
  images.Reserve(0, n - 8, 9, 8);
  images.Reserve(n - 8, 0, 8, 9);
  constexpr int kFinderCorners[3][2] = {{0, 0}, {0, n - 7}, {n - 7, 0}};
  // Finders: a 3 x 3 centre, a light ring, a dark ring, then the light separator.
  for (const auto& corner : kFinderCorners) {
    for (int r = -1; r <= 7; ++r) {
      for (int c = -1; c <= 7; ++c) {
        // The ring is measured from the finder's centre at (3, 3). Rings 0 and 1 are the dark
        // centre, 2 is light, 3 is dark, and 4, reached at r or c of -1 or 7, is the light
        // separator.
        const int ring = Chebyshev(r - 3, c - 3);
        images.Put(corner[0] + r, corner[1] + c, ring != 2 && ring != 4);
      }
    }
  }
  // Timing modules run between the separators and are dark at even indices, starting with module
  // 8.
  for (int i = 8; i < n - 8; ++i) {
    images.Put(6, i, i % 2 == 0);
    images.Put(i, 6, i % 2 == 0);
  }
  for (int row : alignment_centres) {
    for (int column : alignment_centres) {
      // Centre pairs that would overlap a finder, (6, 6), (6, last) and (last, 6), are skipped.
      // Version 3's single centre 22 matches none of them, so it is drawn.
      const bool on_finder = (row == 6 && column == 6) || (row == 6 && column == alignment_centres.back()) ||
                             (row == alignment_centres.back() && column == 6);
      if (on_finder) continue;
      for (int r = -2; r <= 2; ++r)
        for (int c = -2; c <= 2; ++c) images.Put(row + r, column + c, Chebyshev(r, c) != 1);
    }
  }
  if constexpr (kVersion >= 7) {
    for (int i = 0; i < 18; ++i) {
      const bool bit = (kQrVersion11Information >> i) & 1;
      // Bit i, starting from the least significant, goes into a 6 x 3 block beside the top-right
      // finder. The transposed copy goes beside the bottom-left finder.
      images.Put(i / 3, n - 11 + i % 3, bit);
      images.Put(n - 11 + i % 3, i / 3, bit);
    }
  }
  return images;
}

// Version 3 has one alignment pattern, centred on module (22, 22).
constexpr auto kVersion3 = MakeImages<3>(std::array<int, 1>{22});
constexpr auto kVersion11 = MakeImages<11>(std::array<int, 3>{6, 30, 54});

// The row byte and module counts are those of PatternImages: 4 and 29 here, 8 and 61 for version
// 11.
constexpr QrSymbolVersion kVersion3Image{4, 29, kVersion3.dark.data()};
constexpr QrSymbolVersion kVersion3Map{4, 29, kVersion3.reserved.data()};
constexpr QrSymbolVersion kVersion11Image{8, 61, kVersion11.dark.data()};
constexpr QrSymbolVersion kVersion11Map{8, 61, kVersion11.reserved.data()};

}  // namespace

const QrSymbolVersion* QrFunctionPatternImage(uint8_t version) {
  if (version == 3) return &kVersion3Image;
  if (version == 11) return &kVersion11Image;
  return nullptr;
}

const QrSymbolVersion* QrReservationMap(uint8_t version) {
  if (version == 3) return &kVersion3Map;
  if (version == 11) return &kVersion11Map;
  return nullptr;
}

}  // namespace fw

// The circle's pictures: the figure (a circle about (34, 35) with dotted axes) and the arm
// of each sector, a straight line between opposite corners of its rectangle, drawn from
// their geometry.
#include <array>
#include <cstdlib>
#include <vector>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"

namespace fw {
namespace {

// By sector 0-24: the shown angle's place, then the other angle's, and whether the arm
// replaces what lies beneath (the axis directions).
struct ArmRow {
  ArmPlace shown;
  ArmPlace other;
};
constexpr std::array<ArmRow, 25> ArmRows = {{
    {{34, 34, 26, 3, true}, {34, 35, 26, 1, true}},   {{34, 28, 25, 9, false}, {34, 29, 25, 7, false}},
    {{34, 22, 23, 14, false}, {34, 23, 22, 13, false}}, {{34, 17, 19, 19, false}, {34, 18, 18, 18, false}},
    {{33, 13, 16, 23, false}, {34, 14, 13, 22, false}}, {{33, 11, 9, 25, false}, {34, 11, 7, 25, false}},
    {{33, 10, 3, 26, true}, {34, 10, 1, 26, true}},     {{27, 11, 9, 25, false}, {28, 11, 7, 25, false}},
    {{20, 13, 16, 23, false}, {22, 14, 13, 22, false}}, {{16, 17, 19, 19, false}, {17, 18, 18, 18, false}},
    {{12, 22, 23, 14, false}, {13, 23, 22, 13, false}}, {{10, 28, 25, 9, false}, {10, 29, 25, 7, false}},
    {{9, 34, 26, 3, true}, {9, 35, 26, 1, true}},       {{10, 34, 25, 9, false}, {10, 35, 25, 7, false}},
    {{12, 35, 23, 14, false}, {13, 35, 22, 13, false}}, {{16, 35, 19, 19, false}, {17, 35, 18, 18, false}},
    {{20, 35, 16, 23, false}, {22, 35, 13, 22, false}}, {{27, 35, 9, 25, false}, {28, 35, 7, 25, false}},
    {{33, 35, 3, 26, true}, {34, 35, 1, 26, true}},     {{33, 35, 9, 25, false}, {34, 35, 7, 25, false}},
    {{33, 35, 16, 23, false}, {34, 35, 13, 22, false}}, {{34, 35, 19, 19, false}, {34, 35, 18, 18, false}},
    {{34, 35, 23, 14, false}, {34, 35, 22, 13, false}}, {{34, 34, 25, 9, false}, {34, 35, 25, 7, false}},
    {{34, 34, 26, 3, true}, {34, 35, 26, 1, true}},
}};

class Bitmap {
 public:
  Bitmap(int w, int h) : w_(w), row_((w + 7) / 8), bytes_(static_cast<std::size_t>(row_ * h)) {}
  void Set(int x, int y) {
    if (x < 0 || x >= w_ || y < 0 || static_cast<std::size_t>(y * row_ + x / 8) >= bytes_.size()) return;
    bytes_[static_cast<std::size_t>(y * row_ + x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  const uint8_t* Data() const { return bytes_.data(); }

 private:
  int w_;
  int row_;
  std::vector<uint8_t> bytes_;
};

// A line between opposite corners, stepping along the longer side; a thick one also takes
// the neighbours across it. Horizontal and vertical arms fill their rectangle.
Bitmap MakeArm(int sector, bool shown) {
  const ArmRow& row = ArmRows[static_cast<std::size_t>(sector)];
  const ArmPlace& p = shown ? row.shown : row.other;
  Bitmap bitmap(p.w, p.h);
  if (p.replaces) {
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) bitmap.Set(x, y);
    return bitmap;
  }
  const int degrees = (15 * sector) % 180;
  const bool rising = degrees < 90;  // lower left to upper right
  const auto y_at = [&](int x) {
    const int t = p.w == 1 ? 0 : ((p.h - 1) * 2 * x + (p.w - 1)) / (2 * (p.w - 1));
    return rising ? p.h - 1 - t : t;
  };
  const auto x_at = [&](int y) {
    const int t = p.h == 1 ? 0 : ((p.w - 1) * 2 * y + (p.h - 1)) / (2 * (p.h - 1));
    return rising ? p.w - 1 - t : t;
  };
  if (p.w >= p.h) {
    for (int x = 0; x < p.w; ++x)
      for (int d = shown ? -1 : 0; d <= (shown ? 1 : 0); ++d) bitmap.Set(x, y_at(x) + d);
  } else {
    for (int y = 0; y < p.h; ++y)
      for (int d = shown ? -1 : 0; d <= (shown ? 1 : 0); ++d) bitmap.Set(x_at(y) + d, y);
  }
  return bitmap;
}

}  // namespace

int AngleSector(uint32_t degrees) {
  if (degrees <= 7) return 0;
  if (degrees >= 353) return 24;
  return static_cast<int>((degrees + 7) / 15);
}

ArmPlace ArmPlaceOf(int sector, bool shown) {
  const ArmRow& row = ArmRows[static_cast<std::size_t>(sector)];
  return shown ? row.shown : row.other;
}

const uint8_t* ArmPicture(int sector, bool shown) {
  static const std::vector<Bitmap> arms = [] {
    std::vector<Bitmap> v;
    for (int s = 0; s < 25; ++s) {
      v.push_back(MakeArm(s, false));
      v.push_back(MakeArm(s, true));
    }
    return v;
  }();
  return arms[static_cast<std::size_t>(2 * sector + (shown ? 1 : 0))].Data();
}

const uint8_t* CircleFigure() {
  // 69 x 63: the circle of radius 27 about (32, 34), the dotted axes through its centre with
  // arrowheads at the right and the top.
  static const Bitmap figure = [] {
    Bitmap b(69, 63);
    constexpr int cx = 32, cy = 34;
    for (int y = 0; y < 63; ++y)
      for (int x = 0; x < 69; ++x) {
        const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        if (d >= 703 && d <= 756) b.Set(x, y);
      }
    for (int x = 0; x < 64; x += 2) b.Set(x, cy);
    for (int y = 5; y < 63; y += 2) b.Set(cx, y);
    for (int k = 0; k < 4; ++k)
      for (int d = -k; d <= k; ++d) {
        b.Set(68 - k, cy + d);  // the right arrowhead, its tip at column 68
        b.Set(cx + d, k);       // the top one, its tip at row 0
      }
    return b;
  }();
  return figure.Data();
}

uint8_t DrawAngleArm(const BcdNumber& angle, uint8_t kind) {
  uint32_t degrees = 0;
  if (const uint8_t status = WholeDegreesOf(angle, degrees); status != 0) return status;
  const uint8_t write = bWriteType;
  bWriteType = 1;
  if (degrees <= 360) {
    const int sector = AngleSector(degrees);
    const bool shown = kind == 3;
    const ArmPlace p = ArmPlaceOf(sector, shown);
    if (p.replaces) bWriteType = 0;
    DrawIconByKind(p.x, p.y, p.w, p.h, ArmPicture(sector, shown), shown ? IconBlack : IconDark);
  }
  bWriteType = write;
  return 0;
}

}  // namespace fw

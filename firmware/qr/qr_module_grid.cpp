/*
 * Maps a symbol's modules onto dots of a display page. Place checks the page number and that the
 * scaled symbol fits, then records the page's two planes, the scale and the origin. IsDark, Set
 * and Invert depend on a successful Place: otherwise modules_ is 0, every module is out of range,
 * writes do nothing and reads answer light.
 */
#include "firmware/qr/qr_module_grid.h"

#include "firmware/qr/qr_symbol_record.h"

namespace fw {
namespace {

constexpr int kSymbolLeft = 64;
constexpr int kSymbolTop = 2;

bool DotSet(const uint8_t* plane, int x, int y) {
  return (plane[y * kPageRowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

}  // namespace

bool QrModuleGrid::Place(uint8_t page, int module_count, bool doubled, int x_offset, int y_offset) {
  // Cleared first so that a failed Place leaves the grid unusable rather than pointing at an
  // earlier page.
  modules_ = 0;
  if (page != kQrPageVram && page != kQrPageVram2) return false;
  const int scale = doubled ? 2 : 1;
  const int left = kSymbolLeft + x_offset;
  const int top = kSymbolTop + y_offset;
  // For example, version 11 at offsets 0 begins at dot column 64 and must end by 64 + 61 = 125
  // within the page width.
  if (module_count < 1 || x_offset < 0 || y_offset < 0 || left + module_count * scale > kPageWidth ||
      top + module_count * scale > kPageRows)
    return false;
  page_ = page == kQrPageVram ? FirstPage() : SecondPage();
  modules_ = module_count;
  scale_ = scale;
  left_ = left;
  top_ = top;
  return true;
}

template <typename Change>
void QrModuleGrid::ForEachDot(int row, int column, Change change) {
  if (row < 0 || column < 0 || row >= modules_ || column >= modules_) return;
  for (int dy = 0; dy < scale_; ++dy) {
    for (int dx = 0; dx < scale_; ++dx) {
      const int x = left_ + column * scale_ + dx;
      // For example, with left 64, scale 2, column 3 and dx 1, x is 71: byte 8, bit 0x01.
      const int index = (top_ + row * scale_ + dy) * kPageRowBytes + x / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      // Both planes change together, so a dark module has its dots set in both, which is what
      // IsDark tests.
      change(page_.plane1[index], bit);
      change(page_.plane2[index], bit);
    }
  }
}

bool QrModuleGrid::IsDark(int row, int column) const {
  if (row < 0 || column < 0 || row >= modules_ || column >= modules_) return false;
  const int x = left_ + column * scale_;
  const int y = top_ + row * scale_;
  // Only the block's top-left dot is read. Set and Invert keep all dots of a block alike.
  return DotSet(page_.plane1, x, y) && DotSet(page_.plane2, x, y);
}

void QrModuleGrid::Set(int row, int column, bool dark) {
  ForEachDot(row, column, [dark](uint8_t& byte, uint8_t bit) {
    byte = dark ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
  });
}

void QrModuleGrid::Invert(int row, int column) {
  ForEachDot(row, column, [](uint8_t& byte, uint8_t bit) { byte ^= bit; });
}

uint8_t QrClearKindOfPage(uint8_t page) {
  return page == kQrPageVram ? ClearFirstPage : ClearSecondPage;
}

}  // namespace fw

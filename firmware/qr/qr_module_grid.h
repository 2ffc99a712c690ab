// The modules of a symbol as dots of a display page: version 11 one dot a module, version
// 3 a 2 x 2 block; module (0, 0) lies at dot column 64 + x offset, page row 2 + y offset.
#pragma once

#include <cstdint>

#include "firmware/system/display/display_pages.h"

namespace fw {

class QrModuleGrid {
 public:
  // False when the page number is not 1 (VRAM) or 2 (VRAM2), or a module would lie
  // outside the page; the grid is then unusable.
  bool Place(uint8_t page, int module_count, bool doubled, int x_offset, int y_offset);

  int ModuleCount() const { return modules_; }
  // Dark: the dots set in both planes (for a block, its top-left dot is read).
  bool IsDark(int row, int column) const;
  void Set(int row, int column, bool dark);
  void Invert(int row, int column);

 private:
  template <typename Change>
  void ForEachDot(int row, int column, Change change);

  PagePlanes page_{nullptr, nullptr};
  int modules_ = 0;
  int scale_ = 1;
  int left_ = 0;
  int top_ = 0;
};

// The page's number as ClearVram knows it.
uint8_t QrClearKindOfPage(uint8_t page);

}  // namespace fw

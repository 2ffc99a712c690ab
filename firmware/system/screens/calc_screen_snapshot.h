// The calculation screen's line, result and display state, set aside while a screen with
// an input line of its own runs and brought back when it ends.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/bcd_bridges.h"

namespace fw {

struct CalcScreenSnapshot {
  std::array<uint8_t, 200> line{};
  std::array<uint8_t, emu::CalcResultBytes> result{};
  uint8_t disp = 0, disp_sub = 0, input = 0, input_sub = 0;
  uint8_t cursor = 0, rows = 0, arrows = 0, locate_y = 0, top_chr = 0, arrow_left = 0, arrow_right = 0;
  uint8_t display_type = 0;
  uint32_t execute_disp = 0;

  void Take();
  void Put() const;
};

}  // namespace fw

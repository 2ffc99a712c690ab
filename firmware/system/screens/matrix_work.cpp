// The matrix slots of APPWORK as the coefficient, matrix and vector editors fill them.
#include <algorithm>
#include <cstring>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr std::size_t kSlotBytes = 224;
constexpr uint8_t kSlotColumns = 4;
constexpr uint8_t kLastSlot = 6;
constexpr uint8_t kWorkSlots = 3;  // the equation and ratio editors use slots 0-2

uint8_t* Slot(uint8_t slot) {
  return emu::APPWORK.Data() + slot * kSlotBytes;
}

}  // namespace

void ResetMatrixWork() {
  EditorCursorHome();
  for (uint8_t slot = 0; slot < kWorkSlots; ++slot) {
    MatKanriAll[slot].bGyou = 4;
    MatKanriAll[slot].bRetu = 4;
    std::memset(Slot(slot), 0, kSlotBytes);
  }
  StateDisp = DispCoefficientEditor;
}

void InitRatioValues() {
  ResetMatrixWork();
  const BcdNumber one = BcdLiteral("1");
  for (int value = 0; value < 3; ++value) std::memcpy(Slot(0) + value * BcdBytes, one.data(), BcdBytes);
  StateDisp = DispRatioEditor;
}

uint8_t SetMatrixCell(const BcdNumber& number, uint8_t slot, uint8_t row, uint8_t column) {
  if (slot > kLastSlot) return MatrixCellRefused;
  // A size beyond 4 x 4 read from RAM would pass the slot.
  const uint8_t rows = std::min<uint8_t>(MatKanriAll[slot].bGyou, kSlotColumns);
  const uint8_t columns = std::min<uint8_t>(MatKanriAll[slot].bRetu, kSlotColumns);
  if (row == 0 || column == 0 || row > rows || column > columns) return MatrixCellRefused;
  std::memcpy(Slot(slot) + ((row - 1) * kSlotColumns + (column - 1)) * BcdBytes, number.data(), BcdBytes);
  return MatrixCellStored;
}

}  // namespace fw

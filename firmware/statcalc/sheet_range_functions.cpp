// "Sum(", "Mean(", "Max(" and "Min(" over a rectangle of spreadsheet cells: one routine with
// a mode byte. The accumulator and the cell's normalised copy live in a frame on the
// emulated stack, where the number engine works on them.
#include <algorithm>
#include <array>
#include <utility>

#include "firmware/eval/cells/cell_references.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/calculus_and_range_functions.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

enum class RangeMode : uint8_t { Sum = 0, Mean = 1, Max = 2, Min = 3 };
constexpr uint16_t kEndOfText = 0;
constexpr uint8_t kNoRow = 0xFF;

// 9.9999999999999999999999 x 10^99 and its negative: where Min and Max start.
constexpr BcdNumber kLargest{0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x01};
constexpr BcdNumber kMostNegative{0x09, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x06};

// The accumulator and the copy of the cell at hand, side by side on the emulated stack.
class RangeFrame {
 public:
  RangeFrame() {
    emu::EmuPush(nullptr, 2 * BcdBytes);
    base_ = Regs.SP;
  }
  ~RangeFrame() { emu::EmuPop(nullptr, 2 * BcdBytes); }
  RangeFrame(const RangeFrame&) = delete;
  RangeFrame& operator=(const RangeFrame&) = delete;
  uint16_t Accumulator() const { return base_; }
  uint16_t Copy() const { return static_cast<uint16_t>(base_ + BcdBytes); }

 private:
  uint16_t base_ = 0;
};

// One corner: row in the low byte, column in the high byte; 0 when no reference was read.
uint16_t ReadCorner() {
  FetchToken();
  ParseCellReference();
  if (Regs.R[0] == 0 || Regs.R[0] == kNoRow) return 0;
  return static_cast<uint16_t>(Regs.R[1] << 8 | Regs.R[0]);
}

uint8_t ParseRange(uint16_t& first, uint16_t& second) {
  first = ReadCorner();
  if (first == 0) return SyntaxError;
  FetchToken();
  if (Regs.ER(0) != TokenStatementSeparator) return SyntaxError;  // the ":" between the corners
  second = ReadCorner();
  if (second == 0) return SyntaxError;
  FetchToken();
  const uint16_t closing = Regs.ER(0);
  if (closing == TokenComma || closing == kEndOfText)
    PreviousTokenPosition();
  else if (closing != TokenCloseBracket)
    return SyntaxError;
  return 0;
}

// The status of one cell folded into the accumulator.
uint8_t TakeCell(uint8_t row, uint8_t column, RangeMode mode, const RangeFrame& frame, unsigned& count) {
  emu::SvcPollBreakKey();
  if (Regs.R[0] != 0) return BreakError;
  Regs.R[0] = row;
  Regs.R[1] = column;
  emu::SvcCellHasFlag();
  if (Regs.R[0] != 0) return CircularError;
  Regs.R[0] = row;
  Regs.R[1] = column;
  FetchCellValue();
  Regs.R[0] = row;
  Regs.R[1] = column;
  emu::SvcGetCellValue();
  const uint16_t value = Regs.ER(0);
  if (value == 0) return 0;
  if (const uint8_t kind = On(BcdKind, value); kind != 0) {
    emu::SheetRecalcEnabled();
    return Regs.R[0] != 0 ? kind : SyntaxError;
  }
  ++count;
  On(BcdCopy, frame.Copy(), value);
  On(BcdClearFlagNormalize, frame.Copy());
  switch (mode) {
    case RangeMode::Sum:
    case RangeMode::Mean:
      return On(BcdAdd, frame.Accumulator(), frame.Copy());
    case RangeMode::Max:
      if (On(BcdCompare, frame.Accumulator(), frame.Copy()) == BcdLess) On(BcdCopy, frame.Accumulator(), frame.Copy());
      return 0;
    case RangeMode::Min:
      if (On(BcdCompare, frame.Accumulator(), frame.Copy()) == BcdGreater)
        On(BcdCopy, frame.Accumulator(), frame.Copy());
      return 0;
  }
  return 0;
}

uint8_t RangeValue(RangeMode mode) {
  uint16_t first = 0;
  uint16_t second = 0;
  if (const uint8_t status = ParseRange(first, second); status != 0) return status;
  const unsigned top = std::min(first & 0xFF, second & 0xFF);
  const unsigned bottom = std::max(first & 0xFF, second & 0xFF);
  const unsigned left = std::min(first >> 8, second >> 8);
  const unsigned right = std::max(first >> 8, second >> 8);
  const RangeFrame frame;
  const BcdNumber start = mode == RangeMode::Max ? kMostNegative : mode == RangeMode::Min ? kLargest : BcdNumber{};
  emu::EmuStore(frame.Accumulator(), start.data(), BcdBytes);
  unsigned count = 0;
  ShowBusyIndicator();
  for (unsigned column = left; column <= right; ++column) {
    for (unsigned row = top; row <= bottom; ++row) {
      const uint8_t status =
          TakeCell(static_cast<uint8_t>(row), static_cast<uint8_t>(column), mode, frame, count);
      if (status != 0) return status;
    }
  }
  if (count == 0) {
    const BcdNumber zero{};
    emu::EmuStore(frame.Accumulator(), zero.data(), BcdBytes);
  } else if (mode == RangeMode::Mean) {
    Regs.SetER(0, frame.Copy());
    Regs.R[2] = static_cast<uint8_t>(count);
    BcdFromByte();
    if (const uint8_t status = On(BcdDiv, frame.Accumulator(), frame.Copy()); status != 0) return status;
  }
  if (const uint8_t status = On(BcdAdjustKeepFlag, frame.Accumulator()); status != 0) return status;
  // The value register takes two numbers in complex calculation: the second is zero.
  const BcdNumber zero{};
  emu::EmuStore(frame.Copy(), zero.data(), BcdBytes);
  Regs.SetER(0, frame.Accumulator());
  StoreCalcValue();
  return 0;
}

void RunRangeFunction(RangeMode mode) {
  ReturnSlot slot;
  uint8_t status = 0;
  {
    SavedRegisters kept(4, 10);
    status = RangeValue(mode);
  }
  Regs.R[0] = status;
  Regs.R[2] = status;
}

}  // namespace

void SheetRangeSum() {
  RunRangeFunction(RangeMode::Sum);
}
void SheetRangeMean() {
  RunRangeFunction(RangeMode::Mean);
}
void SheetRangeMax() {
  RunRangeFunction(RangeMode::Max);
}
void SheetRangeMin() {
  RunRangeFunction(RangeMode::Min);
}

}  // namespace fw

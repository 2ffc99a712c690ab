/*
 * Computes the statistics variables of the current list on a StatWorkFrame. Each public entry
 * picks a kernel, a selector written to R12 before the kernel runs, and the frame slot in which
 * that kernel leaves the wanted value; the shared helpers copy that slot to the destination whose
 * address came in ER0. The result's kind is written to R0 only after the frame's scope has closed
 * and its registers are restored. The y variables pass through RefusedWithoutY first, so in
 * one-variable mode they end with kind 3 and no kernel runs.
 */
#include "firmware/statcalc/statistics/stat_variable_entries.h"

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"

namespace fw {

namespace {

constexpr uint8_t NoData = 3;
constexpr uint8_t OneVariable = 1;

// A kernel's result slot, snapped, to the destination.
void SnappedEntry(void (*kernel)(), uint8_t selector, unsigned slot) {
  uint8_t kind = 0;
  {
    StatWorkFrame frame(emu::Regs.ER(0));
    emu::Regs.R[12] = selector;
    kernel();
    // BcdAdjustKeepFlag works on the slot itself: its R0 gives the kind, and the adjusted number
    // is what gets copied out.
    kind = On(BcdAdjustKeepFlag, StatSlot(slot));
    StatCopyNumber(frame.Destination(), StatSlot(slot));
  }
  emu::Regs.R[0] = kind;
}

// The extremes go out as the comparisons found them.
void ExtremeEntry(uint8_t selector, unsigned slot) {
  uint8_t kind = 0;
  {
    StatWorkFrame frame(emu::Regs.ER(0));
    emu::Regs.R[12] = selector;
    StatExtremeKernel();
    StatCopyNumber(frame.Destination(), StatSlot(slot));
    // No adjustment here: the kind is read back from the copied destination, and it is 0 unless
    // that number is special.
    kind = StatKindOf(frame.Destination());
  }
  emu::Regs.R[0] = kind;
}

// One-variable rows have no y column: what follows x is its frequency or the next x, so
// the y variables are refused there without reading the list.
bool RefusedWithoutY() {
  // Only MODE_sub 1 refuses; every other sub-mode goes on to the kernel.
  if (MODE_sub != OneVariable) return false;
  // The destination, still addressed by ER0, becomes the special number of kind 3, so the caller
  // gets both a marked number and R0 = 3.
  StatSetSpecial(emu::Regs.ER(0), NoData);
  emu::Regs.R[0] = NoData;
  return true;
}

void SnappedYEntry(void (*kernel)(), uint8_t selector, unsigned slot) {
  if (!RefusedWithoutY()) SnappedEntry(kernel, selector, slot);
}

}  // namespace

void StatSumX2() {
  SnappedEntry(StatSumKernel, 0, SlotSumX2);
}
void StatSumX() {
  SnappedEntry(StatSumKernel, 0, SlotSumX);
}
void StatCountN() {
  SnappedEntry(StatCountKernel, 0, SlotCount);
}
void StatSumY2() {
  SnappedYEntry(StatSumKernel, SelectY, SlotSumY2);
}
void StatSumY() {
  SnappedYEntry(StatSumKernel, SelectY, SlotSumY);
}
void StatSumXY() {
  SnappedYEntry(StatSumXYKernel, 0, SlotSumXY);
}
// X3 and X4 run the same kernel; only the slot read back, 15 or 16, differs.
void StatSumX3() {
  SnappedEntry(StatPowerSumKernel, 0, SlotSumX3);
}
void StatSumX2Y() {
  SnappedYEntry(StatSumX2YKernel, 0, SlotSumX2Y);
}
void StatSumX4() {
  SnappedEntry(StatPowerSumKernel, 0, SlotSumX4);
}
// Minimum and maximum differ only by SelectHigh; x extremes are read from slot 8, y extremes from
// slot 9.
void StatMinX() {
  ExtremeEntry(0x00, SlotShiftX);
}
void StatMaxX() {
  ExtremeEntry(SelectHigh, SlotShiftX);
}
void StatMinY() {
  if (!RefusedWithoutY()) ExtremeEntry(SelectY, SlotShiftY);
}
void StatMaxY() {
  if (!RefusedWithoutY()) ExtremeEntry(SelectHigh | SelectY, SlotShiftY);
}
void StatMeanX() {
  SnappedEntry(StatMeanKernel, 0, SlotShiftX);
}
void StatMeanY() {
  // The mean kernel's result is read from slot 8 for y as well; SelectY chooses the column it
  // walks.
  SnappedYEntry(StatMeanKernel, SelectY, SlotShiftX);
}
// The deviation kernel leaves the population figure in slot 10 and the sample one in slot 11,
// whatever those slots are named; SelectVariance turns the deviation into the variance.
void StatPopSdX() {
  SnappedEntry(StatDeviationKernel, 0, SlotSumX);
}
void StatSampleSdX() {
  SnappedEntry(StatDeviationKernel, 0, SlotSumX2);
}
void StatPopSdY() {
  SnappedYEntry(StatDeviationKernel, SelectY, SlotSumX);
}
void StatSampleSdY() {
  SnappedYEntry(StatDeviationKernel, SelectY, SlotSumX2);
}
void StatPopVarX() {
  SnappedEntry(StatDeviationKernel, SelectVariance, SlotSumX);
}
void StatSampleVarX() {
  SnappedEntry(StatDeviationKernel, SelectVariance, SlotSumX2);
}
void StatPopVarY() {
  SnappedYEntry(StatDeviationKernel, SelectVariance | SelectY, SlotSumX);
}
void StatSampleVarY() {
  SnappedYEntry(StatDeviationKernel, SelectVariance | SelectY, SlotSumX2);
}

// (x - mean) / σx of the current data, into x's own place. The deviation cache is passed
// by so that the mean is recomputed into slot 8.
void StatStandardize() {
  const uint16_t argument = emu::Regs.ER(0);
  // A special argument is answered with its own kind and left as it is; no frame is built.
  if (StatIsSpecial(argument)) {
    emu::Regs.R[0] = StatKindOf(argument);
    return;
  }
  uint8_t kind = 0;
  {
    StatWorkFrame frame(argument);
    // SelectHigh without SelectVariance, so slot 10 ends up holding σx, the divisor below.
    emu::Regs.R[12] = SelectHigh;
    StatDeviationKernel();
    // The arithmetic runs on slot 2, and the argument is overwritten only at the end. Example: x =
    // 5, mean 3, σx = 2 gives (5 - 3) / 2 = 1.
    const uint16_t value = StatSlot(SlotValue);
    StatCopyNumber(value, argument);
    On(BcdSubAlt, value, StatSlot(SlotShiftX));
    On(BcdDiv, value, StatSlot(SlotSumX));
    kind = On(BcdAdjustKeepFlag, value);
    StatCopyNumber(argument, value);
  }
  emu::Regs.R[0] = kind;
}

}  // namespace fw

/*
 * Walks the list rows to build the sums the regressions and statistics use: n, Σv with Σv², Σxy,
 * Σx³ with Σx⁴, and Σx²y, each optionally with transformations, shifts and frequencies. Every
 * kernel reads its selector from R12 and sets up the walk with StatSetupWalk. For each row it
 * reuses the frame's scratch slots (SlotValue, SlotTemporary, SlotFrequency and the two
 * first/second sum slots), and at the end it copies the finished sums into their named slots. When
 * the selector has none of the kernel's blocking bits, the sums are kept in StatSumCache and
 * marked by a flag bit in STAT_FLAG_X or STAT_FLAG_Y, so a later such call loads them instead of
 * walking again.
 */
#include <array>

#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"

namespace fw {

namespace {

constexpr uint8_t NoData = 3;
// The special kind both sums get when the break key is seen during a walk.
constexpr uint8_t Broken = 1;

void ClearSlot(unsigned slot) {
  const BcdNumber zero{};
  StoreGroup(StatSlot(slot), zero.data(), BcdBytes);
}

uint16_t RowCell(uint16_t first, const StatWalk& walk, unsigned row) {
  return static_cast<uint16_t>(first + row * walk.stride);
}

// Returns 0x0F for a special first sum, 0xF0 for a special second sum, 0xFF for both and 0 for
// neither.
uint8_t TwoSumStatus() {
  return static_cast<uint8_t>((StatIsSpecial(StatSlot(SlotFirstSum)) ? 0x0F : 0) |
                              (StatIsSpecial(StatSlot(SlotSecondSum)) ? 0xF0 : 0));
}

bool BothSumsSpecial() {
  return StatIsSpecial(StatSlot(SlotFirstSum)) && StatIsSpecial(StatSlot(SlotSecondSum));
}

// The flag byte of the column a selector chooses.
emu::RamU8 ColumnFlags(uint8_t selector) {
  return (selector & SelectY) != 0 ? STAT_FLAG_Y : STAT_FLAG_X;
}

// 1/v, then ln, then the shift, as the selector asks.
void Transform(unsigned slot, uint8_t selector, unsigned shift_slot) {
  if ((selector & SelectReciprocal) != 0) On(BcdReciprocal, StatSlot(slot));
  if ((selector & SelectLog) != 0) On(BcdLn, StatSlot(slot));
  if ((selector & SelectShift) != 0) On(BcdSub, StatSlot(slot), StatSlot(shift_slot));
}

void Square(unsigned to, unsigned from) {
  StatCopyNumber(StatSlot(to), StatSlot(from));
  On(BcdSquare, StatSlot(to));
}

void Multiply(unsigned slot, unsigned by) {
  On(BcdMul, StatSlot(slot), StatSlot(by));
}

void Accumulate(unsigned sum, unsigned term) {
  On(BcdAdd, StatSlot(sum), StatSlot(term));
}

}  // namespace

void StatCountKernel() {
  ReturnSlot link;
  const StatWalk walk = StatSetupWalk(false);
  // With no rows, n is NoData and R0 is 0xF0.
  if (walk.rows == 0) {
    StatSetSpecial(StatSlot(SlotCount), NoData);
    emu::Regs.R[0] = 0xF0;
    return;
  }
  if (!walk.frequencies) {
    // Without frequencies, n is just the row count.
    On(BcdFromByte, StatSlot(SlotCount), walk.rows);
  } else {
    ClearSlot(SlotFrequency);
    // With frequencies, n is their sum, snapped after each addition. SlotValue and SlotFrequency
    // are overwritten.
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, RowCell(walk.frequency, walk, row));
      Accumulate(SlotFrequency, SlotValue);
      On(BcdAdjustKeepFlag, StatSlot(SlotFrequency));
    }
    StatCopyNumber(StatSlot(SlotCount), StatSlot(SlotFrequency));
  }
  emu::Regs.R[0] = 0;
}

void StatSumKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  const bool y = (selector & SelectY) != 0;
  // Any selector bit in 0xF2 makes these sums uncacheable.
  const bool cacheable = (selector & 0xF2) == 0;
  const uint8_t offset = y ? CacheSumY : CacheSumX;
  const emu::RamU8 flags = ColumnFlags(selector);
  const StatWalk walk = StatSetupWalk(false);
  bool loaded = false;
  if (walk.rows == 0) {
    StatSetSpecial(StatSlot(SlotFirstSum), NoData);
    StatSetSpecial(StatSlot(SlotSecondSum), NoData);
  } else if (cacheable && (flags & CachedSums) != 0) {
    StatCacheLoadSlots(offset, SlotFirstSum, true);
    loaded = true;
  } else {
    ClearSlot(SlotFirstSum);
    ClearSlot(SlotSecondSum);
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, RowCell(walk.value, walk, row));
      Transform(SlotValue, selector, y ? SlotShiftY : SlotShiftX);
      Square(SlotTemporary, SlotValue);
      // Both the value and its square are weighted by the row's frequency.
      if (walk.frequencies) {
        StatReadCell(SlotFrequency, RowCell(walk.frequency, walk, row));
        Multiply(SlotValue, SlotFrequency);
        Multiply(SlotTemporary, SlotFrequency);
      }
      Accumulate(SlotFirstSum, SlotValue);
      Accumulate(SlotSecondSum, SlotTemporary);
      // One special sum alone goes on, so that the other is still completed.
      if (BothSumsSpecial()) break;
      // The break poll runs only when the selector asks for it, after the row has been added.
      if ((selector & SelectBreakPoll) != 0 && StatBreakPressed()) {
        StatSetSpecial(StatSlot(SlotFirstSum), Broken);
        StatSetSpecial(StatSlot(SlotSecondSum), Broken);
        break;
      }
    }
  }
  // The sums are copied into the Σx, Σx² or Σy, Σy² slots on every path, including NoData and
  // Broken.
  StatCopyNumber(StatSlot(y ? SlotSumY : SlotSumX), StatSlot(SlotFirstSum));
  StatCopyNumber(StatSlot(y ? SlotSumY2 : SlotSumX2), StatSlot(SlotSecondSum));
  // A break returns 1 without caching.
  if (StatKindOf(StatSlot(SlotFirstSum)) == Broken) {
    emu::Regs.R[0] = Broken;
    return;
  }
  const uint8_t status = TwoSumStatus();
  // The sums are cached only after a fresh walk with rows, even when one of them is special.
  if (cacheable && walk.rows != 0 && !loaded) {
    flags = static_cast<uint8_t>(flags | CachedSums);
    StatCacheStoreSlots(offset, SlotFirstSum, true);
  }
  emu::Regs.R[0] = status;
}

void StatSumXYKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  const bool cacheable = (selector & 0xF2) == 0;
  // The walk is set up for two columns, so walk.second gives the y cell.
  const StatWalk walk = StatSetupWalk(true);
  bool loaded = false;
  if (walk.rows == 0) {
    StatSetSpecial(StatSlot(SlotTemporary), NoData);
  } else if (cacheable && (STAT_FLAG_X & CachedSumXY) != 0) {
    StatCacheLoadSlots(CacheSumXY, SlotTemporary, false);
    loaded = true;
  } else {
    ClearSlot(SlotTemporary);
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, RowCell(walk.value, walk, row));
      if ((selector & SelectReciprocal) != 0) On(BcdReciprocal, StatSlot(SlotValue));
      if ((selector & SelectLog) != 0) On(BcdLn, StatSlot(SlotValue));
      // SlotFrequency holds the y value here, and SelectHigh takes its ln. The frequency itself is
      // read into SlotFirstSum, overwriting it.
      StatReadCell(SlotFrequency, RowCell(walk.second, walk, row));
      if ((selector & SelectHigh) != 0) On(BcdLn, StatSlot(SlotFrequency));
      // The shifts are subtracted from both values after the transformations.
      if ((selector & SelectShift) != 0) {
        On(BcdSub, StatSlot(SlotValue), StatSlot(SlotShiftX));
        On(BcdSub, StatSlot(SlotFrequency), StatSlot(SlotShiftY));
      }
      if (walk.frequencies) {
        StatReadCell(SlotFirstSum, RowCell(walk.frequency, walk, row));
        Multiply(SlotValue, SlotFirstSum);
      }
      Multiply(SlotValue, SlotFrequency);
      Accumulate(SlotTemporary, SlotValue);
      // A special sum or a polled break ends the walk, and R0 is then its kind: 1 for a break.
      if (StatIsSpecial(StatSlot(SlotTemporary))) break;
      if ((selector & SelectBreakPoll) != 0 && StatBreakPressed()) {
        StatSetSpecial(StatSlot(SlotTemporary), Broken);
        break;
      }
    }
  }
  StatCopyNumber(StatSlot(SlotSumXY), StatSlot(SlotTemporary));
  if (cacheable && walk.rows != 0 && !loaded) {
    STAT_FLAG_X = static_cast<uint8_t>(STAT_FLAG_X | CachedSumXY);
    StatCacheStoreSlots(CacheSumXY, SlotTemporary, false);
  }
  emu::Regs.R[0] = StatKindOf(StatSlot(SlotTemporary));
}

void StatPowerSumKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  // Here only the 0xF0 bits block the cache.
  const bool cacheable = (selector & 0xF0) == 0;
  const StatWalk walk = StatSetupWalk(false);
  bool loaded = false;
  if (walk.rows == 0) {
    StatSetSpecial(StatSlot(SlotFirstSum), NoData);
    StatSetSpecial(StatSlot(SlotSecondSum), NoData);
  } else if (cacheable && (STAT_FLAG_X & CachedPowerSums) != 0) {
    StatCacheLoadSlots(CacheSumX3, SlotFirstSum, true);
    loaded = true;
  } else {
    ClearSlot(SlotFirstSum);
    ClearSlot(SlotSecondSum);
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, RowCell(walk.value, walk, row));
      if ((selector & SelectShift) != 0) On(BcdSub, StatSlot(SlotValue), StatSlot(SlotShiftX));
      // For v = 2: SlotTemporary is 2, SlotValue becomes 4 and then 8, and SlotTemporary becomes
      // 16.
      StatCopyNumber(StatSlot(SlotTemporary), StatSlot(SlotValue));
      On(BcdSquare, StatSlot(SlotValue));
      Multiply(SlotValue, SlotTemporary);  // the third power
      Multiply(SlotTemporary, SlotValue);  // the fourth power
      if (walk.frequencies) {
        StatReadCell(SlotFrequency, RowCell(walk.frequency, walk, row));
        Multiply(SlotValue, SlotFrequency);
        Multiply(SlotTemporary, SlotFrequency);
      }
      Accumulate(SlotFirstSum, SlotValue);
      Accumulate(SlotSecondSum, SlotTemporary);
      // This walk makes no break poll.
      if (BothSumsSpecial()) break;
    }
  }
  // Σx³ and Σx⁴ are cached together at CacheSumX3, and only after a fresh walk with rows.
  StatCopyNumber(StatSlot(SlotSumX3), StatSlot(SlotFirstSum));
  StatCopyNumber(StatSlot(SlotSumX4), StatSlot(SlotSecondSum));
  const uint8_t status = TwoSumStatus();
  if (cacheable && walk.rows != 0 && !loaded) {
    STAT_FLAG_X = static_cast<uint8_t>(STAT_FLAG_X | CachedPowerSums);
    StatCacheStoreSlots(CacheSumX3, SlotFirstSum, true);
  }
  emu::Regs.R[0] = status;
}

void StatSumX2YKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  const bool cacheable = (selector & 0xF0) == 0;
  const StatWalk walk = StatSetupWalk(true);
  bool loaded = false;
  if (walk.rows == 0) {
    StatSetSpecial(StatSlot(SlotTemporary), NoData);
  } else if (cacheable && (STAT_FLAG_X & CachedSumX2Y) != 0) {
    StatCacheLoadSlots(CacheSumX2Y, SlotTemporary, false);
    loaded = true;
  } else {
    ClearSlot(SlotTemporary);
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, RowCell(walk.value, walk, row));
      // y goes into SlotFrequency and the frequency into SlotFirstSum, as in StatSumXYKernel.
      StatReadCell(SlotFrequency, RowCell(walk.second, walk, row));
      if ((selector & SelectShift) != 0) {
        On(BcdSub, StatSlot(SlotValue), StatSlot(SlotShiftX));
        On(BcdSub, StatSlot(SlotFrequency), StatSlot(SlotShiftY));
      }
      // Only the shifted x is squared, so each row adds (x − x0)²·(y − y0)·f. This walk has no
      // break poll.
      On(BcdSquare, StatSlot(SlotValue));
      if (walk.frequencies) {
        StatReadCell(SlotFirstSum, RowCell(walk.frequency, walk, row));
        Multiply(SlotValue, SlotFirstSum);
      }
      Multiply(SlotValue, SlotFrequency);
      Accumulate(SlotTemporary, SlotValue);
      if (StatIsSpecial(StatSlot(SlotTemporary))) break;
    }
  }
  StatCopyNumber(StatSlot(SlotSumX2Y), StatSlot(SlotTemporary));
  // Cached under CachedSumX2Y in STAT_FLAG_X, and only after a fresh walk with rows.
  if (cacheable && walk.rows != 0 && !loaded) {
    STAT_FLAG_X = static_cast<uint8_t>(STAT_FLAG_X | CachedSumX2Y);
    StatCacheStoreSlots(CacheSumX2Y, SlotTemporary, false);
  }
  emu::Regs.R[0] = StatKindOf(StatSlot(SlotTemporary));
}

}  // namespace fw

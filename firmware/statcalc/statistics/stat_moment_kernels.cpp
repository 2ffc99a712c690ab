/*
 * Computes a column's extreme, its mean and its deviations over the rows of the statistics list,
 * working in the frame ER14 points at and leaving a status in R0. Each kernel walks the rows
 * StatSetupWalk sets up and reads cells into scratch slots. In the plain cases a kernel keeps its
 * result in StatSumCache under a flag bit of the column's STAT_FLAG_X or STAT_FLAG_Y byte.
 * StatMeanKernel runs the count and sum kernels, and StatDeviationKernel runs the mean kernel, so
 * the selector in R12 is shared down those calls.
 */
#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"

namespace fw {

namespace {

// The special kind written when there are no rows to use.
constexpr uint8_t NoData = 3;
// Bits 4-6 (transformations) and bit 7 (no cache) of the selector.
constexpr uint8_t ExtremeTransforms = 0x70;
// Any of these four selector bits keeps the deviation kernel from using or filling the cache.
constexpr uint8_t NoDeviationCache = 0xF0;

emu::RamU8 ColumnFlags(bool y) {
  return y ? STAT_FLAG_Y : STAT_FLAG_X;
}

bool IsZeroFrequency(uint16_t cell) {
  return On(BcdSignOf, cell) == BcdSignZero;
}

// A row's value made comparable: mark dropped, in plain decimal form, 1/v when asked.
void PrepareValue(unsigned slot, uint16_t cell, uint8_t selector) {
  StatReadCell(slot, cell);
  On(BcdNormalizeCode3, StatSlot(slot));
  if ((selector & SelectReciprocal) != 0) On(BcdReciprocal, StatSlot(slot));
}

}  // namespace

void StatExtremeKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  const bool y = (selector & SelectY) != 0;
  const bool maximum = (selector & SelectHigh) != 0;
  // Only an untransformed extreme may come from the cache or go into it.
  const bool plain = (selector & ExtremeTransforms) == 0;
  const uint8_t offset = y ? (maximum ? CacheMaxY : CacheMinY) : (maximum ? CacheMaxX : CacheMinX);
  const uint8_t bit = maximum ? CachedMax : CachedMin;
  const emu::RamU8 flags = ColumnFlags(y);
  const StatWalk walk = StatSetupWalk(false);
  const uint16_t extreme = StatSlot(SlotFrequency);
  bool cached = false;
  if (walk.rows == 0) {
    StatSetSpecial(extreme, NoData);
  } else if (plain && (flags & bit) != 0) {
    StatCacheLoadSlots(offset, SlotFrequency, false);
    cached = true;
  } else {
    // Zero-frequency rows are passed over only for plain extremes. With a transformation, every
    // row counts.
    const bool skipping = walk.frequencies && plain;
    // The frequency is the last number of the row.
    const unsigned to_frequency = walk.stride - (y ? 2 * BcdBytes : BcdBytes);
    auto cell = [&](unsigned row) { return static_cast<uint16_t>(walk.value + row * walk.stride); };
    auto passed_over = [&](unsigned row) {
      return skipping && IsZeroFrequency(static_cast<uint16_t>(cell(row) + to_frequency));
    };
    unsigned first = 0;
    while (first < walk.rows && passed_over(first)) ++first;
    if (first == walk.rows) {
      StatSetSpecial(extreme, NoData);
    } else {
      PrepareValue(SlotFrequency, cell(first), selector);
      // The loop starts again at the seed row; comparing that row with itself changes nothing.
      for (unsigned row = first; row < walk.rows; ++row) {
        if (passed_over(row)) continue;
        PrepareValue(SlotValue, cell(row), selector);
        const uint8_t relation = On(BcdCompare, extreme, StatSlot(SlotValue));
        // A maximum is replaced when it is less than the row's value and a minimum when it is
        // greater, so on a tie the earlier row is kept.
        if (relation == (maximum ? BcdLess : BcdGreater)) StatCopyNumber(extreme, StatSlot(SlotValue));
      }
      // ln is taken once, on the chosen value, not on each row.
      if ((selector & SelectLog) != 0) On(BcdLn, extreme);
    }
  }
  // The extreme, even a NoData one, also becomes x0 or y0 for the shifted sums.
  StatCopyNumber(StatSlot(y ? SlotShiftY : SlotShiftX), extreme);
  // A freshly walked plain extreme is stored and its flag bit set. The no-row case stores nothing.
  if (plain && walk.rows != 0 && !cached) {
    StatCacheStoreSlots(offset, SlotFrequency, false);
    flags = static_cast<uint8_t>(flags | bit);
  }
  emu::Regs.R[0] = StatKindOf(extreme);
}

void StatMeanKernel() {
  ReturnSlot link;
  const bool y = (emu::Regs.R[12] & SelectY) != 0;
  // The count comes first. With no rows the mean is NoData and the sum kernel is not run.
  StatCountKernel();
  if (emu::Regs.R[0] != 0) {
    StatSetSpecial(StatSlot(SlotShiftX), NoData);
  } else {
    // The sum kernel runs with the caller's selector still in R12, and its status is not checked.
    // Dividing in place leaves the mean in the Σx or Σy slot as well.
    StatSumKernel();
    const uint16_t sum = StatSlot(y ? SlotSumY : SlotSumX);
    On(BcdDiv, sum, StatSlot(SlotCount));
    StatCopyNumber(StatSlot(SlotShiftX), sum);
  }
  emu::Regs.R[0] = StatKindOf(StatSlot(SlotShiftX));
}

void StatDeviationKernel() {
  ReturnSlot link;
  const uint8_t selector = emu::Regs.R[12];
  const bool y = (selector & SelectY) != 0;
  const bool cacheable = (selector & NoDeviationCache) == 0;
  const bool variance = (selector & SelectVariance) != 0;
  const uint8_t offset = y ? CacheSquaredDeviationsY : CacheSquaredDeviationsX;
  const emu::RamU8 flags = ColumnFlags(y);
  const uint16_t population = StatSlot(SlotValue);
  const uint16_t sample = StatSlot(SlotTemporary);
  auto finish = [&] {
    StatCopyNumber(StatSlot(SlotSumX), population);
    StatCopyNumber(StatSlot(SlotSumX2), sample);
    emu::Regs.R[0] =
        static_cast<uint8_t>((StatIsSpecial(population) ? 0x0F : 0) | (StatIsSpecial(sample) ? 0xF0 : 0));
  };
  // With no rows both results are NoData, and R0 becomes 0xFF.
  if (StatRowsInList(StatRowStride()) == 0) {
    StatSetSpecial(population, NoData);
    StatSetSpecial(sample, NoData);
    finish();
    return;
  }
  // On a cache hit, the sum of squared deviations comes back into SlotTemporary. The count kernel
  // is then run, because the mean kernel that would set n is skipped.
  if (cacheable && (flags & CachedSquaredDeviations) != 0) {
    StatCacheLoadSlots(offset, SlotTemporary, false);
    StatCountKernel();
  } else {
    StatMeanKernel();
    const StatWalk walk = StatSetupWalk(false);
    const BcdNumber zero{};
    StoreGroup(sample, zero.data(), BcdBytes);
    // Each row adds (v − mean)², times its frequency when there are frequencies, to the sum. The
    // population slot holds each row's term while it is built.
    for (unsigned row = 0; row < walk.rows; ++row) {
      StatReadCell(SlotValue, static_cast<uint16_t>(walk.value + row * walk.stride));
      On(BcdSub, population, StatSlot(SlotShiftX));
      On(BcdSquare, population);
      if (walk.frequencies) {
        StatReadCell(SlotFrequency, static_cast<uint16_t>(walk.frequency + row * walk.stride));
        On(BcdMul, population, StatSlot(SlotFrequency));
      }
      On(BcdAdd, sample, population);
      // A special sum ends the walk at once, without caching, and both results take that special
      // value.
      if (StatIsSpecial(sample)) {
        StatCopyNumber(population, sample);
        finish();
        return;
      }
    }
    if (cacheable) {
      flags = static_cast<uint8_t>(flags | CachedSquaredDeviations);
      StatCacheStoreSlots(offset, SlotTemporary, false);
    }
  }
  // Divisors n and n - 1.
  StatCopyNumber(population, sample);
  // n is copied into SlotFrequency so it can be lowered to n − 1 without touching n; SlotFirstSum
  // is overwritten to hold the 1. For a sum of 8 with n = 4, the population variance is 2 and the
  // sample variance is 8/3.
  StatCopyNumber(StatSlot(SlotFrequency), StatSlot(SlotCount));
  On(BcdDiv, population, StatSlot(SlotFrequency));
  if (!variance) On(BcdSqrt, population);
  On(BcdSetSmallInt, StatSlot(SlotFirstSum), 1);
  On(BcdSub, StatSlot(SlotFrequency), StatSlot(SlotFirstSum));
  On(BcdDiv, sample, StatSlot(SlotFrequency));
  if (!variance) On(BcdSqrt, sample);
  finish();
}

}  // namespace fw

// The straight-line regressions (every type but the quadratic), their sums and the sum
// cache, and the coefficient entries a, b and c.
#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/regression_tables.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/statcalc/statistics/regression_steps.h"
#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

// The kernels' selectors of one type's sums.
struct SumSelectors {
  uint8_t extreme_x, extreme_y, sum_x, sum_y, sum_xy;
};
// Each row gives, in field order, the selectors for x0, y0, Σx with Σx², Σy with Σy², and Σxy.
// ShiftsAndCount also passes extreme_x to the count kernel.
constexpr SumSelectors LinearSums{0x10, 0x11, 0x12, 0x13, 0x12};
constexpr SumSelectors LogarithmicSums{0x50, 0x11, 0x52, 0x13, 0x52};
constexpr SumSelectors ExponentialSums{0x10, 0x51, 0x12, 0x53, 0x92};
constexpr SumSelectors PowerSums{0x50, 0x51, 0x52, 0x53, 0xD2};
constexpr SumSelectors InverseSums{0x30, 0x11, 0x32, 0x13, 0x32};

// Slots 17 down to 10 lie in address order from slot 17 on.
constexpr unsigned CachedSlots = SlotSumX2Y - SlotSumX + 1;
// The cache is copied CacheGroup bytes at a time, so the static_assert keeps each copy loop from
// running past the eight slots.
constexpr uint16_t CacheBytes = CachedSlots * BcdBytes;
constexpr uint16_t CacheGroup = 8;
static_assert(CacheBytes % CacheGroup == 0);

// Runs one kernel with the selector in R12 and returns the R0 status it leaves.
uint8_t Kernel(void (*kernel)(), uint8_t selector) {
  emu::Regs.R[12] = selector;
  kernel();
  return emu::Regs.R[0];
}

// A sum kernel's status as the sums routines pass it on: 1 a break, else any failure 0xF0.
uint8_t SumStatus(uint8_t status) {
  return status == BreakError || status == 0 ? status : RegSumsFailed;
}

// x0, y0, the break poll and n: what every call computes afresh.
uint8_t ShiftsAndCount(uint8_t extreme_x, uint8_t extreme_y) {
  // Any nonzero status from an extreme or from the count becomes RegSumsFailed. x0 and y0 reach
  // the frame's shift slots before any sum kernel runs.
  if (Kernel(StatExtremeKernel, extreme_x) != 0) return RegSumsFailed;
  if (Kernel(StatExtremeKernel, extreme_y) != 0) return RegSumsFailed;
  if (StatBreakPressed()) return BreakError;
  if (Kernel(StatCountKernel, extreme_x) != 0) return RegSumsFailed;
  return 0;
}

uint8_t TypeSums(const SumSelectors& s) {
  if (const uint8_t status = ShiftsAndCount(s.extreme_x, s.extreme_y); status != 0) return status;
  // While IsStatBIOSok is 1, the eight slots from Σx to Σx²y come from the cache instead of the
  // sum kernels. x0, y0 and n have still been recomputed above.
  if (IsStatBIOSok == 1) {
    LoadStatSumCache();
    return 0;
  }
  // A failing kernel stops the ones after it. Only a clean pass over all three stores the cache,
  // which also sets IsStatBIOSok.
  if (const uint8_t status = SumStatus(Kernel(StatSumKernel, s.sum_x)); status != 0) return status;
  if (const uint8_t status = SumStatus(Kernel(StatSumKernel, s.sum_y)); status != 0) return status;
  if (const uint8_t status = SumStatus(Kernel(StatSumXYKernel, s.sum_xy)); status != 0) return status;
  StoreStatSumCache();
  return 0;
}

void RunSums(const SumSelectors& s) {
  // R0 carries the status back to StraightLineFit, which reads R0 after each step.
  ReturnSlot link;
  emu::Regs.R[0] = TypeSums(s);
}

enum class BackTransform { None, ExpA, ExpAB };

// The straight-line fit of one type's sums, its back-transformation and, for the linear
// type, the exchange that makes a the slope.
uint8_t StraightLineFit(void (*sums)(), BackTransform back, bool linear) {
  // The sums, b and a each leave their status in R0, and the order matters: a uses b, and the
  // shift back uses both.
  auto fit = [&]() -> uint8_t {
    for (void (*step)() : {sums, RegSlopeB, RegInterceptA}) {
      step();
      if (emu::Regs.R[0] != 0) return emu::Regs.R[0];
    }
    RegShiftBackA();
    // ExpAB turns b into e^b and snaps it. A nonzero kind from that snap fails the fit.
    if (back == BackTransform::ExpAB) {
      On(BcdExp, StatSlot(SlotCoefB));
      if (const uint8_t kind = On(BcdAdjustKeepFlag, StatSlot(SlotCoefB)); kind != 0) return kind;
    }
    // Both exponential variants replace a by e^a only after the shift back.
    if (back != BackTransform::None) On(BcdExp, StatSlot(SlotCoefA));
    RegSnapA();
    if (emu::Regs.R[0] != 0) return emu::Regs.R[0];
    if (linear) RegSwapAB();
    return 0;
  };
  const uint8_t status = fit();
  if (status == 0) return 0;
  // Any failure other than a break is reported as MathError, and a and b are both set to that
  // special value, so neither keeps a partial result.
  const uint8_t kind = status == BreakError ? BreakError : MathError;
  StatSetSpecial(StatSlot(SlotCoefA), kind);
  StatSetSpecial(StatSlot(SlotCoefB), kind);
  return kind;
}

void RunDriver(void (*sums)(), BackTransform back, bool linear = false) {
  ReturnSlot link;
  emu::Regs.R[0] = StraightLineFit(sums, back, linear);
}

// Exchanges slot a with another slot through a local copy: a is saved, then overwritten by the
// other slot, then the saved bytes go into the other slot.
void SwapSlots(unsigned other) {
  BcdNumber held{};
  LoadGroup(StatSlot(SlotCoefA), held.data(), BcdBytes);
  StatCopyNumber(StatSlot(SlotCoefA), StatSlot(other));
  StoreGroup(StatSlot(other), held.data(), BcdBytes);
}

// Builds the frame, fits, snaps the result slot and hands it over.
void CoefficientEntry(void (*fit)(), unsigned slot) {
  // The destination is read from ER0 before the fit runs, because the fit rewrites R0.
  const uint16_t destination = emu::Regs.ER(0);
  if (!RegressionSubModeInRange()) {
    emu::Regs.R[0] = RefuseOutsideRegression(destination);
    return;
  }
  uint8_t kind = 0;
  {
    // The result is copied into frame.Destination() inside the block, while the frame still
    // exists. R0 is set only after the frame is gone.
    StatWorkFrame frame(destination);
    fit();
    // R0 ends as the kind from snapping the chosen slot, not as the fit's own status.
    kind = On(BcdAdjustKeepFlag, StatSlot(slot));
    StatCopyNumber(frame.Destination(), StatSlot(slot));
  }
  emu::Regs.R[0] = kind;
}

// R0 = 1 makes RegSwapAC exchange slots a and c after QuadRegCoefficients.
void QuadraticWithAFirst() {
  QuadRegCoefficients();
  emu::Regs.R[0] = 1;
  RegSwapAC();
}

}  // namespace

bool RegressionSubModeInRange() {
  return MODE_sub >= FirstRegressionSubMode && MODE_sub <= LastRegressionSubMode;
}

uint8_t RefuseOutsideRegression(uint16_t destination) {
  StatSetSpecial(destination, MathError);
  return MathError;
}

void RegCopy(unsigned to, unsigned from) {
  StatCopyNumber(StatSlot(to), StatSlot(from));
}

uint8_t RegTimes(unsigned to, unsigned from, unsigned by) {
  RegCopy(to, from);
  return On(BcdMul, StatSlot(to), StatSlot(by));
}

uint8_t RegApply(void (*entry)(), unsigned slot, unsigned other) {
  return On(entry, StatSlot(slot), StatSlot(other));
}

uint8_t RegSnap(unsigned slot) {
  return On(BcdAdjustKeepFlag, StatSlot(slot));
}

void RegSetSmallInt(unsigned slot, uint8_t value) {
  emu::Regs.SetER(0, StatSlot(slot));
  emu::Regs.R[2] = value;
  BcdSetSmallInt();
}

// Returns false for zero, for a negative n, and for anything else BcdSignOf does not report as
// BcdSignPositive. RegSlopeB relies on this to stop before dividing.
bool RegCountPositive() {
  return On(BcdSignOf, StatSlot(SlotCount)) == BcdSignPositive;
}

void RegressionCoefA() {
  CoefficientEntry(
      [] {
        // The quadratic type reads a through the a/c exchange. Every other type runs the
        // straight-line driver.
        if (MODE_sub == QuadraticSubMode)
          QuadraticWithAFirst();
        else
          RunRegressionDriver();
      },
      SlotCoefA);
}

void RegressionCoefB() {
  CoefficientEntry(
      [] {
        // For the quadratic type, b is read as QuadRegCoefficients leaves it, with no exchange.
        if (MODE_sub == QuadraticSubMode)
          QuadRegCoefficients();
        else
          RunRegressionDriver();
      },
      SlotCoefB);
}

void RegressionCoefC() {
  // c is read after the same a/c exchange, in any sub-mode that passes the range check.
  CoefficientEntry(QuadraticWithAFirst, SlotCoefC);
}

void RunRegressionDriver() {
  ReturnSlot link;
  // The range check guards the table index, MODE_sub minus FirstRegressionSubMode.
  if (!RegressionSubModeInRange()) {
    StatSetSpecial(StatSlot(SlotCoefA), MathError);
    StatSetSpecial(StatSlot(SlotCoefB), MathError);
    emu::Regs.R[0] = MathError;
    return;
  }
  RegressionDriverTable[MODE_sub - FirstRegressionSubMode]();
}

void RegDriverLinear() {
  // Only the linear type exchanges a and b afterwards.
  RunDriver(RegSumsLinear, BackTransform::None, true);
}
void RegDriverLogarithmic() {
  RunDriver(RegSumsLogarithmic, BackTransform::None);
}
void RegDriverExponential() {
  RunDriver(RegSumsExponential, BackTransform::ExpA);
}
void RegDriverAbExponential() {
  // Uses the same sums as RegDriverExponential. Only the back-transformation differs, taking e^b
  // as well as e^a.
  RunDriver(RegSumsExponential, BackTransform::ExpAB);
}
void RegDriverPower() {
  RunDriver(RegSumsPower, BackTransform::ExpA);
}
void RegDriverInverse() {
  RunDriver(RegSumsInverse, BackTransform::None);
}

// In the quadratic sub-mode the linear sums are the quadratic ones, so that a cache stored
// there always holds Σx³, Σx⁴ and Σx²y as well.
void RegSumsLinear() {
  if (MODE_sub == QuadraticSubMode) {
    QuadRegSums();
    return;
  }
  RunSums(LinearSums);
}
void RegSumsLogarithmic() {
  RunSums(LogarithmicSums);
}
void RegSumsExponential() {
  RunSums(ExponentialSums);
}
void RegSumsPower() {
  RunSums(PowerSums);
}
void RegSumsInverse() {
  RunSums(InverseSums);
}

// b = (nΣxy − ΣxΣy) / (nΣx² − (Σx)²)
void RegSlopeB() {
  ReturnSlot link;
  // Without a positive n only b is set here. StraightLineFit then marks a as well.
  if (!RegCountPositive()) {
    StatSetSpecial(StatSlot(SlotCoefB), MathError);
    emu::Regs.R[0] = MathError;
    return;
  }
  // Slots 2, 3 and 4 are scratch: slot 2 gets nΣxy − ΣxΣy, slot 3 gets nΣx² − (Σx)², and then slot
  // 2 is divided by slot 3. For n = 3, Σx = 6, Σy = 12, Σxy = 28 and Σx² = 14, this gives (84 −
  // 72) / (42 − 36) = 2.
  RegTimes(2, SlotCount, SlotSumXY);
  RegTimes(4, SlotSumX, SlotSumY);
  RegApply(BcdSub, 2, 4);
  RegTimes(3, SlotCount, SlotSumX2);
  RegCopy(4, SlotSumX);
  On(BcdSquare, StatSlot(4));
  RegApply(BcdSub, 3, 4);
  RegApply(BcdDiv, 2, 3);
  RegSnap(2);
  RegCopy(SlotCoefB, 2);
  // R0 is the kind of the snapped quotient, which is nonzero when the quotient is special, and a
  // nonzero R0 stops the fit.
  emu::Regs.R[0] = StatKindOf(StatSlot(2));
}

// a = (Σy − bΣx) / n
void RegInterceptA() {
  ReturnSlot link;
  // Uses b as RegSlopeB left it. With the sums above, a = (12 − 2·6) / 3 = 0.
  RegCopy(4, SlotSumY);
  RegTimes(2, SlotCoefB, SlotSumX);
  RegApply(BcdSub, 4, 2);
  RegApply(BcdDiv, 4, SlotCount);
  RegSnap(4);
  RegCopy(SlotCoefA, 4);
  emu::Regs.R[0] = StatKindOf(StatSlot(4));
}

// a = a − b·x0 + y0: the fit of the shifted data made a fit of the data.
void RegShiftBackA() {
  ReturnSlot link;
  // With x0 = 1 and y0 = 2, a shifted fit of a = 0, b = 2 gives 0 − 2·1 + 2 = 0. This step sets no
  // R0, and StraightLineFit does not check one.
  RegCopy(4, SlotCoefA);
  RegTimes(3, SlotCoefB, SlotShiftX);
  RegApply(BcdSub, 4, 3);
  RegApply(BcdAdd, 4, SlotShiftY);
  RegCopy(SlotCoefA, 4);
}

void RegSnapA() {
  ReturnSlot link;
  emu::Regs.R[0] = RegSnap(SlotCoefA);
}

void RegSwapAB() {
  // R0 is RegSwapAC's input: 0 picks b and 1 picks c.
  emu::Regs.R[0] = 0;
  RegSwapAC();
}

void RegSwapAC() {
  SwapSlots(emu::Regs.R[0] == 0 ? SlotCoefB : SlotCoefC);
}

void LoadStatSumCache() {
  // Slot Σx²y has the lowest address, so the eight slots are filled upward from it, in
  // CacheGroup-byte groups, from CALSTATDATA.
  for (uint16_t at = 0; at < CacheBytes; at = static_cast<uint16_t>(at + CacheGroup)) {
    uint8_t group[CacheGroup] = {};
    LoadGroup(static_cast<uint16_t>(CALSTATDATA.Address() + at), group, CacheGroup);
    StoreGroup(static_cast<uint16_t>(StatSlot(SlotSumX2Y) + at), group, CacheGroup);
  }
  emu::Regs.R[0] = 0;
}

void StoreStatSumCache() {
  // Raising IsStatBIOSok here makes the next TypeSums load these slots instead of recomputing
  // them.
  IsStatBIOSok = 1;
  for (uint16_t at = 0; at < CacheBytes; at = static_cast<uint16_t>(at + CacheGroup)) {
    uint8_t group[CacheGroup] = {};
    LoadGroup(static_cast<uint16_t>(StatSlot(SlotSumX2Y) + at), group, CacheGroup);
    StoreGroup(static_cast<uint16_t>(CALSTATDATA.Address() + at), group, CacheGroup);
  }
  emu::Regs.R[0] = 0;
}

}  // namespace fw

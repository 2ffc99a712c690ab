// The quadratic regression y = c2·x² + c1·x + c0: the normal equations over the sums of
// the data shifted by their minima, solved by Cramer's rule and shifted back.
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/statistics/regression.h"
#include "firmware/statcalc/statistics/regression_steps.h"
#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"

namespace fw {

namespace {

// While the coefficients are formed, slot 18 holds Qxx and slots 14-17 the centred sums.
constexpr unsigned SlotQxx = SlotCoefA;
constexpr unsigned SlotQxy = SlotSumXY;
constexpr unsigned SlotQx3 = SlotSumX3;
constexpr unsigned SlotQx4 = SlotSumX4;
constexpr unsigned SlotQx2y = SlotSumX2Y;

uint8_t Kernel(void (*kernel)(), uint8_t selector) {
  emu::Regs.R[12] = selector;
  kernel();
  return emu::Regs.R[0];
}

uint8_t PolledSum(void (*kernel)(), uint8_t selector) {
  const uint8_t status = Kernel(kernel, selector);
  return status == 0 || status == BreakError ? status : RegSumsFailed;
}

uint8_t UnpolledSum(void (*kernel)(), uint8_t selector) {
  if (Kernel(kernel, selector) != 0) return RegSumsFailed;
  return StatBreakPressed() ? BreakError : 0;
}

// The cache belongs to the quadratic sub-mode's own sums: elsewhere it may hold another
// type's logarithmic or reciprocal sums, and sums stored here would be read there as its.
uint8_t Sums() {
  if (Kernel(StatExtremeKernel, 0x10) != 0) return RegSumsFailed;
  if (Kernel(StatExtremeKernel, 0x11) != 0) return RegSumsFailed;
  if (StatBreakPressed()) return BreakError;
  if (Kernel(StatCountKernel, 0x10) != 0) return RegSumsFailed;
  const bool cached = MODE_sub == QuadraticSubMode;
  if (cached && IsStatBIOSok == 1) {
    LoadStatSumCache();
    return 0;
  }
  if (const uint8_t status = PolledSum(StatSumKernel, 0x12); status != 0) return status;
  if (const uint8_t status = PolledSum(StatSumKernel, 0x13); status != 0) return status;
  if (const uint8_t status = PolledSum(StatSumXYKernel, 0x12); status != 0) return status;
  if (const uint8_t status = UnpolledSum(StatPowerSumKernel, 0x10); status != 0) return status;
  if (const uint8_t status = UnpolledSum(StatSumX2YKernel, 0x10); status != 0) return status;
  if (cached) StoreStatSumCache();
  return 0;
}

// One block of the centring: sum := sum·n − first·second (first squared when second is 0).
uint8_t Centre(unsigned sum, unsigned first, unsigned second) {
  if (second == 0) {
    RegCopy(2, first);
    On(BcdSquare, StatSlot(2));
  } else {
    RegTimes(2, first, second);
  }
  RegApply(BcdMul, sum, SlotCount);
  return RegApply(BcdSub, sum, 2);
}

// slot 2 := (p·q − r·s) / D, snapped, into `to`.
uint8_t Cramer(unsigned p, unsigned q, unsigned r, unsigned s, unsigned to) {
  QuadRegDeterminant();
  RegTimes(2, p, q);
  RegTimes(3, r, s);
  RegApply(BcdSub, 2, 3);
  RegApply(BcdDiv, 2, 4);
  const uint8_t kind = RegSnap(2);
  RegCopy(to, 2);
  return kind;
}

uint8_t Coefficients() {
  QuadRegSums();
  if (emu::Regs.R[0] != 0) return emu::Regs.R[0];
  if (!RegCountPositive()) return MathError;
  for (void (*step)() : {QuadRegCentredSums, QuadRegLinearCoef, QuadRegSquareCoef, QuadRegConstant,
                         QuadRegShiftConstant, QuadRegShiftLinear}) {
    step();
    if (emu::Regs.R[0] != 0) return emu::Regs.R[0];
  }
  return 0;
}

}  // namespace

void QuadRegSums() {
  ReturnSlot link;
  emu::Regs.R[0] = Sums();
}

void QuadRegCoefficients() {
  ReturnSlot link;
  const uint8_t status = Coefficients();
  if (status != 0) {
    const uint8_t kind = status == BreakError ? BreakError : MathError;
    for (unsigned slot : {SlotCoefC, SlotCoefB, SlotCoefA}) StatSetSpecial(StatSlot(slot), kind);
    emu::Regs.R[0] = kind;
    return;
  }
  emu::Regs.R[0] = 0;
}

void QuadRegCentredSums() {
  ReturnSlot link;
  auto centred = []() -> uint8_t {
    RegCopy(2, SlotSumX);
    On(BcdSquare, StatSlot(2));
    RegCopy(3, SlotSumX2);
    RegApply(BcdMul, 3, SlotCount);
    RegApply(BcdSub, 3, 2);
    RegCopy(SlotQxx, 3);
    if (const uint8_t kind = StatKindOf(StatSlot(3)); kind != 0) return kind;
    if (const uint8_t kind = Centre(SlotQxy, SlotSumX, SlotSumY); kind != 0) return kind;
    if (const uint8_t kind = Centre(SlotQx3, SlotSumX, SlotSumX2); kind != 0) return kind;
    if (const uint8_t kind = Centre(SlotQx4, SlotSumX2, 0); kind != 0) return kind;
    return Centre(SlotQx2y, SlotSumX2, SlotSumY);
  };
  emu::Regs.R[0] = centred();
}

// D = Qxx·Qx4 − Qx3², into slot 4.
void QuadRegDeterminant() {
  ReturnSlot link;
  RegTimes(4, SlotQxx, SlotQx4);
  RegCopy(2, SlotQx3);
  On(BcdSquare, StatSlot(2));
  emu::Regs.R[0] = RegApply(BcdSub, 4, 2);
}

// c1' = (Qxy·Qx4 − Qx2y·Qx3) / D
void QuadRegLinearCoef() {
  ReturnSlot link;
  emu::Regs.R[0] = Cramer(SlotQxy, SlotQx4, SlotQx2y, SlotQx3, SlotCoefB);
}

// c2 = (Qx2y·Qxx − Qxy·Qx3) / D
void QuadRegSquareCoef() {
  ReturnSlot link;
  emu::Regs.R[0] = Cramer(SlotQx2y, SlotQxx, SlotQxy, SlotQx3, SlotCoefC);
}

// c0' = (Σy − c1'Σx − c2Σx²) / n
void QuadRegConstant() {
  ReturnSlot link;
  RegCopy(2, SlotSumY);
  RegTimes(3, SlotCoefB, SlotSumX);
  RegApply(BcdSub, 2, 3);
  RegTimes(3, SlotCoefC, SlotSumX2);
  RegApply(BcdSub, 2, 3);
  RegApply(BcdDiv, 2, SlotCount);
  const uint8_t kind = RegSnap(2);
  RegCopy(SlotCoefA, 2);
  emu::Regs.R[0] = kind;
}

// c0 = c0' − c1'·x0 + c2·x0² + y0, with c1' still unshifted.
void QuadRegShiftConstant() {
  ReturnSlot link;
  RegCopy(3, SlotCoefA);
  RegTimes(2, SlotCoefB, SlotShiftX);
  RegApply(BcdSub, 3, 2);
  RegCopy(2, SlotShiftX);
  On(BcdSquare, StatSlot(2));
  RegApply(BcdMul, 2, SlotCoefC);
  RegApply(BcdAdd, 3, 2);
  RegApply(BcdAdd, 3, SlotShiftY);
  const uint8_t kind = RegSnap(3);
  RegCopy(SlotCoefA, 3);
  emu::Regs.R[0] = kind;
}

// c1 = c1' − 2·c2·x0
void QuadRegShiftLinear() {
  ReturnSlot link;
  RegCopy(2, SlotCoefB);
  RegSetSmallInt(3, 2);
  RegApply(BcdMul, 3, SlotCoefC);
  RegApply(BcdMul, 3, SlotShiftX);
  RegApply(BcdSub, 2, 3);
  const uint8_t kind = RegSnap(2);
  RegCopy(SlotCoefB, 2);
  emu::Regs.R[0] = kind;
}

}  // namespace fw

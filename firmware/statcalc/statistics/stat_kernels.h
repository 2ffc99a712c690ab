// The kernels of the statistics work frame: called with ER14 at a StatWorkFrame and the
// selector in R12, they leave their results in the frame's slots and a status in R0, keep
// R12, ER14 and SP, and may change R0-R11 and R13. Plain sums, extremes and sums of squared
// deviations stay in StatSumCache while their flag bits are set.
#pragma once

namespace fw {

// Slot 7 := n (the frequencies' sum with frequencies). R0 = 0, 0xF0 with no rows.
void StatCountKernel();
// Slots 5, 6 := Σ T(v)·f, Σ T(v)²·f, copied to 10, 11 (x) or 12, 13 (y). R0 = 1 after a
// break, else 0x0F / 0xF0 for a special first / second sum.
void StatSumKernel();
// Slot 4 := Σ T(x)·U(y)·f, copied to slot 14. R0 = its kind.
void StatSumXYKernel();
// Slots 5, 6 := Σ (x−a)³·f, Σ (x−a)⁴·f, copied to 15, 16. R0 as StatSumKernel's.
void StatPowerSumKernel();
// Slot 4 := Σ (x−a)²·(y−b)·f, copied to slot 17. R0 = its kind.
void StatSumX2YKernel();
// The minimum (or the maximum with bit 7) of a column into slot 8 (x) or 9 (y). R0 = its kind.
void StatExtremeKernel();
// The mean of a column into slot 8 (and slot 10 or 12). R0 = its kind.
void StatMeanKernel();
// Population and sample deviations (variances with bit 3) into slots 10 and 11.
// R0 = 0x0F / 0xF0 for a special population / sample result.
void StatDeviationKernel();

}  // namespace fw

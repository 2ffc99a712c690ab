// What the regression routines share inside the work frame: the coefficient slots, the
// status values and the small moves every step is made of.
#pragma once

#include <cstdint>

#include "firmware/system/errors.h"

namespace fw {

inline constexpr unsigned SlotCoefA = 18;
inline constexpr unsigned SlotCoefB = 19;
inline constexpr unsigned SlotCoefC = 20;  // also r
inline constexpr unsigned SlotCorrelation = 20;

inline constexpr uint8_t RegSumsFailed = 0xF0;

// MODE_sub names one of the seven types.
bool RegressionSubModeInRange();
// Outside the regression sub-modes an entry writes the error value and answers its kind,
// without walking the list or indexing a type table.
uint8_t RefuseOutsideRegression(uint16_t destination);

// Slot moves and arithmetic of the frame ER14 points at; each answers the engine's R0.
void RegCopy(unsigned to, unsigned from);
uint8_t RegTimes(unsigned to, unsigned from, unsigned by);  // to := from · by
uint8_t RegApply(void (*entry)(), unsigned slot, unsigned other);
uint8_t RegSnap(unsigned slot);
void RegSetSmallInt(unsigned slot, uint8_t value);  // 0-9
// n (slot 7) is an ordinary positive number.
bool RegCountPositive();

}  // namespace fw

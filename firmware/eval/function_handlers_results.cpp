// The handlers of the function-token table that choose a computation or deliver more
// than one result: the power, the coordinate conversions and the stored functions.
#include "firmware/eval/function_handlers.h"

#include <cstdint>

#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kSlotX = 7;
constexpr uint8_t kSlotY = 8;
// Below this the emulated stack has less than 1700 bytes left above its floor.
constexpr uint16_t kStoredFunctionStackGuard = 0xDD40;

bool IsZero(uint16_t number) {
  Regs.SetER(0, number);
  BcdSignOf();
  return Regs.R[0] == BcdSignZero;
}

// Snaps one result of a coordinate conversion and stores it into a variable.
void StoreConversionResult(uint16_t number, uint8_t variable) {
  Regs.SetER(0, number);
  BcdAdjustKeepFlag();
  Regs.R[0] = variable;
  Regs.SetER(2, number);
  emu::SvcStoreAnswerValue();
}

void ConvertCoordinates(void (*conversion)()) {
  ReturnSlot frame;
  const uint16_t first = Regs.ER(12);
  const auto second = static_cast<uint16_t>(first + ScanSlot1);
  conversion();
  if (Regs.R[0] != 0) return;
  StoreConversionResult(first, kSlotX);
  StoreConversionResult(second, kSlotY);
  Regs.R[0] = 0;
}

void EvaluateStoredFunction(uint8_t which) {
  ReturnSlot frame;
  if (Regs.SP < kStoredFunctionStackGuard) {
    Regs.R[0] = MemoryError;
    return;
  }
  const uint16_t record = Regs.ER(0);
  if (!emu::IsRamAddress(record) || !emu::IsRamAddress(record + CalcValuePairBytes - 1)) {
    Regs.R[0] = MathError;  // no record the evaluation could write
    return;
  }
  Regs.R[0] = PrepareFunctionText(emu::EmuHostAddress(record), which);
}

}  // namespace

void EvalPower() {
  ReturnSlot frame;
  const uint16_t base = Regs.ER(0);
  const uint16_t exponent = Regs.ER(2);
  bool real_operands = true;
  if (Regs.R[6] == ModeComplex)
    real_operands = IsZero(static_cast<uint16_t>(base + ImaginaryPartOffset)) &&
                    IsZero(static_cast<uint16_t>(exponent + ImaginaryPartOffset));
  Regs.SetER(0, base);
  Regs.SetER(2, exponent);
  if (real_operands)
    BcdPowerExact();
  else
    BcdPowerGeneral();
}

void EvalPolResult() {
  ConvertCoordinates(BcdPolarPartB);
}

void EvalRecResult() {
  ConvertCoordinates(BcdPolarToRect);
}

void EvalFunctionF() {
  EvaluateStoredFunction(1);
}

void EvalFunctionG() {
  EvaluateStoredFunction(2);
}

}  // namespace fw

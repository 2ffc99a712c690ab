#include "firmware/eval/values/display_rounding.h"

#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
// SETUP_DISP values, as number_format.cpp names them.
constexpr uint8_t kDisplayFix = 8;
constexpr uint8_t kDisplaySci = 9;
constexpr uint8_t kNormalDigits = 10;

// The neighbour of a value is the second operand's slot.
constexpr uint16_t kScratchOffset = ScanSlot1;

// Fix n: value := round(value x 10^n) / 10^n; a whole number is left as it is.
uint8_t RoundToDecimals(uint16_t value, uint16_t scratch, uint8_t decimals) {
  Regs.SetER(0, scratch);
  Regs.SetER(2, value);
  BcdCopy();
  Regs.SetER(0, scratch);
  BcdFracPart();
  if (Regs.R[0] != 0) return Regs.R[0];
  Regs.SetER(0, scratch);
  BcdSignOf();
  if (Regs.R[0] == BcdSignZero) return 0;
  // 10^n: the number 1 with n as its exponent.
  BcdNumber power = BcdLiteral("1");
  power[BcdExponentLow] = decimals;
  power[BcdExponentHigh] = 0x01;
  emu::EmuStore(scratch, power.data(), BcdBytes);
  Regs.SetER(0, value);
  Regs.SetER(2, scratch);
  BcdMul();
  Regs.SetER(0, value);
  BcdIntegerOpA();
  if (Regs.R[0] != 0) return Regs.R[0];
  Regs.SetER(0, value);
  Regs.SetER(2, scratch);
  BcdDiv();
  return Regs.R[0];
}

uint8_t RoundNumber(uint16_t value) {
  Regs.SetER(0, value);
  BcdClearFlagNormalize();
  if (!Regs.Flag(emu::FlagZ)) return MathError;
  const uint8_t format = SETUP_DISP;
  const uint8_t figures = SETUP_FIG;
  if (format == kDisplayFix)
    return RoundToDecimals(value, static_cast<uint16_t>(value + kScratchOffset), figures);
  uint8_t digits = format == kDisplaySci ? figures : kNormalDigits;
  if (digits == 0) digits = kNormalDigits;
  Regs.SetER(0, value);
  Regs.R[2] = static_cast<uint8_t>(digits + 1);
  BcdRoundDigits();
  return Regs.R[0];
}

}  // namespace

void RoundToDisplayFormat() {
  ReturnSlot frame;
  Regs.R[0] = RoundNumber(Regs.ER(0));
}

void RoundComplexToDisplayFormat() {
  ReturnSlot frame;
  const uint16_t value = Regs.ER(12);
  uint8_t status = RoundNumber(static_cast<uint16_t>(value + ImaginaryPartOffset));
  if (status == 0) status = RoundNumber(value);
  Regs.R[0] = status;
}

// The saved neighbour takes a whole two-part value: a copy of a complex value would run
// past a smaller area into the saved registers.
void RoundToDisplayFormatKeepNext() {
  ReturnSlot frame;
  const uint16_t value = Regs.ER(0);
  const auto neighbour = static_cast<uint16_t>(value + kScratchOffset);
  const uint8_t room[CalcValuePairBytes] = {};
  emu::EmuPush(room, sizeof room);
  const uint16_t saved = Regs.SP;
  Regs.SetER(0, neighbour);
  Regs.SetER(2, saved);
  CopyCalcValue();
  const uint8_t status = RoundNumber(value);
  Regs.SetER(0, saved);
  Regs.SetER(2, neighbour);
  CopyCalcValue();
  emu::EmuPop(nullptr, sizeof room);
  Regs.SetER(0, value);
  Regs.R[0] = status;
}

}  // namespace fw

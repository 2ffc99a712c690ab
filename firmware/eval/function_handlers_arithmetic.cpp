// The arithmetic handlers of the function-token table: operators, percent, angle marks.
#include "firmware/eval/function_handlers.h"

#include <cstdint>

#include "firmware/eval/values/base_n_operators.h"
#include "firmware/number/bcd_angle_unit_entry.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;
constexpr std::size_t kHundredRecord = 6;  // of BcdConstImage

// The operators' one body: the number-engine call, then the base-N range check on the
// result in slot 0 with the call's status in R0.
void Operate(void (*operation)()) {
  ReturnSlot frame;
  operation();
  CheckBaseNRange();
}

void ConvertAngleFrom(uint8_t unit) {
  ReturnSlot frame;
  Regs.R[2] = unit;
  BcdConvertAngleUnit();
}

}  // namespace

void TokenNotHandled() {
  Regs.R[0] = SyntaxError;
}

void TokenPassThrough() {
  Regs.R[0] = 0;
}

void EvalAdd() {
  Operate(BcdAddExact);
}

void EvalSubtract() {
  Operate(BcdSubExact);
}

void EvalMultiply() {
  Operate(BcdMulExact);
}

void EvalNegate() {
  Operate(BcdNegate);
}

void EvalDivide() {
  ReturnSlot frame;
  const uint16_t result = Regs.ER(0);
  BcdDivExact();
  if (Regs.R[6] != ModeBaseN) return;
  // A base-N quotient is whole; cut toward zero, it can still leave the range
  // (-2147483648 / -1).
  if (Regs.R[0] == 0) {
    Regs.SetER(0, result);
    BcdIntPart();
  }
  CheckBaseNRange();
}

void EvalQuotientRemainder() {
  ReturnSlot frame;
  BcdDivKeepSecond();
}

void EvalPercent() {
  ReturnSlot frame;
  const uint16_t value = Regs.ER(0);
  uint8_t lead = 0;
  if (LoadByte(value, lead)) {
    lead = static_cast<uint8_t>(lead & ~BcdCarriedFlag);
    StoreGroup(value, &lead, 1);
  }
  Regs.SetER(2, emu::DataObjectAddress(&BcdConstImage[kHundredRecord]));
  BcdDivExact();
}

void EvalDegreeMark() {
  ConvertAngleFrom(4);
}

void EvalRadianMark() {
  ConvertAngleFrom(5);
}

void EvalGradMark() {
  ConvertAngleFrom(6);
}

}  // namespace fw

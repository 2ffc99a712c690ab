#include "firmware/eval/values/unit_conversion.h"

#include "firmware/eval/eval_constants.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "firmware/system/text/unit_conversion_list.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kCelsiusToFahrenheit = 0x25;
constexpr uint8_t kFahrenheitToCelsius = 0x26;
constexpr std::size_t kThirtyTwoRecord = 5;  // of BcdConstImage

// Only the codes of the conversion list have a factor (and a text): 0xFE01 up to two codes
// per pair. The second bank (0xFA) and the codes past the list have none.
bool HasFactor(uint8_t prefix, uint8_t code) {
  return prefix == TokenLeadFE && code != 0 && code <= 2 * UnitConversions.size();
}

void Operate(void (*operation)(), uint16_t value, uint16_t operand) {
  Regs.SetER(0, value);
  Regs.SetER(2, operand);
  operation();
}

}  // namespace

void EvalUnitConversion() {
  ReturnSlot frame;
  const uint8_t prefix = Regs.R[1];
  const uint8_t code = Regs.R[0];
  if (!HasFactor(prefix, code)) {
    Regs.R[0] = SyntaxError;
    return;
  }
  const uint16_t value = Regs.ER(12);
  const uint16_t thirty_two = emu::DataObjectAddress(&BcdConstImage[kThirtyTwoRecord]);
  Regs.SetER(0, value);
  BcdClearFlagNormalize();
  if (code == kFahrenheitToCelsius) Operate(BcdSub, value, thirty_two);
  const unsigned entry = (code - 1u) / 2u;
  const auto factor =
      static_cast<uint16_t>(emu::DataObjectAddress(UnitFactorTable.data()) + BcdBytes * entry);
  Operate((code & 1) != 0 ? BcdMul : BcdDiv, value, factor);
  if (code == kCelsiusToFahrenheit) Operate(BcdAdd, value, thirty_two);
  Regs.SetER(0, value);
  BcdAdjustKeepFlag();
}

}  // namespace fw

// The scanner's handler of the tokens that stand for a value of their own: i, e, pi, the
// statistics variables, Ran# and the scientific constants.
#include "firmware/eval/eval_constants.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/eval/stat_variable_table.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

// Statistics tokens use low bytes 0x01-0x1F. The 47 scientific constants start at low byte 0x30,
// so they run from 0x30 to 0x5E.
constexpr uint8_t kFirstStatistic = 0x01;
constexpr uint8_t kLastStatistic = 0x1F;
constexpr uint8_t kFirstConstant = 0x30;
constexpr uint8_t kConstantCount = 47;

// The frame's slot 0 := the value at `address`, both parts in complex calculation.
void LoadFrom(uint16_t address) {
  Regs.SetER(0, address);
  StoreCalcValue();
}

// True for a token this handler cannot place. i, e and pi pass; a constant passes only within the
// 47; a statistics token only within 0x01-0x1F; and Ran# is refused while the display state has
// its equation bit set.
bool IsRefused(uint16_t token) {
  const auto low = static_cast<uint8_t>(token);
  if (token == TokenImaginaryUnit || token == TokenEuler || token == TokenPi) return false;
  if (low >= kFirstConstant) return low - kFirstConstant >= kConstantCount;
  if (low < kFirstStatistic || low > kLastStatistic) return true;
  return token == TokenRandomNumber && (StateDisp & DispEquationBit) != 0;
}

// The value into slot 0; R2 := the status.
void PutValue(uint16_t token) {
  const auto low = static_cast<uint8_t>(token);
  Regs.R[2] = 0;
  // i takes the value read at the zero constant and skips the imaginary-part step below.
  if (token == TokenImaginaryUnit) {
    LoadFrom(BcdConstZeroAddress());
    return;
  }
  if ((token >> 8) == TokenLeadFD && low >= kFirstConstant) {
    const uint16_t table = emu::DataObjectAddress(ScientificConstantTable.data());
    // Each constant takes BcdBytes in the table, so low byte 0x32 reads the third entry.
    LoadFrom(static_cast<uint16_t>(table + BcdBytes * (low - kFirstConstant)));
  } else {
    // A token with lead 0xFD takes its low byte + 1; a one-byte token takes its distance from
    // TokenEuler. The table routine fills slot 0 and answers in R0.
    const uint8_t entry = (token >> 8) == TokenLeadFD ? static_cast<uint8_t>(low + 1)
                                                      : static_cast<uint8_t>(token - TokenEuler);
    Regs.SetER(0, Regs.ER(12));
    emu::CallTableSlot(StatVariableTable, entry);
    Regs.R[2] = Regs.R[0];
    if (Regs.R[2] != 0) return;
  }
  // In complex calculation, BcdSetSmallInt is called on the imaginary part with R2 = 0. R2 is
  // cleared again afterwards so the status stays 0.
  if (MODE_Main == ModeComplex) {
    Regs.SetER(0, static_cast<uint16_t>(Regs.ER(12) + ImaginaryPartOffset));
    Regs.R[2] = 0;
    BcdSetSmallInt();
    Regs.R[2] = 0;
  }
}

}  // namespace

void DispatchStatToken() {
  const uint16_t token = Regs.ER(0);
  // After an operand or a sexagesimal entry, the value is multiplied in before the token is
  // checked, as in 2π.
  if (Regs.R[7] >= 3) {
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) return;
  }
  if (IsRefused(token)) {
    Regs.R[2] = SyntaxError;
    return;
  }
  PutValue(token);
  Regs.R[7] = 4;
}

}  // namespace fw

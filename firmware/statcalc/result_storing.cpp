/*
 * Ends an application calculation that has results to show. StoreResultForDisplay copies the
 * number at ER0 into KEKKADATA, can reset the input line and a work area, and adds a history
 * entry. PostSolveSubMode4 computes a quadratic's vertex from APPWORK and passes each coordinate
 * through StoreResultForDisplay with the reset skipped. Calls into emulated routines save the
 * register file and put it back afterwards.
 */
#include "firmware/statcalc/result_storing.h"

#include <array>
#include <cstring>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/matvcteqn_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {
namespace {

constexpr uint16_t kResetBytes = 350;
constexpr uint8_t kNaturalResultConve = 13;

using Number = std::array<uint8_t, BcdBytes>;

// The setup service answers in R0, 1 meaning natural display. The whole register file is kept
// around the call so that the caller sees only the boolean.
bool NaturalDisplayApplies() {
  const emu::RegisterFile kept = emu::Regs;
  emu::SvcTestSetup2D();
  const bool natural = emu::Regs.R[0] == 1;
  emu::Regs = kept;
  return natural;
}

// Stores `value` as a further result, the input kept.
void AppendResult(const Number& value) {
  const emu::RegisterFile kept = emu::Regs;
  const unsigned pushed = emu::EmuPassBuffer(0, value.data(), BcdBytes);
  // R3 = 1 skips the input and work-area reset, so the earlier results and the input stay, and R2
  // no longer matters.
  emu::Regs.R[2] = 1;
  emu::Regs.R[3] = 1;
  StoreResultForDisplay();
  emu::Regs = kept;
  (void)pushed;
}

}  // namespace

void ResetInputForResult(uint16_t area, uint16_t bytes) {
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  StateConve = IsMathOutput() && IsSetupMathLineOUT == 0 ? kNaturalResultConve : 0;
  emu::INPUTBUFTOP.Data()[0] = 0;
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  DispNo = 0;
  // Addresses outside the emulated memory are skipped rather than written.
  for (uint16_t i = 0; i < bytes; ++i)
    if (uint8_t* byte = emu::EmuHostAddress(static_cast<uint16_t>(area + i)); byte != nullptr) *byte = 0;
}

void StoreResultForDisplay() {
  std::array<uint8_t, 2 * BcdBytes> record{};
  const uint16_t value = emu::Regs.ER(0);
  // Bytes at an unmapped address read as 0. The second half of the record is never filled and
  // stays zero.
  for (unsigned i = 0; i < BcdBytes; ++i) {
    const uint8_t* byte = emu::EmuHostAddress(static_cast<uint16_t>(value + i));
    record[i] = byte != nullptr ? *byte : 0;
  }
  if (emu::Regs.R[3] == 0)
    ResetInputForResult(emu::Regs.R[2] == 0 ? DistrResult.Address() : EquationResults, kResetBytes);
  std::memcpy(emu::KEKKADATA.Data(), record.data(), record.size());
  AppendHistoryEntry();
  emu::Regs.R[0] = 0;
  emu::Regs.SetFlag(emu::FlagZ, true);
}

void PostSolveSubMode4() {
  ShowBusyIndicator();
  Number a{}, b{}, c{};
  const uint8_t* work = emu::APPWORK.Data();
  std::memcpy(a.data(), work, BcdBytes);
  std::memcpy(b.data(), work + BcdBytes, BcdBytes);
  std::memcpy(c.data(), work + 2 * BcdBytes, BcdBytes);
  if (!NaturalDisplayApplies()) {
    for (Number* n : {&a, &b, &c}) emu::CallBcdPrepareOperand(n->data());
  }
  const emu::RegisterFile kept = emu::Regs;
  // y and x start as copies of c and b so that c − b²/(4a) and −b/(2a) are formed in place. For
  // example, a = 1, b = −4, c = 3 gives d = 16/4 = 4, y = 3 − 4 = −1 and x = 2.
  Number t{}, d = b, y = c, x = b;
  emu::CallBcdSetSmallInt(4, t.data());
  emu::CallBcdMulExact(t.data(), a.data());
  emu::CallBcdMulExact(d.data(), b.data());
  emu::CallBcdExactDivCheck(d.data(), t.data());
  emu::CallBcdSubExact(y.data(), d.data());
  emu::CallBcdAdjustKeepFlag(y.data());
  // y is checked before x is computed, so a failure here stores neither coordinate.
  if (emu::CallBcdDropFlag(y.data()) != 0) {
    emu::Regs = kept;
    emu::Regs.R[0] = MathError;
    return;
  }
  emu::CallBcdSetSmallInt(2, t.data());
  emu::CallBcdMulExact(t.data(), a.data());
  emu::CallBcdExactDivCheck(x.data(), t.data());
  emu::CallBcdNegate(x.data());
  emu::CallBcdAdjustKeepFlag(x.data());
  if (emu::CallBcdKind(x.data()) != 0) {
    emu::Regs = kept;
    emu::Regs.R[0] = MathError;
    return;
  }
  AppendResult(x);
  AppendResult(y);
  emu::Regs = kept;
  emu::Regs.R[0] = 0;
}

}  // namespace fw

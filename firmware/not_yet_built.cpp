// Temporary bodies of routines that later parts of the firmware build. Each does the least
// its callers need and is deleted when the real routine lands.
//
// Every screen below that would read keys waits for one key through the mailbox, as the
// cursor-blink wait does, so the mode loop idles at a key wait on each pass and a stop of
// the machine can reach it.

#include "firmware/not_yet_built.h"

#include <cstdint>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/mathbox_checks.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/sheet_commit.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

void WaitForOneKey() {
  *emu::MailboxRefs.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000, 0.125);
}

constexpr uint8_t SyntaxError = 2;
constexpr uint8_t MathError = 3;

}  // namespace

// The applications.
void RunDistributionMode() {
  WaitForOneKey();
}
void RunMathBoxMode() {
  WaitForOneKey();
}
void RunSpreadsheetMode() {
  WaitForOneKey();
}

// Routine-table slots.
void VerifyRelationNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

}  // namespace fw

// ---- Menus: the screens and commands the menus open ---------------------------------------

namespace fw {

// The screens and commands the menus open: each answers that nothing was done.
void RunSheetRangePicker() {}
uint8_t RecalculateSheet() {
  return 0;
}
void RunSheetFill(uint16_t) {}
void ShowSheetFreeSpace() {}
bool SheetCursorHoldsFormula() {
  return false;
}
void SortStatColumn(uint16_t) {}
void RunMathBoxTwoValueScreen() {}

}  // namespace fw

// ---- Evaluator: the range functions ------------------------------------------------------
// A range function answers the syntax error without reading its arguments.

#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/calculus_and_range_functions.h"

namespace fw {

namespace {

void SpecialFunctionNotYetBuilt() {
  emu::Regs.R[2] = SyntaxError;
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace

void SheetRangeSum() {
  SpecialFunctionNotYetBuilt();
}
void SheetRangeMin() {
  SpecialFunctionNotYetBuilt();
}
void SheetRangeMax() {
  SpecialFunctionNotYetBuilt();
}
void SheetRangeMean() {
  SpecialFunctionNotYetBuilt();
}

}  // namespace fw

// ---- Calculation screen: relations -------------------------------------------------------
// The relations are the tokens 0xA5 and 0xFB01-0xFB05.

#include "firmware/apps/verify_relation.h"

namespace fw {

bool HasRelationToken(uint16_t token) {
  return token == 0xA5 || (token >= 0xFB01 && token <= 0xFB05);
}

}  // namespace fw

// ---- Running calculations: the evaluator's other entries ----------------------------------
// Until the verify application exists, its entry answers the syntax error.

#include "firmware/eval/calc_entries.h"

namespace fw {

void VerifyEntry() {
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace fw

// ---- Running calculations: the verify prompt, the input screen and the result view --------
// No relation can be verified yet: outside verify the line runs, in it the prompt counts as
// left and no entry is marked current.

#include "firmware/apps/verify_prompt.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/input/line_editor.h"

namespace fw {

uint8_t RunVerifyPrompt(uint8_t*) {
  return IsVerify == 1 ? VerifyPromptLeft : 1;
}
uint8_t LastEditRowIndex() {
  return 0;
}

}  // namespace fw

// ---- Statistics: sorting the copied list --------------------------------------------
// Until the statistics lists' own sort lands: ascending by the key, equal keys kept in
// their order, compared as the engine compares (the keys are normalised copies).

#include <algorithm>
#include <array>

#include "firmware/apps/stat_list_sort.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"

namespace fw {

uint8_t SortStatList(std::span<uint8_t> buffer, unsigned rows, unsigned stride, unsigned column) {
  constexpr unsigned LongestRow = 3 * BcdBytes;
  if (stride == 0 || stride > LongestRow || (column + 1) * BcdBytes > stride) return 0;
  rows = std::min<unsigned>(rows, static_cast<unsigned>(buffer.size() / stride));
  auto key = [&](unsigned row) {
    return emu::EmuAddressOf(buffer.data() + row * stride + column * BcdBytes);
  };
  std::array<uint8_t, LongestRow> held{};
  for (unsigned i = 1; i < rows; ++i) {
    for (unsigned j = i; j > 0 && On(BcdCompare, key(j - 1), key(j)) == BcdGreater; --j) {
      uint8_t* upper = buffer.data() + (j - 1) * stride;
      std::copy_n(upper, stride, held.begin());
      std::copy_n(upper + stride, stride, upper);
      std::copy_n(held.begin(), stride, upper + stride);
    }
  }
  return 0;
}

}  // namespace fw

// ---- Equation application: the verify menu -------------------------------

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {

// Until verify lands, its menu is left as BACK leaves it.
uint16_t RunEquationVerifyMenu() {
  return KeyCodeBack;
}

}  // namespace fw

// ---- Value entry: the checks and commits of the applications it stores into -------------

namespace fw {

// No Reri Zaz value passes before its page's checks exist.
uint8_t CheckMathBoxValue(const BcdNumber&, uint8_t& status) {
  status = 4;
  return 1;
}

// The sheet's cell store and fill form take nothing yet.
uint8_t CommitSheetCell(ConstValueRecord) {
  return 0;
}
uint8_t CommitFillField() {
  return 0;
}

}  // namespace fw

// ---- Graph application: trace, free cursor and G-Solve ----------------------------------
// The overlay screens are left at once with BACK.

#include "firmware/apps/graph/graph_tools.h"

namespace fw {

uint16_t TraceGraph(uint16_t) {
  return 0xFC46;
}
uint16_t MoveFreeCursor(uint16_t) {
  return 0xFC46;
}
uint16_t RunGraphSolve(uint16_t) {
  return 0xFC46;
}

}  // namespace fw

// Temporary bodies of routines that later parts of the firmware build. Each does the least
// its callers need and is deleted when the real routine lands.
//
// Every screen below that would read keys waits for one key through the mailbox, as the
// cursor-blink wait does, so the mode loop idles at a key wait on each pass and a stop of
// the machine can reach it.

#include "firmware/not_yet_built.h"

#include <cstdint>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/graph_indicators.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/table_cursor.h"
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

// The table's list has no rows in use.
bool TableCursorInRange() {
  return false;
}

// The applications.
// No graph has been plotted, so no function leaves the view window.
void DrawGraphArrowIndicators() {}
void RunEquationMode() {
  WaitForOneKey();
}
void RunDistributionMode() {
  WaitForOneKey();
}
void RunGraphMode() {
  WaitForOneKey();
}
void RunMathBoxMode() {
  WaitForOneKey();
}
void RunRatioMode() {
  WaitForOneKey();
}
void RunListEditor() {
  WaitForOneKey();
}
void RunVectorElementScreen() {
  WaitForOneKey();
}
bool IsStateDisp19Or20() {
  return StateDisp == 19 || StateDisp == 20;
}

// Routine-table slots.
// The regression coefficients a, b, c and r.
void StatVariableNotYetBuilt() {
  BcdNumber invalid{};
  invalid[0] = 0xF0 | MathError;
  emu::EmuStore(emu::Regs.ER(0), invalid.data(), BcdBytes);
  emu::Regs.R[0] = MathError;
}

void MatrixOpNotYetBuilt() {
  emu::Regs.R[0] = SyntaxError;
}

void VerifyRelationNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionDriverNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionEstimateNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionCorrelationNotYetBuilt() {
  emu::Regs.R[0] = 0xF0;
}

}  // namespace fw

// ---- Graph application: view-window presets ---------------------------------------------
// Only the initial preset has a caller so far (the graph record's reset values); the other
// presets come with the view-window editor that offers them.

#include <cstring>

#include "firmware/apps/view_window.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

void PutPresetNumber(uint8_t* target, const BcdNumber& number) {
  std::memcpy(target, number.data(), BcdBytes);
}

// (max - min) / steps, each step rounded as the view window's arithmetic rounds.
void PresetDotSize(uint8_t* target, const uint8_t* min, const uint8_t* max, uint8_t steps) {
  BcdNumber size{};
  BcdNumber divisor{};
  emu::CallBcdCopy(size.data(), max);
  emu::CallBcdSubAlt(size.data(), min);
  emu::CallBcdAdjustKeepFlag(size.data());
  emu::CallBcdFromByte(steps, divisor.data());
  emu::CallBcdDiv(size.data(), divisor.data());
  emu::CallBcdAdjustKeepFlag(size.data());
  PutPresetNumber(target, size);
}

}  // namespace

void SetViewWindowPreset(uint16_t item, const ViewWindowTargets& targets) {
  if (item != ViewWindowInitial) return;
  PutPresetNumber(targets.xmax, BcdLiteral("9.5"));
  PutPresetNumber(targets.xmin, BcdLiteral("-9.5"));
  PutPresetNumber(targets.xscale, BcdLiteral("1"));
  PutPresetNumber(targets.ymax, BcdLiteral("3.1"));
  PutPresetNumber(targets.ymin, BcdLiteral("-3.1"));
  PutPresetNumber(targets.yscale, BcdLiteral("1"));
  if (targets.xdot != nullptr) PresetDotSize(targets.xdot, targets.xmin, targets.xmax, 190);
  if (targets.ydot != nullptr) PresetDotSize(targets.ydot, targets.ymin, targets.ymax, 62);
}

}  // namespace fw

// ---- Evaluator: the handlers and routines the dispatcher and the function-token table
// reach in other parts of the firmware -------------------------------------------------------
// A handler that cannot compute yet answers the syntax error, as the table's default entries
// do.

#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/stat_token_functions.h"

namespace fw {

namespace {

void HandlerNotYetBuilt() {
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace

void RegEstimateX() {
  HandlerNotYetBuilt();
}
void RegEstimateY() {
  HandlerNotYetBuilt();
}
void RegEstimateXQuad1() {
  HandlerNotYetBuilt();
}
void RegEstimateXQuad2() {
  HandlerNotYetBuilt();
}

}  // namespace fw

// ---- Applications and solvers reached through the services --------------------------------
// Until the solvers exist, a kernel answers its failure status and leaves its records as
// they are.

#include "firmware/apps/matrix_kernels.h"
#include "firmware/statcalc/equation_kernels.h"

namespace fw {
namespace {
constexpr uint8_t KernelFailed = 3;
}  // namespace

uint8_t MatrixCommandA(std::span<uint8_t>, uint8_t) {
  return KernelFailed;
}
uint8_t MatrixCommandB(std::span<uint8_t>, std::span<uint8_t>, uint8_t) {
  return KernelFailed;
}
uint8_t SolveLinearSystem(std::span<uint8_t>, std::span<uint8_t>, uint8_t) {
  return KernelFailed;
}
uint8_t MarkDuplicateRoots(std::span<uint8_t>, uint8_t) {
  return 0;
}
uint8_t PolyPrepareCubicTerms() {
  return 0;
}
uint8_t PolyStoreReducedRoots(uint8_t) {
  return 0;
}
uint8_t PolyRootPairFromSquareRoot(std::span<uint8_t>) {
  return 0;
}
uint8_t PolyRootLoopComplex(std::span<uint8_t>) {
  return 0;
}
uint8_t PolyRootPairFromCoefficients(std::span<uint8_t>) {
  return 0;
}
uint8_t PolyTestRootTerms(std::span<uint8_t>, uint8_t) {
  return 0;
}

}  // namespace fw

// ---- Menus: the screens and commands the menus open ---------------------------------------

namespace fw {

// The screens and commands the menus open: each answers that nothing was done.
void CalculateTableRows(uint8_t) {}
uint8_t RunTableRangeEntry() {
  return 1;
}
void RunStatEditorChoice(uint16_t) {}
void SortStatColumn(uint16_t) {}
void RunMathBoxTwoValueScreen() {}
uint16_t RunGraphToolChoice(uint8_t, uint16_t) {
  return 0xFC46;  // BACK: the graph screen stays as it is
}

}  // namespace fw

// ---- Evaluator: matrix results, recurring decimals and the calculus and range functions ---
// A matrix result cannot be finished, no recurring decimal becomes a fraction, and a
// calculus or range function answers the syntax error without reading its arguments.

#include "firmware/eval/matrix/matrix_operands.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/statcalc/calculus_and_range_functions.h"

namespace fw {

namespace {

void SpecialFunctionNotYetBuilt() {
  emu::Regs.R[2] = SyntaxError;
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace

void FinishMatrixElements() {
  emu::Regs.R[2] = MathError;
  BcdSetKind();
  emu::Regs.R[0] = MathError;
}

void BcdEvalPrep() {
  emu::Regs.R[0] = 1;
}

void EvalStepLoopFunction() {
  SpecialFunctionNotYetBuilt();
}
void IntegrateGaussKronrod() {
  SpecialFunctionNotYetBuilt();
}
void EvalNumericDerivative() {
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
// Until the spreadsheet's cell calculation and the verify application exist, their entries
// answer the syntax error.

#include "firmware/eval/calc_entries.h"

namespace fw {

void SpecialCalcEntry() {
  emu::Regs.R[0] = SyntaxError;
}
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

// ---- Matrix and vector operands ------------------------------------------------------------
// No matrix product yet: a product, and so a square or cube, answers the syntax error.

#include "firmware/eval/matrix/matrix_products.h"

namespace fw {

void MatMultiply() {
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace fw

// ---- QR screen: the text builder ---------------------------------------------------------
// Until the application texts exist there is no text to encode.

#include "firmware/qr/qr_text.h"

namespace fw {

int BuildQrText(QrBuildState&, QrTextRecord&) {
  return -1;
}

}  // namespace fw

// ---- Statistics results: the values of the current list ----------------------------------
// Until the statistics routines exist no value can be given.

#include "firmware/statcalc/stat_values.h"

namespace fw {
namespace {

constexpr uint8_t kNoStatValue = 1;

uint8_t NoStatValue(BcdNumber&) {
  return kNoStatValue;
}

template <std::size_t Count>
constexpr std::array<StatValueRoutine, Count> EveryRow() {
  std::array<StatValueRoutine, Count> rows{};
  rows.fill(NoStatValue);
  return rows;
}

}  // namespace

const std::array<StatValueRoutine, 13> StatResultList1 = EveryRow<13>();
const std::array<StatValueRoutine, 23> StatResultList2 = EveryRow<23>();

uint8_t StatCountN(BcdNumber& number) {
  return NoStatValue(number);
}
uint8_t StatQuartile1(BcdNumber& number) {
  return NoStatValue(number);
}
uint8_t RegressionCoefA(BcdNumber& number) {
  return NoStatValue(number);
}
uint8_t RegressionCoefB(BcdNumber& number) {
  return NoStatValue(number);
}
uint8_t RegressionCoefC(BcdNumber& number) {
  return NoStatValue(number);
}
uint8_t RegressionCorrelationR(BcdNumber& number) {
  return NoStatValue(number);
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
  auto key = [&](unsigned row) { return emu::EmuAddressOf(buffer.data() + row * stride + column * BcdBytes); };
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

// ---- Distributions: finishing a result for the display -------------------------------------
// Until the result storing of the applications lands, the value goes into the result record
// with a zero imaginary part, which the result screen reads; nothing else is reset.

#include "firmware/statcalc/result_storing.h"

namespace fw {

void StoreResultForDisplay() {
  uint8_t* record = emu::KEKKADATA.Data();
  const uint16_t value = emu::Regs.ER(0);
  for (unsigned i = 0; i < BcdBytes; ++i) {
    record[i] = emu::IsRamAddress(value + i) ? emu::EmuRam[value + i - emu::RamStart] : 0;
    record[BcdBytes + i] = 0;
  }
  emu::Regs.R[0] = 0;
}

}  // namespace fw

// ---- Spreadsheet: the value entry it types through ----------------------------------------
// Until the value-entry keys exist, typing on the sheet ends at once: the line stays as it
// was and the sheet is drawn again.

#include "firmware/apps/value_entry.h"

namespace fw {

void RunValueEntry() {}
void InputKeyDispatch(uint16_t) {}

}  // namespace fw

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
#include "firmware/system/screens/qr_screen.h"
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

// The variable screen has nothing to show yet.
uint8_t RunVariableScreen() {
  return 0;
}

// The QR screen: nothing to show.
uint8_t ShowQrCode(uint8_t, uint8_t) {
  return 0;
}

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
void RunSpreadsheetMode() {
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
// do; a number-engine entry that cannot compute yet leaves the error value.

#include "firmware/eval/matrix/matrix_routing.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/values/base_n_operators.h"
#include "firmware/eval/values/complex_operators.h"
#include "firmware/eval/values/display_rounding.h"
#include "firmware/eval/values/exact_trig.h"
#include "firmware/eval/values/fraction_template.h"
#include "firmware/eval/values/unit_conversion.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "firmware/system/modes.h"

namespace fw {

namespace {

void HandlerNotYetBuilt() {
  emu::Regs.R[0] = SyntaxError;
}

void EntryNotYetBuilt() {
  emu::EmuStore(emu::Regs.ER(0), BcdInvalidValue.data(), BcdBytes);
  emu::Regs.R[0] = MathError;
}

bool IsReference(uint8_t byte0) {
  return (byte0 >= 0x60 && byte0 < 0x80) || byte0 >= 0x90;
}

uint8_t ByteAt(uint16_t address) {
  const uint8_t* host = emu::EmuHostAddress(address);
  return host != nullptr ? *host : 0;
}

}  // namespace

void StatNormalP() {
  HandlerNotYetBuilt();
}
void StatNormalQ() {
  HandlerNotYetBuilt();
}
void StatNormalR() {
  HandlerNotYetBuilt();
}
void StatStandardize() {
  HandlerNotYetBuilt();
}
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
void TokenFunctionNoName44() {
  HandlerNotYetBuilt();
}
void TokenFunctionNoName45() {
  HandlerNotYetBuilt();
}
void TokenFunctionNoName46() {
  HandlerNotYetBuilt();
}
void BaseNNot() {
  HandlerNotYetBuilt();
}
void BaseNNeg() {
  HandlerNotYetBuilt();
}
void BaseNOr() {
  HandlerNotYetBuilt();
}
void BaseNXor() {
  HandlerNotYetBuilt();
}
void BaseNXnor() {
  HandlerNotYetBuilt();
}
void BaseNAnd() {
  HandlerNotYetBuilt();
}


// No matrix routing yet: numbers take the number path, a reference is not handled.
void RouteMatrixOperands() {
  const uint16_t frame = emu::Regs.ER(12);
  const bool two_operands = emu::Regs.R[5] == 0xFF;
  if (IsReference(ByteAt(frame)) ||
      (two_operands && IsReference(ByteAt(static_cast<uint16_t>(frame + ScanSlot1))))) {
    emu::Regs.R[2] = SyntaxError;
    return;
  }
  emu::Regs.R[2] = 0;
  emu::Regs.R[0] = RouteToNumberPath;
}

// No range check yet: outside base-N calculation nothing changes, and in it no result
// passes unchecked.
void CheckBaseNRange() {
  if (MODE_Main == ModeBaseN && emu::Regs.R[0] == 0) emu::Regs.R[0] = MathError;
}

}  // namespace fw

// ---- Applications and solvers reached through the services --------------------------------
// Until the solvers exist, a kernel answers its failure status and leaves its records as
// they are; the sheet has no cell values.

#include "firmware/apps/matrix_kernels.h"
#include "firmware/apps/sheet_work.h"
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
uint8_t* GetCellValue(uint8_t, uint8_t) {
  return nullptr;
}

}  // namespace fw

// ---- Editors: the list, the matrices of the equation application, the ratio values -------
// Nothing has been entered into an editor yet, so there is nothing to reset.

#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"

namespace fw {

void ClearListData() {}
void ResetMatrixWork() {}
void InitRatioValues() {}
bool IsValueEntryState() {
  return false;
}

}  // namespace fw

// ---- Result display: exact forms from the evaluator -------------------------------------
// Until the exact forms land nothing is prepared for them and an inequality has no
// solution list.

#include "firmware/system/calc/result_display.h"

namespace fw {

void PrepareResultParts(std::span<const uint8_t, ResultRecordBytes>, std::span<uint8_t, ResultRecordBytes>) {}
uint8_t BuildSolutionText(std::span<char> text, std::span<const uint8_t, ResultRecordBytes>) {
  if (!text.empty()) text[0] = 0;
  return ExactSolutionList;
}

}  // namespace fw

// ---- Menus: the screens and commands the menus open ---------------------------------------

namespace fw {

// The screens and commands the menus open: each answers that nothing was done.
uint8_t RunExpressionEditScreen(uint16_t) {
  return 0;
}
uint8_t RunMatrixOptionMenu(uint16_t) {
  return 0;
}
uint8_t RunStatResultsScreen() {
  return 0;
}
uint8_t RunRegressionScreen(uint16_t) {
  return 0;
}
void InsertListRow() {}
void RunSheetRangePicker() {}
uint8_t RecalculateSheet() {
  return 0;
}
void RunSheetFill(uint16_t) {}
void ShowSheetFreeSpace() {}
void ClearSheetData() {}
bool SheetCursorHoldsFormula() {
  return false;
}
void CalculateTableRows(uint8_t) {}
uint8_t RunTableRangeEntry() {
  return 1;
}
void ClearTableResults() {}
void RunStatEditorChoice(uint16_t) {}
void SortStatColumn(uint16_t) {}
void RunMathBoxTwoValueScreen() {}
uint16_t RunGraphToolChoice(uint8_t, uint16_t) {
  return 0xFC46;  // BACK: the graph screen stays as it is
}

}  // namespace fw

// ---- Evaluator: the scanner's operands, postfix commands and special functions ----------
// A handler that cannot read its token yet answers the syntax error at that token; a
// special function answers it without reading its arguments. A matrix result cannot be
// finished, a base-N literal cannot be read, and no recurring decimal becomes a fraction.

#include "firmware/eval/matrix/matrix_operands.h"
#include "firmware/eval/scan/operand_tokens.h"
#include "firmware/eval/scan/postfix_commands.h"
#include "firmware/eval/values/base_n_literal.h"
#include "firmware/statcalc/special_functions.h"

namespace fw {

namespace {

void ScannerHandlerNotYetBuilt() {
  emu::Regs.R[2] = SyntaxError;
}

void SpecialFunctionNotYetBuilt() {
  emu::Regs.R[2] = SyntaxError;
  emu::Regs.R[0] = SyntaxError;
}

}  // namespace

void LoadMatrixReference() {
  ScannerHandlerNotYetBuilt();
}
void ScanBaseNLiteral() {
  ScannerHandlerNotYetBuilt();
}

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

// ---- Calculation screen: pending input, relations -----------------------------------------
// A pending input is the typed value row or a value editor's, and the relations are the
// tokens 0xA5 and 0xFB01-0xFB05.

#include "firmware/apps/verify_relation.h"

namespace fw {

bool IsInputPending() {
  return ((StateDisp & 0x10) != 0 && StateInput == 1) || IsValueEntryState();
}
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
// left; no entry is marked current and no matrix is copied.

#include "firmware/apps/verify_prompt.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/input/line_editor.h"

namespace fw {

uint8_t RunVerifyPrompt(uint8_t*) {
  return IsVerify == 1 ? VerifyPromptLeft : 1;
}
uint8_t LastEditRowIndex() {
  return 0;
}
void CopyMatrixSlotB() {}

}  // namespace fw

// ---- Evaluator families -----------------------------------------------------------------
// No fraction can be simplified yet: every simplification gives the error value.
// No spreadsheet cell reference can be read: every variable token is a variable.

#include "firmware/eval/scan/cell_references.h"
#include "firmware/statcalc/manual_simplification.h"

namespace fw {

// No fraction can be simplified yet.
void SimplifyPairWithDivisor() {
  EntryNotYetBuilt();
}
void SimplifyPairStatus() {
  EntryNotYetBuilt();
}

void HandleCellReference() {
  emu::Regs.R[0] = 0;
}

}  // namespace fw

/*
 * Evaluates the typed line and records its outcome. ExecuteInputLine chooses how to prepare the
 * text by mode. Natural-input modes go through PrepareText, which copies or linearizes the line
 * into EXECODEBUFTOP. Other modes evaluate the input buffer in place, or resume at pExecuteExp
 * after a statement separator. The evaluator that EvaluatorEntry picks writes into the context's
 * result record. Error statuses go to ShowLineError, which restores the saved record when input is
 * pending. Every other status goes to RecordLineResult, which sets the display state, stores Ans
 * and history, and prepares the next statement.
 */
#include "firmware/system/calc/execute_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "firmware/apps/verify/verify_prompt.h"
#include "firmware/apps/verify/verify_relations.h"
#include "firmware/eval/calc_entries.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/calculus/solve_equation.h"
#include "firmware/statcalc/verify_chain.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/implicit_brackets.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/input/token_line.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// High nibbles of the result's first byte that mark a matrix or vector answer.
constexpr uint8_t KindMatrix = 0x60;
constexpr uint8_t KindVector = 0x90;
constexpr uint8_t MatrixAnswerSubMode = 4;
// First byte of the second number when a 0x25 or 0x26 outcome has no second part.
constexpr uint8_t EmptySecondMark = 0x70;

std::span<uint8_t> InputLine() {
  return std::span<uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size());
}

bool ContinuingStatements() {
  return (StateInput & InputStatementsBit) != 0;
}

// The bytes from an emulated address to the end of the RAM area that holds it.
std::span<uint8_t> RamTextAt(uint32_t address) {
  for (const emu::NamedRamArea& named : emu::RamAreas) {
    const emu::RamArea& area = named.area;
    if (address < area.Address() || address >= area.End()) continue;
    const std::size_t offset = address - area.Address();
    return std::span<uint8_t>(area.Data() + offset, area.Size() - offset);
  }
  return {};
}

uint16_t AddressOf(std::span<const uint8_t> text) {
  // 0 stands for an empty span.
  return text.empty() ? 0 : emu::EmuAddressOf(text.data());
}

// The context's result record; KEKKADATA when the address does not hold 28 bytes of RAM.
uint8_t* ResultRecord(const KeyHandlerContext& context) {
  // The 32-bit sum keeps an address near the top of the 16-bit range from wrapping before the
  // RamEnd check.
  const uint32_t end = static_cast<uint32_t>(context.result) + emu::CalcResultBytes;
  if (emu::IsRamAddress(context.result) && end <= emu::RamEnd) return emu::EmuHostAddress(context.result);
  return emu::KEKKADATA.Data();
}

void ZeroSecondNumber(uint8_t* record) {
  emu::CallBcdSetSmallInt(0, record + BcdBytes);
}

// In verify, a relation typed while a result is shown starts a new relation.
bool IsRelationAfterResult() {
  return IsVerify == 1 && HasRelationToken(NowKeyCode) && (StateInput & InputKindMask) == InputResultShown;
}

// The line keeps the right side of its last relation, and the relation typed follows it.
void StartRelationFromRightSide() {
  // Example in one-byte tokens: with A=B+1 on the line and < typed, the loop finds = as the last
  // relation. B+1 moves to the front, the rest is zeroed, the cursor goes to 3 and < is inserted
  // there, giving B+1<. With no relation on the line, `after` stays 0 and the whole line is kept.
  const std::span<uint8_t> line = InputLine();
  const TokenLine tokens(line);
  std::size_t after = 0;
  std::size_t at = 0;
  for (; at < tokens.Size() && tokens[at] != 0; at = tokens.Next(at))
    if (HasRelationToken(tokens.TokenAt(at))) after = tokens.Next(at);
  // `at` is capped at the buffer size, so a line without a terminator cannot run past the buffer.
  const std::size_t end = std::min(at, line.size());
  after = std::min(after, end);
  std::memmove(line.data(), line.data() + after, end - after);
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(end - after), line.end(), 0);
  bCursolPos = static_cast<uint8_t>(end - after);
  std::array<uint8_t, emu::CalcTextBytes> scratch{};
  InsertToken(0, NowKeyCode, scratch);
  EnterInputScreen(0x80);
}

void AddBracketsByMode() {
  // Skipped while later statements run or in the entry-row display. Base-n, calculation and
  // complex modes always get brackets; statistics, matrix and vector modes get them only when no
  // input is pending.
  if (ContinuingStatements() || (StateDisp & DispEntryRowsBit) != 0) return;
  const uint8_t mode = MODE_Main;
  const bool always = mode == ModeBaseN || mode == ModeCalculation || mode == ModeComplex;
  const bool typing_line = (mode == ModeStatistics || mode == ModeMatrix || mode == ModeVector) &&
                           (StateDisp & DispInputPendingBit) == 0;
  if (always || typing_line) AddImplicitBrackets();
}

// The entry that evaluates the line in this state.
emu::Routine EvaluatorEntry() {
  if (StateDisp == DispSolver && StateDispSub == 4) return SolveEquation;
  if (IsVerify == 1) return VerifyRelationChain;
  return CalcEntry;
}

// The cursor goes where the evaluator stopped, mapped back onto a natural line.
void PutErrorPosition(const KeyHandlerContext& context, std::size_t position) {
  if (context.natural_input != 0) {
    std::array<uint8_t, emu::CalcTextBytes> linear{};
    LinearizeTemplates(linear, InputTokenLine(), position, LinearizeScope::UpToOffset);
  } else {
    // In linear input the offset becomes the cursor directly, held in 8 bits.
    bCursolPos = static_cast<uint8_t>(position);
  }
}

// `stopped` is empty when the bracket check refused the line before anything ran: the
// check has already put the cursor on the bracket, and the evaluator's position (the start)
// would take it away.
uint8_t ShowLineError(KeyHandlerContext& context, uint8_t status, std::optional<std::size_t> stopped,
                      const std::array<uint8_t, emu::CalcResultBytes>& saved) {
  if (stopped) PutErrorPosition(context, *stopped);
  StateInput = ErrorShown;
  NowKeyCode = ShowError(status);
  uint8_t* result = ResultRecord(context);
  // The record is cleared; with input pending, its contents from before the evaluation come back
  // from `saved`.
  std::fill_n(result, emu::CalcResultBytes, 0);
  if (context.input_pending != 0) std::copy(saved.begin(), saved.end(), result);
  // Returns 1 when the line reopens for editing or when ClearInputAndResult answers 1, and 0
  // otherwise.
  if (ReeditAfterResult(context) == ReeditOpened) return 1;
  return ClearInputAndResult(context) == 1 ? 1 : 0;
}

// Must run before StoreAnswer overwrites Ans: in the calculation mode, both halves of Ans move to
// PreAns.
void KeepPreviousAnswer() {
  std::memcpy(VariableSlotRe(VariableSlot::PreAns).Data(), VariableSlotRe(VariableSlot::Ans).Data(),
              BcdBytes);
  std::memcpy(VariableSlotIm(VariableSlot::PreAns).Data(), VariableSlotIm(VariableSlot::Ans).Data(),
              BcdBytes);
}

void StoreAnswer(const uint8_t* result) {
  std::array<uint8_t, ValueRecordBytes> answer{};
  std::copy_n(result, answer.size(), answer.begin());
  // With an outcome sub-state set, only the stored copy's second number is zeroed; the shown
  // result keeps it.
  if ((StateInputSub & InputSubOutcomeBit) != 0) ZeroSecondNumber(answer.data());
  StoreVariable(static_cast<uint8_t>(VariableSlot::Ans), answer);
}

// `status` is the evaluator's non-error return. 0x22 and 0x23 set the complex display state to 2
// or 1 in the complex mode, and otherwise set the polar or rectangular sub-state.
void ApplyOutcome(uint8_t status, uint8_t* result, const KeyHandlerContext& context) {
  const bool complex = MODE_Main == ModeComplex;
  switch (status) {
    case 0:
    case 0x24:
      // In the solver without a cell entry row the outcome marks the solve: 0x24 gives sub-state
      // 0x40 and 0 gives 0x20. In other cases, outside the complex mode, the second number is
      // zeroed.
      if (StateDisp == DispSolver && context.cell_entry_row == 0) {
        StateInputSub = InputSubSolved;
        StateDispSub = status == 0x24 ? 0x40 : 0x20;
      } else if (!complex) {
        ZeroSecondNumber(result);
      }
      break;
    case 0x22:
      if (complex)
        ComplexDispState = 2;
      else
        StateInputSub = InputSubPolar;
      break;
    case 0x23:
      if (complex)
        ComplexDispState = 1;
      else
        StateInputSub = InputSubRectangular;
      break;
    case 0x25:
    case 0x26:
      // An empty second part is zeroed and no sub-state is set.
      if (result[BcdBytes] == EmptySecondMark)
        ZeroSecondNumber(result);
      else
        StateInputSub = status == 0x25 ? InputSubRemainder : InputSubTwoParts;
      break;
    default:
      break;
  }
}

}  // namespace

uint8_t RecordLineResult(KeyHandlerContext& context, uint8_t status, uint16_t stopped_at) {
  // Read before StateInput is reset below. The relayout bit is kept only for a line typed now, not
  // for one carried in as pending input.
  const uint8_t typed = StateInput == InputTyping && context.input_pending == 0 ? InputSubRelayoutBit : 0;
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  ResetResultView();
  StateInput = InputResultShown;

  uint8_t* result = ResultRecord(context);
  const uint8_t kind = result[0] & 0xF0;
  // Matrix and vector answers leave here early, with no Ans, no history and a return code of 0.
  if (kind == KindMatrix || kind == KindVector) {
    StateDisp = kind == KindMatrix ? DispMatrix : DispVector;
    // CopyMatrixSlotB takes the result's address in ER0.
    emu::Regs.SetER(0, emu::EmuAddressOf(result));
    CopyMatrixSlotB();
    MODE_sub = MatrixAnswerSubMode;
    EditorCursorHome();
    context.return_code = 0;
    return 0;
  }
  ApplyOutcome(status, result, context);
  if (MODE_Main == ModeCalculation) KeepPreviousAnswer();
  StoreAnswer(result);
  StateInputSub = static_cast<uint8_t>(StateInputSub | typed);

  if (StateDisp == DispSolver) return 2;
  // The byte before the stop is read only when the stop lies past RamStart.
  const uint8_t* before = stopped_at > emu::RamStart ? emu::EmuHostAddress(stopped_at - 1) : nullptr;
  // A statement separator just before the stop means more statements follow. The statements bit
  // and pExecuteExp make the next ExecuteInputLine resume there.
  if (before != nullptr && *before == TokenStatementSeparator) {
    StateInput = static_cast<uint8_t>(StateInput | InputStatementsBit);
    pExecuteExp = stopped_at;
    AppendHistoryEntry();
    return 2;
  }
  // In the entry-row display, sub-state 3 becomes 0x10.
  if ((StateDisp & DispEntryRowsBit) != 0 && StateDispSub == 3) StateDispSub = 0x10;
  AppendHistoryEntry();
  return 2;
}

std::span<uint8_t> ExecuteCopyBuffer() {
  // Empty outside undo mode.
  if (!IsUndoMode()) return {};
  return std::span<uint8_t>(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size());
}

void AppendAnswerToLoneFunction(std::span<uint8_t> line) {
  if (StateDisp != DispCalculation) return;
  const TokenLine tokens(line);
  const uint8_t lead = tokens[0];
  if (lead == 0) return;
  // A narrow-character prefix makes a two-byte token; otherwise TokenLength gives the size. The
  // line must end right after that token and still have room for Ans and a terminator.
  const std::size_t length = lead == NarrowCharacterPrefix ? 2 : tokens.TokenLength(0);
  if (tokens[length] != 0 || length + 1 >= line.size()) return;
  // IsTokenInSetA reads the token from ER0 and answers in R0. A nonzero answer appends Ans, so a
  // line holding one such token becomes that token followed by Ans.
  emu::Regs.SetER(0, tokens.TokenAt(0));
  IsTokenInSetA();
  if (emu::Regs.R[0] == 0) return;
  line[length] = static_cast<uint8_t>(TokenAns);
  line[length + 1] = 0;
}

namespace {

// PrepareExecuteBuffer, also telling whether a refusal came from the bracket check.
uint8_t PrepareText(std::span<uint8_t>& start, bool& bracket_refused) {
  bracket_refused = false;
  start = ExecuteCopyBuffer();
  // A mode without an undo copy still needs somewhere to put the evaluated text.
  if (start.empty()) start = std::span<uint8_t>(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size());
  const std::span<uint8_t> line = InputLine();
  uint8_t run = 1;
  // In the function table, sub-state 5 evaluates the kept f(x), which is copied over the input
  // line.
  if (MODE_Main == ModeFunctionTable && StateDispSub == 5) {
    CopyTokenString(line, std::span<const uint8_t>(emu::TBL_FX_KEEP.Data(), emu::TBL_FX_KEEP.Size()));
  } else if (!ContinuingStatements()) {
    AppendAnswerToLoneFunction(line);
    // RunVerifyPrompt's answer becomes `run`. The line reaches CALCBUFTOP before an
    // ExecutePromptLeft answer returns.
    run = RunVerifyPrompt(line.data());
    CopyTokenString(std::span<uint8_t>(emu::CALCBUFTOP.Data(), emu::CALCBUFTOP.Size()), line);
    if (run == ExecutePromptLeft) return run;
  }
  if (IsMathInput()) {
    const TokenLine natural(line, emu::INPUTBUFTOP.Address());
    // A zero from the bracket check refuses the line before linearizing, and the flag tells
    // ExecuteInputLine to leave the cursor where the check put it.
    if (CheckBracketNesting(natural) == 0) {
      bracket_refused = true;
      return 0;
    }
    LinearizeTemplates(start, natural, 0, LinearizeScope::WholeLine);
    return run;
  }
  CopyTokenString(start, line);
  if (ContinuingStatements()) {
    // When continuing, pExecuteDisp moves by the distance from start to pExecuteExp, held in 8
    // bits.
    const auto skipped = static_cast<uint8_t>(pExecuteExp - AddressOf(start));
    pExecuteDisp = pExecuteDisp + skipped;
  }
  return run;
}

}  // namespace

// Public form that drops the bracket flag.
uint8_t PrepareExecuteBuffer(std::span<uint8_t>& start) {
  bool bracket_refused = false;
  return PrepareText(start, bracket_refused);
}

uint8_t ExecuteInputLine(KeyHandlerContext& context) {
  // An empty input buffer does nothing and returns 0.
  if (emu::INPUTBUFTOP[0] == 0) return 0;
  if (IsRelationAfterResult()) {
    // The row count is read before the line is rebuilt, then restored as the display row when no
    // input was pending.
    const uint8_t rows = ExpYsize;
    StartRelationFromRightSide();
    if (context.input_pending == 0 && rows != 0) bDispLocateY = rows;
    return 1;
  }
  const bool continuing = ContinuingStatements();
  AddBracketsByMode();

  const std::span<uint8_t> line = InputLine();
  pExecuteDisp = emu::INPUTBUFTOP.Address();
  std::span<uint8_t> start = line;
  uint8_t run = 1;
  bool bracket_refused = false;
  // A cell entry row evaluates the input buffer as it stands, with no preparation.
  if (context.cell_entry_row != 0) {
    run = 1;
  } else if (ModeTakesNaturalInput(MODE_Main) || (MODE_Main == ModeEquation && MODE_sub == 8)) {
    run = PrepareText(start, bracket_refused);
  } else if (continuing) {
    pExecuteDisp = pExecuteExp;
  } else {
    AppendAnswerToLoneFunction(line);
    run = RunVerifyPrompt(line.data());
    if (StateDisp == DispCalculation || (StateDisp & DispEntryRowsBit) != 0)
      CopyTokenString(std::span<uint8_t>(emu::CALCBUFTOP.Data(), emu::CALCBUFTOP.Size()), line);
  }
  if (run == ExecutePromptLeft) return 1;

  // Continuing resumes at pExecuteExp; if that address is in no RAM area, the whole start buffer
  // runs instead.
  std::span<uint8_t> text = continuing ? RamTextAt(pExecuteExp) : start;
  if (text.empty()) text = start;
  const uint16_t start_address = AddressOf(start);
  std::array<uint8_t, emu::CalcResultBytes> saved{};
  uint8_t* result = ResultRecord(context);
  // The record's pair is saved so ShowLineError can restore it when input is pending.
  emu::CallBcdCopyPair(saved.data(), result);

  // A `run` of 0 skips the evaluator and reports SyntaxError.
  uint8_t status = SyntaxError;
  if (run != 0) status = emu::CallCalcWithText(EvaluatorEntry(), text, result);
  // The stop is text's address after the call, or start's when text is empty; its offset from
  // start_address places the error cursor.
  const uint16_t stopped_at = AddressOf(text) != 0 ? AddressOf(text) : start_address;
  // Statuses 1 to LastErrorNumber are errors; 0 and the higher outcome codes go to
  // RecordLineResult.
  if (status >= 1 && status <= LastErrorNumber) {
    std::optional<std::size_t> stopped;
    if (!bracket_refused) stopped = static_cast<uint16_t>(stopped_at - start_address);
    return ShowLineError(context, status, stopped, saved);
  }
  return RecordLineResult(context, status, stopped_at);
}

}  // namespace fw

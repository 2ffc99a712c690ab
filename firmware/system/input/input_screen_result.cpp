// From a shown result back to typing: clearing, continuing from the answer, re-editing.
#include <algorithm>
#include <array>

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The result record's first number.
BcdNumber ResultNumber() {
  BcdNumber number{};
  std::copy_n(emu::KEKKADATA.Data(), number.size(), number.begin());
  return number;
}

// Callers set StateInputSub themselves as needed.
void BackToTyping() {
  StateDisp = DispCalculation;
  StateDispSub = 0;
  StateInput = InputTyping;
}

// The last executed line, cut to the input line's capacity.
void RecallLastLine() {
  // The length runs to the first zero within kInputLineCapacity, so a line without a terminator is
  // cut at capacity. The recalled line replaces the whole current line.
  const uint8_t* last = emu::CALCBUFTOP.Data();
  const std::size_t length = std::find(last, last + kInputLineCapacity, 0) - last;
  ReplaceLineBytes(0, InputLineLength(), std::span<const uint8_t>(last, length));
}

}  // namespace

uint8_t ClearInputAndResult(KeyHandlerContext& context) {
  EnterInputScreen(2);
  if (context.input_pending != 0) {
    StateInput = InputCleared;
    StateInputSub = InputSubNone;
    StateConve = 0;
    ComplexDispState = 0;
    IsResScrol = 0;
    DrawNumberLine(ResultNumber());
    context.return_code = 1;
    return 0;
  }
  std::fill_n(emu::KEKKADATA.Data(), emu::KEKKADATA.Size(), 0);
  BackToTyping();
  StateInputSub = InputSubNone;
  return 1;
}

void ContinueFromAnswer(uint8_t kind) {
  uint16_t key = NowKeyCode;
  // A fraction or root key starts its own template rather than acting on the answer.
  const bool own_template = IsMathInput() && (key == TokenFraction || key == TokenIndexRoot);
  const uint8_t token_kind = own_template ? KindNotInExpression : EvaluatorTokenKind(key);
  // Only infix operators, postfix functions and store keys continue from the answer; any other
  // kind leaves the line untouched.
  if (token_kind != KindInfixOperator && token_kind != KindPostfix && token_kind != KindStore) return;
  if (key == TokenSimplify) {  // ▸Simp after a result: the answer's digits, to edit
    std::array<char, 200> digits{};
    // The answer's digits replace the whole line, cut to the line's capacity, with the cursor
    // after them.
    const std::size_t length = std::min(FormatNumberForInput(ResultNumber(), digits), kInputLineCapacity);
    ReplaceLineBytes(0, InputLineLength(),
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(digits.data()), length));
    bCursolPos = static_cast<uint8_t>(InputLineLength());
    return;
  }
  // Kind 6 inserts TokenMatrixAns, kind 7 TokenVectorAns, and anything else TokenAns. A code above
  // 0xFF goes in as two bytes, high byte first; otherwise only its low byte goes in.
  const uint16_t answer = kind == 6 ? TokenMatrixAns : kind == 7 ? TokenVectorAns : TokenAns;
  const std::array<uint8_t, 2> pair{static_cast<uint8_t>(answer >> 8), static_cast<uint8_t>(answer)};
  const std::span<const uint8_t> token =
      answer >= 0x100 ? std::span<const uint8_t>(pair) : std::span(pair).last(1);
  const std::size_t cursor = ClampedCursor();
  // A token that would overflow the line is not inserted.
  if (InputLineLength() + token.size() > kInputLineCapacity) return;
  ReplaceLineBytes(cursor, 0, token);
  bCursolPos = static_cast<uint8_t>(cursor + token.size());
}

// After an error, the kept line is entered again; entry-row and form screens fall back to the
// calculation screen unless on a cell entry row, and the cursor stays where it is. Without an
// error, the function table, equation, inequality, ratio and distribution modes refuse. A shown
// result goes back to typing with the line kept, and an empty calculation line recalls CALCBUFTOP.
// Right then puts the cursor at 0, while Left and BACK put it at the end.
uint8_t ReeditAfterResult(KeyHandlerContext&) {
  const uint16_t key = NowKeyCode;
  if ((key != KeyCodeLeft && key != KeyCodeRight && key != KeyCodeBack) || TableCursor != 0 || gRclStrSW != 0) {
    return ReeditNotApplicable;
  }
  if ((StateInput & ErrorShown) != 0) {
    if (!IsCellEntryState() && ((StateDisp & DispEntryRowsBit) != 0 || StateDisp == DispForm)) BackToTyping();
    EnterInputScreen(0x82);
  } else {
    const uint8_t mode = MODE_Main;
    if (mode == ModeFunctionTable || mode == ModeEquation || mode == ModeInequality || mode == ModeRatio ||
        mode == ModeDistribution) {
      return ReeditNotApplicable;
    }
    if (IsResultShownState()) {
      BackToTyping();
      EnterInputScreen(0x81);
    } else if (InputLineLength() == 0 && StateDisp == DispCalculation && emu::CALCBUFTOP[0] != 0) {
      RecallLastLine();
    } else {
      return ReeditNotApplicable;
    }
    bCursolPos = static_cast<uint8_t>(key == KeyCodeRight ? 0 : InputLineLength());
  }
  const std::span<uint8_t> copy = ExecuteCopyBuffer();
  if (!copy.empty()) {
    // The copy keeps one byte for the terminator, zeroes the rest, and takes the cursor as
    // bCursolPosLast.
    const std::size_t length = std::min(InputLineLength(), copy.size() - 1);
    std::copy_n(emu::INPUTBUFTOP.Data(), length, copy.begin());
    std::fill(copy.begin() + length, copy.end(), 0);
    bCursolPosLast = bCursolPos;
  }
  natCountMax = 0;
  return ReeditOpened;
}

}  // namespace fw

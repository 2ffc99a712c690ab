/*
 * Runs one key through the calculation screen as a small state machine. The key first picks a
 * starting step: Insert, Redraw, Result or End. Some keys pass through a handler from
 * InputKeyTable to get there. The loop then moves from Insert to Redraw to Result to End, and any
 * step can cut straight to End. Result shows KEKKADATA; in the complex and equation cases it first
 * tests that a polar form can be computed, and on failure it shows a math error and goes back to
 * Redraw. End sets the arrow symbol and returns the handlers' return code.
 */
#include "firmware/system/calc/calc_key_step.h"

#include <algorithm>
#include <array>

#include "firmware/apps/verify/verify_relations.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/errors.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/key_handler_context.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The cursor keys, DEL, UNDO and back leave the last insertion for DEL to take back.
constexpr std::array<uint16_t, 11> kKeepLastCode{
    KeyCodeUp,           KeyCodeDown,        KeyCodeRight, KeyCodeLeft, KeyCodeShiftedUp, KeyCodeShiftedDown,
    KeyCodeShiftedRight, KeyCodeShiftedLeft, KeyCodeDel,   KeyCodeUndo, KeyCodeBack};

enum class Next { Insert, Redraw, Result, End };

// Handler answers: 0 ends, 1 sets the typing state and redraws, 2 redraws, 3 goes to the result,
// and any other value inserts the key left in NowKeyCode.
Next AfterHandler(uint8_t answer) {
  switch (answer) {
    case 0:
      return Next::End;
    case 1:
      StateInput = InputTyping;
      return Next::Redraw;
    case 2:
      return Next::Redraw;
    case 3:
      return Next::Result;
    default:
      return Next::Insert;
  }
}

// `key` must lie in [kFirstInputTableKey, kFirstInputTableKey + kInputKeyTableSize).
// ProcessCalcKey checks that range before its general call.
Next RunHandler(uint16_t key, KeyHandlerContext& context) {
  return AfterHandler(InputKeyTable[key - kFirstInputTableKey](context));
}

// A complex result is shown at once unless it would be shown in polar form.
bool ShowsWithoutPolarTest() {
  if (ComplexDispState == 1) return true;
  if (ComplexDispState != 2 && IsSetupComplexDisp != 0) return true;
  return (StateConve >> 4) != 0 || IsResScrol != 0;
}

// Whether the polar test comes before showing, in the equation application's states.
bool EquationNeedsPolarTest() {
  const uint8_t sub = MODE_sub;
  if (StateDisp != DispCalculation || sub < 4 || sub > 7 || IsSetupEqnComplexResult == 0) return false;
  // Example: sub 5 with 6 entries and DispNo 4 gives a distance of 2, so entries >= 5 and distance
  // <= 3 hold and no test is made. Sub 4 tests only when the distance is above 1, and subs 6 and 7
  // always test.
  const int entries = CurrentEntryIndex();
  const int distance = entries - DispNo;
  if (sub == 4) return distance > 1;
  if (sub == 5) return !(entries >= 5 && distance <= 3);
  return true;
}

// The polar form needs the magnitude: false when it cannot be computed. The magnitude's
// answer is the kind of its last step, which is not 0 for a root form such as |1 + i|, so
// only the error value it leaves tells a failure.
bool MagnitudeComputes() {
  std::array<uint8_t, 2 * BcdBytes> pair{};
  emu::CallBcdCopyPair(pair.data(), emu::KEKKADATA.Data());
  // A zero imaginary part needs no magnitude, so the test passes without computing one.
  if (emu::CallBcdSignOf(pair.data() + BcdBytes) == BcdSignZero) return true;
  emu::CallBcdPairMagnitude(pair.data());
  return pair[0] < BcdSpecialLead;
}

// After a failed polar form: the error, then typing again on the same line when possible.
void LeaveFailedPolarResult(KeyHandlerContext& context) {
  StateInput = ErrorShown;
  NowKeyCode = ShowError(MathError);
  // The result record is zeroed, so no part of the failed result is shown again.
  std::fill_n(emu::KEKKADATA.Data(), emu::KEKKADATA.Size(), 0);
  if (ReeditAfterResult(context) == ReeditOpened) {
    const uint8_t length = static_cast<uint8_t>(InputLineLength());
    // The cursor goes to the line's end, and in undo mode the saved cursor does too.
    bCursolPos = length;
    if (IsUndoMode()) bCursolPosLast = length;
  } else {
    ClearInputAndResult(context);
  }
  StateInput = InputTyping;
}

}  // namespace

uint8_t ProcessCalcKey(uint8_t refresh) {
  bFontSize = SETUP_MultiLineFontSize;
  KeyHandlerContext context = KeyHandlerContextNow();
  if ((StateInput & (InputBrowsingBit | InputStatementsBit)) == 0) YajirushiSymbol = 0;
  // Work space for InsertToken.
  std::array<uint8_t, 200> scratch{};

  uint16_t key = NowKeyCode;
  Next next = Next::End;
  // A refresh or the edit key only redraws, and still passes through Result afterwards.
  if (refresh != 0 || key == KeyCodeEdit) {
    next = Next::Redraw;
  } else if (key == KeyCodeEngineeringStep) {
    natCountMax = 0;
    LastCode = 0;
    next = Next::Redraw;
  } else if (IsVerify == 1 && InputKindIs(InputResultShown) && HasRelationToken(key)) {
    natCountMax = 0;
    LastCode = 0;
    next = RunHandler(KeyCodeExe, context);
  } else if (IsTokenKeyCode(key)) {
    if (IsTemplateKeyCode(key)) {
      key = TemplateKeyToken(key);
      if (context.natural_input != 0) {
        context.template_key = 1;
      } else if (key == TokenMixedFraction) {
        key = 0;
      }
      NowKeyCode = key;
    }
    next = Next::Insert;
  } else {
    if (!IsLineEditKey(key)) natCountMax = 0;
    // LastCode survives only for the keys in kKeepLastCode.
    if (std::find(kKeepLastCode.begin(), kKeepLastCode.end(), key) == kKeepLastCode.end()) LastCode = 0;
    // Keys outside the handler table leave `next` at End.
    if (key >= kFirstInputTableKey && key < kFirstInputTableKey + kInputKeyTableSize)
      next = RunHandler(key, context);
  }
  // A handler may replace NowKeyCode, so the key to insert is read again.
  if (next == Next::Insert) key = NowKeyCode;

  for (;;) {
    switch (next) {
      case Next::Insert:
        next = Next::End;
        // Nothing is inserted while statements are still running or when the key was dropped to 0.
        if ((StateInput & InputStatementsBit) != 0 || key == 0) break;
        if (key == TokenRecurringMark && IsSetup2D == 0) {
          NowKeyCode = 0;  // the mark exists only in natural input
          break;
        }
        if (IsTokenKeyCode(key)) {
          // ReenterInputAfterKey may change NowKeyCode and StateInput; insertion goes on only if
          // the typing state results.
          ReenterInputAfterKey();
          key = NowKeyCode;
        }
        if (StateInput != InputTyping) break;
        InsertToken(context.template_key, key, scratch);
        StateInput = InputTyping;
        next = Next::Redraw;
        break;
      case Next::Redraw:
        RefreshInputLine();
        next = Next::Result;
        break;
      case Next::Result: {
        next = Next::End;
        if (StateInput == InputTyping) break;
        bool polar_test = false;
        // When an outcome sub-state is already set (InputSubOutcomeBit), the polar test is
        // skipped.
        if ((StateInputSub & InputSubOutcomeBit) == 0) {
          if (MODE_Main == ModeEquation) polar_test = EquationNeedsPolarTest();
          if (MODE_Main == ModeComplex) polar_test = true;
        }
        if (polar_test && !ShowsWithoutPolarTest() && !MagnitudeComputes()) {
          LeaveFailedPolarResult(context);
          next = Next::Redraw;
          break;
        }
        ShowResult(std::span<const uint8_t, ResultRecordBytes>(emu::KEKKADATA.Data(), ResultRecordBytes));
        break;
      }
      case Next::End:
        // The arrow symbol is set when not browsing and an entry is current.
        if ((StateInput & InputBrowsingBit) == 0 && CurrentEntryIndex() != 0) YajirushiSymbol = 1;
        return context.return_code;
    }
  }
}

}  // namespace fw

/*
 * Runs the equation application: the type menu sets MODE_sub, and RunEquationMode alternates
 * between the solver's input loop (MODE_sub 8) and the coefficient editor until NowKeyCode holds
 * HOME. The editor's key loop hands token and value command keys to the shared input handlers and
 * moves the cursor. On an equals key it runs Execute, which calls the executive and turns a
 * system's Math error into a message page when the system is singular. Execute also appends the
 * extra results of the quadratic and cubic, then opens the result screen. The loops communicate
 * only through globals such as MODE_sub, NowKeyCode and the screen state bytes.
 */
#include "firmware/apps/equation/equation_mode.h"

#include "firmware/apps/equation/equation_results.h"
#include "firmware/apps/equation/singular_system.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/value_entry.h"
#include "firmware/eval/matrix/equation_executive.h"
#include "firmware/statcalc/result_storing.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr uint8_t kEditing = 0;
constexpr uint8_t kEntries = 2;
constexpr uint8_t kMessagePage = 3;
// kNoRealRoot is a Siml_AnsType value, while kQuadratic and kCubic are MODE_sub values; the equal
// numbers are unrelated.
constexpr uint8_t kNoRealRoot = 4;
constexpr uint8_t kQuadratic = 4;
constexpr uint8_t kCubic = 5;
constexpr uint8_t kSolver = 8;
constexpr uint8_t kTypeHome = 7;

// Types 1-3 are the simultaneous systems. The editor drawing, the cursor moves and BACK's sub-list
// all switch on this.
bool IsSystem() {
  return MODE_sub >= 1 && MODE_sub <= 3;
}

void ClearInputState() {
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

void DrawEditor() {
  YajirushiSymbol = 0;
  StateDisp = DispCoefficientEditor;
  StateInput = InputResultShown;
  if (IsSystem()) {
    DrawCoefEditor();
  } else {
    DrawCoefEditorLabelled();
  }
  VramToLcd(0);
}

// An error screen; its key goes into NowKeyCode. True when it was left with HOME.
bool ErrorLeftHome(uint8_t error) {
  NowKeyCode = ShowError(error);
  return NowKeyCode == KeyCodeHome;
}

// The execute key: the executive, then what its outcome shows. Answers 1 when an error
// screen was left with HOME.
uint8_t Execute(uint16_t key) {
  ExecuteCalculation();
  // The executive leaves its status in R[0].
  uint8_t status = emu::Regs.R[0];
  // Only a system's Math error is classified. A singular system with no failure opens on its
  // message page instead of an error screen.
  if (status == MathError && IsSystem()) {
    const SingularSystemAnswer kind = ClassifySingularSystem();
    if (kind.failure != 0) {
      status = kind.failure;
    } else if (kind.answer != SystemNotSingular) {
      Siml_AnsType = kind.answer;
      StateDispSub = kMessagePage;
      ShowEquationSolutions(0);
      return 0;
    }
  }
  if (status != 0) return ErrorLeftHome(status) ? 1 : 0;
  // The quadratic's follow-up runs with registers saved and reports in R[0]; the cubic adds its
  // extrema. Any nonzero status here is shown as a Math error, whatever its value.
  if (MODE_sub == kQuadratic || MODE_sub == kCubic) {
    uint8_t extra = 0;
    if (MODE_sub == kQuadratic) {
      const emu::RegisterFile kept = emu::Regs;
      PostSolveSubMode4();
      extra = emu::Regs.R[0];
      emu::Regs = kept;
    } else {
      extra = FindCubicExtrema();
    }
    if (extra != 0) return ErrorLeftHome(MathError) ? 1 : 0;
  }
  // No real root opens on the message page, everything else on the first entry. The shifted
  // execute key makes every change of entry report that key.
  StateDispSub = Siml_AnsType == kNoRealRoot ? kMessagePage : kEntries;
  ShowEquationSolutions(key == KeyCodeShiftedExe ? 1 : 0);
  return 0;
}

// BACK: the family's sub-list. Answers true when the editor is left.
bool ChooseAgainInFamily() {
  ClearInputState();
  const uint8_t chosen = SelectEquationType(IsSystem() ? SimultaneousTypeList : PolynomialTypeList);
  // A newly chosen type gets fresh matrix work. Answering false keeps the editor loop, which
  // redraws for the new MODE_sub.
  if (chosen >= 1 && chosen <= 6) {
    ResetMatrixWork();
    MODE_sub = chosen;
    return false;
  }
  if (chosen == kTypeHome) {
    NowKeyCode = KeyCodeHome;
    EditorCursorHome();
    return true;
  }
  // Answering true ends the editor loop; RunEquationMode then sees MODE_sub 8 and runs the solver.
  if (chosen == kSolver) {
    EditorCursorHome();
    MODE_sub = kSolver;
    return true;
  }
  // Any other answer, such as leaving the list without a choice, stays in the editor with the type
  // unchanged.
  return false;
}

}  // namespace

uint8_t ChooseEquationType() {
  ClearInputState();
  StateInputSub = InputSubRelayoutBit;
  IsResScrol = 0;
  EditorCursorHome();
  const uint8_t chosen = SelectEquationType(EquationTypeList);
  if (chosen >= 1 && chosen <= 6) {
    MODE_sub = chosen;
    return 0;
  }
  if (chosen == kSolver) {
    MODE_sub = kSolver;
    return 1;
  }
  if (chosen == kTypeHome) {
    NowKeyCode = KeyCodeHome;
    return 2;
  }
  return 3;
}

uint8_t RunEquationKeyLoop() {
  bDispTop = 1;
  StateDispSub = kEditing;
  bool redraw = true;
  for (;;) {
    // A cursor key that answered nonzero leaves the screen as it is, so the next pass skips the
    // redraw once.
    if (redraw) DrawEditor();
    redraw = true;
    const uint16_t key = GetKey(KeysNoFunction);
    NowKeyCode = key;
    if (IsTokenKeyCode(key)) {
      RunValueEntry();
    } else if (IsEqualsKey(key)) {
      // 1 comes back only when an error screen was closed with HOME.
      if (Execute(key) != 0) return 1;
    } else if (key == KeyCodeAc) {
      ClearInputState();
      ResetMatrixWork();
    } else if (IsCursorKey(key)) {
      StartKeyRepeat();
      const uint8_t stayed = IsSystem() ? MoveEquationSystemCursor(key) : MovePolynomialCursor(key);
      if (stayed != 0) {
        StopKeyRepeat();
        redraw = false;
      }
    } else if (IsValueCommandKeyCode(key)) {
      InputKeyDispatch(key);
    } else if (key == KeyCodeBack) {
      if (ChooseAgainInFamily()) return 0;
    }
    // Checked after every key, because value entry, the result screen or an error screen can each
    // leave HOME in NowKeyCode.
    if (NowKeyCode == KeyCodeHome) return 0;
  }
}

void RunEquationMode() {
  // On answer 3 the loop below still runs with whatever MODE_sub held before.
  if (ChooseEquationType() == 2) return;
  // Each inner loop returns when it leaves its screen, and this loop then picks the next one from
  // MODE_sub.
  while (NowKeyCode != KeyCodeHome) {
    if (MODE_sub == kSolver) {
      RunSolverInputLoop();
    } else {
      RunEquationKeyLoop();
    }
  }
}

}  // namespace fw

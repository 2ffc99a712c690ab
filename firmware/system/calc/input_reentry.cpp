// Going back to the input screen after a key typed on a result, and the switch between
// natural and linear input.
#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

constexpr uint8_t MatrixAnswerSubMode = 4;
constexpr uint8_t KeepLineAndClear = 2;

void BackToTyping() {
  StateDisp = DispCalculation;
  StateDispSub = 0;
  StateInput = InputTyping;
  StateInputSub = InputSubNone;
}

// Which way the screen is entered again, or none.
struct Reentry {
  bool enter = false;
  uint8_t flags = 0;
  uint8_t kind = 0;  // passed on to ContinueFromAnswer
};

Reentry ReentryByMode() {
  const uint8_t mode = MODE_Main;
  if (mode == ModeMatrix || mode == ModeVector) {
    if (InputKindIs(InputResultShown) || StateInput == InputCleared) {
      if (StateDisp == DispCalculation) return {true, 0, 0};
      if (MODE_sub != MatrixAnswerSubMode) return {};
      BackToTyping();
      return {true, KeepLineAndClear, mode};
    }
    if ((StateInput & InputStatementsBit) != 0) return {};
    return {true, 0, 0};
  }
  if (mode == ModeDistribution || mode == ModeEquation || mode == ModeRatio || mode == ModeInequality) {
    if (StateDisp == DispCalculation) return {};
    return {true, 0, 0};
  }
  if ((StateInput & InputStatementsBit) != 0) return {};
  return {true, 0, 0};
}

}  // namespace

void ReenterInputAfterKey() {
  if (StateInput == InputTyping) return;
  const Reentry reentry = ReentryByMode();
  if (!reentry.enter) return;
  if ((StateDisp & DispEntryRowsBit) != 0 && (StateDispSub & 0xF0) != 0) BackToTyping();
  // The answer continues a line only after a result; a list-like screen's line starts empty.
  const bool after_result = StateDisp == DispCalculation;
  const uint8_t conversion = StateConve;
  EnterInputScreen(reentry.flags);
  StateConve = conversion;
  // The height is the one the entry leaves: the height of the expression shown before the
  // key would put the new line below a page the entry may just have cleared.
  const bool keeps_row =
      ((StateDisp & DispInputPendingBit) != 0 && StateInput == InputTyping) || IsValueEntryState();
  if (!keeps_row && ExpYsize != 0) bDispLocateY = ExpYsize;
  if (after_result) ContinueFromAnswer(reentry.kind);
  StateConve = 0;
}

void ApplyInputFormSetting(uint8_t natural) {
  if (natural != IsSetup2D) {
    std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size());
    std::memset(emu::TBL_GX_KEEP.Data(), 0, emu::TBL_GX_KEEP.Size());
  }
  IsSetup2D = natural;
  const uint8_t mode = MODE_Main;
  const bool keeps_result = mode == ModeDistribution || mode == ModeTenVariables || mode == ModeEquation ||
                            mode == ModeRatio || mode == ModeInequality || mode == ModeMathBox;
  if (keeps_result && IsResultShownState()) return;
  if (MenuOnMenu != 0) return;
  if (mode == ModeFunctionTable) {
    ClearListData();
    return;
  }
  const uint8_t screen = StateDisp;
  const bool list_screen = (screen == DispList && mode == ModeStatistics) || screen == DispMatrix ||
                           screen == DispVector || screen == DispSheet;
  if (list_screen && IsResultShownState()) {
    ClearReplayBuffers();
    return;
  }
  if ((StateDisp & DispEntryRowsBit) != 0) BackToTyping();
  EnterInputScreen(KeepLineAndClear);
  ClearReplayBuffers();
  std::memset(emu::KEKKADATA.Data(), 0, emu::KEKKADATA.Size());
  if (StateDisp != DispCalculation) {
    StateInput = InputCleared;
    StateInputSub = InputSubNone;
    StateConve = 0;
    ComplexDispState = 0;
    IsResScrol = 0;
  }
}

}  // namespace fw

// Whether the key loops are feeding a value row of their own (a parameter, a distribution
// input, a result being edited, the verify value) rather than the calculation line.
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"

namespace fw {
namespace {

constexpr uint8_t kVerifyValueRow = 4;
constexpr uint8_t kLastResultEntryRow = 2;

}  // namespace

bool IsValueEntryState() {
  switch (StateDisp) {
    case DispForm:
    case DispValueView:
      return StateInput == InputTyping;
    case DispAssignmentEntry:
    case DispSolver:
      return StateDispSub <= kLastResultEntryRow && StateInput == InputTyping;
    case DispCoefficientEditor:
      return StateDispSub == kVerifyValueRow && StateInput == InputTyping && IsVerify == 1;
    default:
      return false;
  }
}

bool IsInputPending() {
  return ((StateDisp & DispInputPendingBit) != 0 && StateInput == InputTyping) || IsValueEntryState();
}

}  // namespace fw

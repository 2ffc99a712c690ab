// Whether the key loops are feeding a value row of their own (a parameter, a distribution
// input, a result being edited, the verify value) rather than the calculation line.
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/value_editors.h"

namespace fw {
namespace {

constexpr uint8_t kTyping = 1;
constexpr uint8_t kParameterRows = 6;
constexpr uint8_t kDistributionInput = 9;
constexpr uint8_t kResultShown = 160;
constexpr uint8_t kResultShownAgain = 192;
constexpr uint8_t kEquationEditor = 21;
constexpr uint8_t kVerifyValueRow = 4;
constexpr uint8_t kLastResultEntryRow = 2;
constexpr uint8_t kTypedRow = 0x10;

}  // namespace

bool IsValueEntryState() {
  switch (StateDisp) {
    case kParameterRows:
    case kDistributionInput:
      return StateInput == kTyping;
    case kResultShown:
    case kResultShownAgain:
      return StateDispSub <= kLastResultEntryRow && StateInput == kTyping;
    case kEquationEditor:
      return StateDispSub == kVerifyValueRow && StateInput == kTyping && IsVerify == 1;
    default:
      return false;
  }
}

bool IsInputPending() {
  return ((StateDisp & kTypedRow) != 0 && StateInput == kTyping) || IsValueEntryState();
}

}  // namespace fw

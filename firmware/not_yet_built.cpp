// Temporary bodies of routines that later parts of the firmware build. Each does the least
// its callers need and is deleted when the real routine lands.
//
// Every screen below that would read keys waits for one key through the mailbox, as the
// cursor-blink wait does, so the mode loop idles at a key wait on each pass and a stop of
// the machine can reach it.

#include "firmware/not_yet_built.h"

#include <cstdint>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/mode_handlers.h"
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

constexpr uint8_t SyntaxError = 2;
constexpr uint8_t MathError = 3;

}  // namespace

// Routine-table slots.
void VerifyRelationNotYetBuilt() {
  emu::Regs.R[0] = MathError;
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

// ---- Equation application: the verify menu -------------------------------

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {

// Until verify lands, its menu is left as BACK leaves it.
uint16_t RunEquationVerifyMenu() {
  return KeyCodeBack;
}

}  // namespace fw


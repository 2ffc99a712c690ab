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

void WaitForOneKey() {
  *emu::MailboxRefs.Request = emu::RequestKeyWait;
  emu::WaitTicks(4000, 0.125);
}

}  // namespace

}  // namespace fw

// ---- Menus: the screens and commands the menus open ---------------------------------------

namespace fw {

// The screens and commands the menus open: each answers that nothing was done.
void RunMathBoxTwoValueScreen() {}

}  // namespace fw

// ---- Reri Zaz: the number line and the circle ------------------------------------------

#include "firmware/apps/mathbox/mathbox_apps.h"

namespace fw {

// Neither exists yet: one key is read and nothing else happens.
uint16_t RunNumberLineApp() {
  WaitForOneKey();
  return 0;
}
uint16_t RunCircleApp() {
  WaitForOneKey();
  return 0;
}

}  // namespace fw

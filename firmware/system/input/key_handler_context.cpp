/*
 * Snapshots what the input key handlers read: the line and result buffer addresses, the main mode,
 * and the pending-input, natural-input, natural-output and cell-entry tests, each as 0 or 1. It
 * reflects the moment it is built, so later state changes are not seen.
 */
#include "firmware/system/input/key_handler_context.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"

namespace fw {

KeyHandlerContext KeyHandlerContextNow() {
  KeyHandlerContext context;
  context.line = emu::INPUTBUFTOP.Address();
  context.result = emu::KEKKADATA.Address();
  context.mode = MODE_Main;
  context.input_pending = IsInputPending() ? 1 : 0;
  context.natural_input = IsMathInput() ? 1 : 0;
  context.natural_output = IsMathOutput() ? 1 : 0;
  context.cell_entry_row = IsCellEntryState() ? 1 : 0;
  return context;
}

}  // namespace fw

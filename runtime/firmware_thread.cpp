#include "runtime/firmware_thread.h"

#include "runtime/firmware_main.h"
#include "runtime/firmware_wait.h"
#include "runtime/link_state.h"

namespace emu {
namespace {

FirmwareMainRoutine MainRoutine = FirmwareMain;

}  // namespace

void FirmwareThreadEntry() {
  // StopFlag was cleared when the machine started; if it is up again, a stop came before
  // this thread ran and the firmware must not start at all.
  if (!BeginFirmwareRun()) return;
  try {
    MainRoutine();
  } catch (const MachineStop&) {
    // The stop point: the firmware's stack is gone, the thread ends.
  }
}

int FirmwareThreadProc() {
  FirmwareThreadEntry();
  return 0;
}

void SetFirmwareMainRoutine(FirmwareMainRoutine routine) {
  MainRoutine = routine != nullptr ? routine : FirmwareMain;
}

}  // namespace emu

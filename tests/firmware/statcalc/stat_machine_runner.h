// Statistics routines that poll the break key need the service thread to answer: this runs
// a test's body on the firmware thread of a real machine, then leaves it at a key wait.
#pragma once

#include <chrono>
#include <functional>
#include <utility>

#include "runtime/emulator_control.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "tests/support/machine_harness.h"

namespace dorvelle::test {

inline std::function<void()>& FirmwareThreadBody() {
  static std::function<void()> body;
  return body;
}

// Runs `body` on the firmware thread of `machine` (started afresh) and returns when the
// body is done and the firmware waits for a key. False when it did not finish in time.
inline bool RunOnFirmwareThread(MachineHarness& machine, std::function<void()> body) {
  FirmwareThreadBody() = std::move(body);
  machine.UseFirmwareMain([] {
    FirmwareThreadBody()();
    for (;;) {
      *emu::MailboxRefs.Request = emu::RequestKeyWait;
      emu::WaitTicks(4000);
    }
  });
  if (emu::StartEmulator() != 0) return false;
  return machine.WaitUntilIdle(std::chrono::seconds(60));
}

}  // namespace dorvelle::test

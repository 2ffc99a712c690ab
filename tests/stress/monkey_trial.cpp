#include "tests/stress/monkey_trial.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/emu_memory.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/support/machine_harness.h"

namespace dorvelle::stress {
namespace {

// Starting or stopping the machine has no timeout of its own: a stuck one ends the trial's
// process by the alarm's default action, which the driver sees as a crash.
class StartStopWatchdog {
 public:
  explicit StartStopWatchdog(std::chrono::milliseconds timeout) {
    alarm(static_cast<unsigned>(timeout.count() / 1000 * 3 + 1));
  }
  ~StartStopWatchdog() { alarm(0); }
};

// Randomises the RAM that the memory file brings back: all of it, or one byte in 16, 256
// or 4096, so that some runs get far into the firmware with only a few bad values.
void ScrambleSavedRam(uint64_t seed) {
  SplitMix64 random(seed);
  constexpr uint32_t kOneIn[] = {1, 16, 256, 4096};
  const uint32_t one_in = kOneIn[random.Below(4)];
  for (std::size_t i = 0; i < emu::SavedRamSize; ++i) {
    const uint64_t draw = random.Next();
    if (draw % one_in == 0) emu::EmuRam[i] = static_cast<uint8_t>(draw >> 32);
  }
  // The bytes that a reset leaves there, counting down.
  for (int i = 0; i < 15; ++i) emu::RAM_CHECK_ADR[i] = static_cast<uint8_t>(15 - i);
}

// False, with the report filled, when the machine does not come to a key wait or comes to
// one with SP outside the stack.
bool Answers(test::MachineHarness& machine, const TrialSetup& setup, TrialReport& report) {
  if (!machine.WaitUntilIdle(setup.timeout)) {
    report.failure = Failure::Hang;
  } else {
    report.sp = emu::Regs.SP;
    if (report.sp >= emu::StackFloor && report.sp <= emu::StackTop) return true;
    report.failure = Failure::StackOutside;
  }
  const std::string art = machine.ScreenArt();
  std::strncpy(report.screen, art.c_str(), sizeof report.screen - 1);
  return false;
}

}  // namespace

const char* FailureName(Failure failure) {
  switch (failure) {
    case Failure::None:
      return "none";
    case Failure::Hang:
      return "hang";
    case Failure::StackOutside:
      return "SP outside the stack";
    case Failure::Crash:
      return "crash";
  }
  return "?";
}

void RunTrial(const KeySequence& keys, const TrialSetup& setup, TrialReport& report) {
  // After a failure the machine is left as it is: a firmware thread that never comes back to
  // a wait cannot be stopped, and the trial's process ends without any cleanup.
  test::MachineHarness& machine = *new test::MachineHarness;
  {
    StartStopWatchdog watchdog(setup.timeout);
    machine.Start();
  }
  if (!Answers(machine, setup, report)) return;
  if (setup.corrupt_ram) {
    {
      StartStopWatchdog watchdog(setup.timeout);
      machine.Stop();
      ScrambleSavedRam(setup.ram_seed);
      machine.Start();
    }
    if (!Answers(machine, setup, report)) return;
  }
  for (std::size_t i = 0; i < keys.size(); ++i) {
    report.at.store(static_cast<int>(i));
    if (keys[i] == kOnRestart) {
      StartStopWatchdog watchdog(setup.timeout);
      machine.Start();
    } else {
      machine.Press(keys[i]);
    }
    if (!Answers(machine, setup, report)) return;
  }
  report.at.store(static_cast<int>(keys.size()));
  StartStopWatchdog watchdog(setup.timeout);
  machine.Stop();
  delete &machine;
}

}  // namespace dorvelle::stress

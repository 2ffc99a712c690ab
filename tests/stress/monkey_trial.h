// One run of keys on the headless machine, in this process. The driver runs each trial in a
// child process of its own, so that a crash or a sanitizer report ends only the trial and
// the driver can still say which key did it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "tests/stress/monkey_keys.h"

namespace dorvelle::stress {

enum class Failure : int {
  None,
  Hang,          // no key wait within the timeout
  StackOutside,  // the emulated SP left its area at a key wait
  Crash          // the trial's process died (found by the driver, never by the trial)
};
const char* FailureName(Failure failure);

struct TrialSetup {
  // Corrupt-RAM mode: the system variables and work areas are randomised from this seed
  // after the first start, the signature kept so that the firmware takes them.
  bool corrupt_ram = false;
  uint64_t ram_seed = 0;
  std::chrono::milliseconds timeout{5000};
};

// Written by the trial where its driver can read it after the trial's process has ended.
struct TrialReport {
  std::atomic<int> at{-1};  // the key being handled; -1 while starting
  Failure failure = Failure::None;
  uint16_t sp = 0;
  char screen[64 * 193 + 1] = {};
};

// Presses the keys, checking after each that a key wait comes and that SP is inside the
// stack area. Returns when all passed or at the first failure, with the report filled; after
// a hang the machine cannot be stopped, so the caller must end the process without cleanup.
void RunTrial(const KeySequence& keys, const TrialSetup& setup, TrialReport& report);

}  // namespace dorvelle::stress

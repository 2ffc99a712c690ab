// Running trials in child processes, and shrinking a failing key sequence by dropping keys
// while the same kind of failure remains.
#pragma once

#include <string>

#include "tests/stress/monkey_keys.h"
#include "tests/stress/monkey_trial.h"

namespace dorvelle::stress {

struct TrialOutcome {
  Failure failure = Failure::None;
  int at = -1;  // the key that failed; -1 at the start, before any key
  uint16_t sp = 0;
  std::string screen;
  std::string detail;  // how a crashed child ended
};

// Runs the trial in a fresh child process. `quiet` sends the child's own output (sanitizer
// reports included) nowhere.
TrialOutcome RunInChild(const KeySequence& keys, const TrialSetup& setup, bool quiet);

// A shorter sequence that still fails the way `failed` did, found by dropping runs of keys,
// halving the run length down to single keys. At most `max_trials` trials.
KeySequence Shrink(KeySequence keys, const TrialSetup& setup, const TrialOutcome& failed, int max_trials);

}  // namespace dorvelle::stress

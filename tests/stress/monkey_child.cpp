/*
 * Runs each trial in a forked child and shrinks failing key sequences. RunInChild maps an
 * anonymous shared page holding a TrialReport before the fork, so the child's RunTrial writes into
 * memory that the parent can still read after waitpid. Any signal or nonzero exit counts as a
 * Crash, whatever the report says. Shrink calls RunInChild again and again with runs of keys
 * removed, and keeps each candidate that still fails the same way.
 */
#include "tests/stress/monkey_child.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace dorvelle::stress {
namespace {

// The report lives in memory shared with the child, so it survives the child's death.
class SharedReport {
 public:
  SharedReport() {
    // MAP_SHARED rather than copy-on-write, so writes the child makes after the fork are visible
    // to the parent.
    memory_ = mmap(nullptr, sizeof(TrialReport), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory_ == MAP_FAILED) {
      std::perror("mmap");
      std::_Exit(2);
    }
    // Placement new constructs the report, its atomic included, inside the mapping; the destructor
    // calls the report's destructor explicitly before unmapping.
    report_ = new (memory_) TrialReport;
  }
  ~SharedReport() {
    report_->~TrialReport();
    munmap(memory_, sizeof(TrialReport));
  }
  SharedReport(const SharedReport&) = delete;
  SharedReport& operator=(const SharedReport&) = delete;
  TrialReport& Get() { return *report_; }

 private:
  void* memory_;
  TrialReport* report_;
};

// If /dev/null cannot be opened, the child simply keeps its output.
void Silence() {
  const int null = open("/dev/null", O_WRONLY);
  if (null < 0) return;
  dup2(null, STDOUT_FILENO);
  dup2(null, STDERR_FILENO);
  close(null);
}

std::string EndOf(int status) {
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "exit code " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

TrialOutcome RunInChild(const KeySequence& keys, const TrialSetup& setup, bool quiet) {
  SharedReport shared;
  // Flushes every stdio buffer first, so text buffered in the parent is not printed a second time
  // by the child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    std::_Exit(2);
  }
  if (child == 0) {
    if (quiet) Silence();
    RunTrial(keys, setup, shared.Get());
    // After a hang the machine's threads cannot be joined: end without any cleanup.
    std::_Exit(0);
  }
  int status = 0;
  // Retries only when a signal interrupts the wait.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  TrialReport& report = shared.Get();
  TrialOutcome outcome;
  // at is taken even for a crash, so the driver can name the key during which the child died.
  outcome.at = report.at.load();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    outcome.failure = Failure::Crash;
    outcome.detail = EndOf(status);
    return outcome;
  }
  outcome.failure = report.failure;
  outcome.sp = report.sp;
  outcome.screen = report.screen;
  return outcome;
}

KeySequence Shrink(KeySequence keys, const TrialSetup& setup, const TrialOutcome& failed, int max_trials) {
  // Keys after the failing one play no part.
  if (failed.at >= 0 && static_cast<std::size_t>(failed.at) < keys.size()) keys.resize(failed.at + 1);
  // A failure while starting (at = -1) needs no keys at all, so the empty sequence is the result.
  if (failed.at < 0) return {};
  int trials = 0;
  // The run length starts at half the sequence, rounded up, and halves after each pass: 7 keys try
  // runs of 4, then 2, then 1, and the loop ends after the pass with run 1.
  for (std::size_t run = (keys.size() + 1) / 2; run >= 1 && trials < max_trials; run /= 2) {
    std::size_t start = 0;
    while (start < keys.size() && trials < max_trials) {
      KeySequence candidate = keys;
      const std::size_t end = std::min(keys.size(), start + run);
      candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(start),
                      candidate.begin() + static_cast<std::ptrdiff_t>(end));
      const TrialOutcome outcome = RunInChild(candidate, setup, true);
      ++trials;
      // On the same kind of failure the candidate is kept, cut after its new failing key, and
      // start stays put so the keys that moved into that position are tried next. Otherwise the
      // run is kept and start moves past it.
      if (outcome.failure == failed.failure && outcome.at >= 0) {
        candidate.resize(std::min<std::size_t>(candidate.size(), outcome.at + 1));
        keys = std::move(candidate);
      } else {
        start += run;
      }
    }
    if (run == 1) break;
  }
  return keys;
}

}  // namespace dorvelle::stress

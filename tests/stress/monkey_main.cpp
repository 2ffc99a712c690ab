// The monkey: presses random face keys on the headless machine, seed after seed, and stops at
// the first run where the machine crashes, stops answering, or comes to a key wait with its
// stack pointer outside the stack. It then prints the seed and the shortest key sequence it
// found that fails the same way, as a command line that replays it.
//
//   dorvelle_monkey [--seed S] [--runs R] [--keys N] [--corrupt-ram] [--timeout-ms T]
//   dorvelle_monkey [--seed S] [--corrupt-ram] --replay 35,82,0
//
// Exit status 0 when every run passed, 1 at a failure, 2 for a wrong command line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "tests/stress/monkey_child.h"
#include "tests/stress/monkey_keys.h"
#include "tests/stress/monkey_trial.h"

namespace {

using namespace dorvelle::stress;

struct Options {
  uint64_t seed = 1;
  uint64_t runs = 1;
  std::size_t keys = 1000;
  TrialSetup setup;
  std::optional<KeySequence> replay;
};

// Trials spent on shrinking one failure.
constexpr int kShrinkTrials = 300;

int Usage() {
  std::fprintf(stderr,
               "usage: dorvelle_monkey [--seed S] [--runs R] [--keys N] [--corrupt-ram] [--timeout-ms T]\n"
               "       dorvelle_monkey [--seed S] [--corrupt-ram] [--timeout-ms T] --replay K1,K2,...\n");
  return 2;
}

std::optional<uint64_t> Number(const char* text) {
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0') return std::nullopt;
  return value;
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--corrupt-ram") {
      options.setup.corrupt_ram = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const char* value = argv[++i];
    if (arg == "--replay") {
      options.replay = ParseKeys(value);
      if (!options.replay) return std::nullopt;
      continue;
    }
    const std::optional<uint64_t> number = Number(value);
    if (!number) return std::nullopt;
    if (arg == "--seed")
      options.seed = *number;
    else if (arg == "--runs")
      options.runs = *number;
    else if (arg == "--keys")
      options.keys = *number;
    else if (arg == "--timeout-ms")
      options.setup.timeout = std::chrono::milliseconds(*number);
    else
      return std::nullopt;
  }
  return options;
}

// The RAM of corrupt-RAM mode follows from the run's seed.
TrialSetup SetupFor(const Options& options, uint64_t seed) {
  TrialSetup setup = options.setup;
  setup.ram_seed = seed * 0x2545F4914F6CDD1Du + 1;
  return setup;
}

std::string ReplayCommand(uint64_t seed, const Options& options, const KeySequence& keys) {
  std::string command = "dorvelle_monkey --seed " + std::to_string(seed);
  if (options.setup.corrupt_ram) command += " --corrupt-ram";
  if (options.setup.timeout != TrialSetup{}.timeout)
    command += " --timeout-ms " + std::to_string(options.setup.timeout.count());
  return command + " --replay " + (keys.empty() ? std::string("\"\"") : FormatKeys(keys));
}

void Describe(const TrialOutcome& outcome, const KeySequence& keys) {
  std::printf("failure: %s", FailureName(outcome.failure));
  if (outcome.failure == Failure::Crash) std::printf(" (%s)", outcome.detail.c_str());
  if (outcome.failure == Failure::StackOutside) std::printf(" (SP %04X)", outcome.sp);
  if (outcome.at < 0)
    std::printf(", while starting\n");
  else if (static_cast<std::size_t>(outcome.at) < keys.size())
    std::printf(", at key %d %s\n", outcome.at + 1, KeyName(keys[outcome.at]).c_str());
  else
    std::printf(", while stopping\n");
  if (!outcome.screen.empty()) std::printf("screen:\n%s", outcome.screen.c_str());
}

std::string Names(const KeySequence& keys) {
  std::string names;
  for (int key : keys) names += KeyName(key) + ' ';
  return names;
}

int Replay(const Options& options) {
  const TrialOutcome outcome = RunInChild(*options.replay, SetupFor(options, options.seed), false);
  if (outcome.failure == Failure::None) {
    std::printf("replay passed: %zu keys\n", options.replay->size());
    return 0;
  }
  Describe(outcome, *options.replay);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = Parse(argc, argv);
  if (!parsed) return Usage();
  const Options& options = *parsed;
  if (options.replay) return Replay(options);

  const auto began = std::chrono::steady_clock::now();
  uint64_t pressed = 0;
  for (uint64_t seed = options.seed; seed < options.seed + options.runs; ++seed) {
    const KeySequence keys = RandomKeys(seed, options.keys);
    const TrialSetup setup = SetupFor(options, seed);
    const TrialOutcome outcome = RunInChild(keys, setup, false);
    if (outcome.failure == Failure::None) {
      pressed += keys.size();
      continue;
    }
    std::printf("seed %llu%s\n", static_cast<unsigned long long>(seed),
                options.setup.corrupt_ram ? " (corrupt RAM)" : "");
    Describe(outcome, keys);
    std::printf("shrinking...\n");
    std::fflush(stdout);
    const KeySequence shrunk = Shrink(keys, setup, outcome, kShrinkTrials);
    std::printf("shortest sequence found (%zu keys): %s\n", shrunk.size(), Names(shrunk).c_str());
    std::printf("replay: %s\n", ReplayCommand(seed, options, shrunk).c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf("%llu runs, %llu keys%s in %.1f s (%.0f keys/s): no failure\n",
              static_cast<unsigned long long>(options.runs), static_cast<unsigned long long>(pressed),
              options.setup.corrupt_ram ? " from corrupt RAM" : "", seconds,
              seconds > 0 ? static_cast<double>(pressed) / seconds : 0.0);
  return 0;
}

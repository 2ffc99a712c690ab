// How fast the command-line evaluation runner plays keys: a 1000-key script on the headless
// calculator (the real firmware, one key per key wait), timed from its first key to its end.
//
// Prints exactly one line:
//   keys_per_second <keys of the script divided by the wall time; median of 5 runs>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "front/headless/evaluation_owner.h"
#include "front/headless/headless_calculator.h"
#include "runtime/emu_memory.h"
#include "runtime/startup_registration.h"

int main() {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "dorvelle_evaluation_bench";
  fs::create_directories(folder);
  // [OK] leaves the mode menu; then 333 times "1", "+" and AC: 1000 keys in all.
  {
    std::ofstream script(folder / "keys.key");
    script << "[OK]\n#loop 333\n[1][+][AC]\n#loopend\n";
  }
  constexpr int kKeys = 1 + 333 * 3;
  emu::RunStartupRegistration();
  std::vector<double> rates;
  for (int run = 0; run < 5; ++run) {
    emu::EmuRam.fill(0);
    HeadlessCalculator calculator;
    if (!calculator.Restart()) return 1;
    KeyScriptRunner runner;
    runner.keyCodeBytes = DefaultScriptKeyCodes();
    runner.targetPath = (folder / "keys.key").string();
    runner.batchName = "bench";
    runner.recordFolder = folder.string();
    runner.errorFolder = (folder / "Errors").string();
    EvaluationOwner owner(runner, calculator.Machine());
    const auto start = std::chrono::steady_clock::now();
    const int outcome = owner.Run(runner.RunEvaluationBatch());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (outcome != KeyScriptRunner::kBatchPassed) return 1;
    rates.push_back(kKeys / seconds);
  }
  fs::remove_all(folder);
  std::sort(rates.begin(), rates.end());
  std::printf("keys_per_second %.0f\n", rates[rates.size() / 2]);
  return 0;
}

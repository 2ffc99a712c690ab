/*
 * Parses the command line and prepares the RAM, key codes and output folder. It then runs the
 * batch through an EvaluationOwner on a headless calculator and turns the outcome into printed
 * verdicts and an exit status. The runner's hooks carry the flow: onTopScriptOpened clears and
 * restarts the machine before each top-level script, and onScriptEnded first checks for missing
 * captures, then prints a verdict or collects a called script's failure. Startup registration runs
 * before the machine is cleared and the calculator is made.
 */
#include "front/headless/evaluation_command.h"

#include <algorithm>
#include <charconv>

#include "front/headless/evaluation_owner.h"
#include "front/headless/headless_calculator.h"
#include "platform/whole_file.h"
#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

// A key-code file names a few hundred keys.
constexpr std::size_t kMaxKeyCodeFileBytes = 1024 * 1024;

// The whole text must be a number in [low, high]. from_chars accepts no leading blank or plus
// sign, and any trailing text is refused, so "30s" and " 5" both fail.
bool ReadInt(const std::string& text, long long low, long long high, long long& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end && value >= low && value <= high;
}

// Each script starts on a calculator as it is after a reset, cleared RAM and display, or
// with the RAM of a memory file.
void ClearMachine(const std::vector<uint8_t>& savedRam) {
  // A firmware that did not stop may still use the RAM; the batch ends at its key anyway.
  if (emu::StopEmulator() == emu::StopOutcome::Stuck) return;
  // Because the RAM is zeroed first, a saved RAM shorter than EmuRam leaves the rest cleared; a
  // longer one is cut to EmuRam's size.
  emu::EmuRam.fill(0);
  std::copy_n(savedRam.begin(), std::min(savedRam.size(), emu::EmuRam.size()), emu::EmuRam.begin());
  emu::LcdArea.fill(0);
  // The mailbox and registers return to their default-constructed values.
  emu::HostMailbox = emu::HostMailboxBlock{};
  emu::Regs = emu::RegisterFile{};
}

}  // namespace

std::optional<EvaluationCommandOptions> ParseEvaluationCommand(const std::vector<std::string>& args,
                                                               std::ostream& err) {
  EvaluationCommandOptions options;
  bool haveTarget = false;
  // A repeated option keeps its last value; only the target may not be given twice.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, so that value is never
    // read as an option or as the target.
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) return nullptr;
      return &args[++i];
    };
    const std::string* given = nullptr;
    long long number = 0;
    if (arg == "--keep-state") {
      options.keepState = true;
    } else if (arg == "--keys" || arg == "--batch" || arg == "--out" || arg == "--error-mode" ||
               arg == "--memory" || arg == "--key-timeout") {
      given = value();
      if (given == nullptr) {
        err << arg << " needs a value\n";
        return std::nullopt;
      }
      if (arg == "--keys") {
        options.keyFile = *given;
      } else if (arg == "--batch") {
        options.batchName = *given;
      } else if (arg == "--out") {
        options.outFolder = *given;
      } else if (arg == "--memory") {
        options.memoryFile = *given;
      } else if (arg == "--error-mode") {
        if (!ReadInt(*given, 0, 4, number)) {
          err << "--error-mode takes 0 to 4\n";
          return std::nullopt;
        }
        options.errorMode = static_cast<int>(number);
      } else {
        // Accepts whole seconds from 1 to 86400, which is one day.
        if (!ReadInt(*given, 1, 24 * 3600, number)) {
          err << "--key-timeout takes a number of seconds\n";
          return std::nullopt;
        }
        options.keyTimeout = std::chrono::seconds(number);
      }
    } else if (!arg.empty() && arg[0] == '-') {
      err << "unknown option " << arg << "\n";
      return std::nullopt;
    } else if (haveTarget) {
      err << "one script or list only\n";
      return std::nullopt;
    } else {
      options.target = arg;
      haveTarget = true;
    }
  }
  if (!haveTarget) {
    err << "no script or list given\n";
    return std::nullopt;
  }
  return options;
}

int RunEvaluationCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                         std::ostream& out, std::ostream& err, const MemoryFileReader& readMemory) {
  const std::optional<EvaluationCommandOptions> options = ParseEvaluationCommand(args, err);
  // The parser has already written its reason, so the usage line comes after it.
  if (!options) {
    err << "usage: dorvelle_eval [--keys F] [--batch N] [--out DIR] [--error-mode N] [--memory F] "
           "[--keep-state] [--key-timeout S] TARGET\n";
    return kEvaluationUsageError;
  }
  std::vector<uint8_t> savedRam;
  if (!options->memoryFile.empty()) {
    // Without a reader, every memory file is refused with this reason.
    MemoryFileRam memory{std::nullopt, "no reader of memory files"};
    if (readMemory) memory = readMemory(options->memoryFile);
    if (!memory.ram) {
      err << "cannot use the memory file " << options->memoryFile << " (" << memory.refusal << ")\n";
      return 2;
    }
    savedRam = std::move(*memory.ram);
  }
  KeyScriptRunner runner;
  if (options->keyFile.empty()) {
    runner.keyCodeBytes = DefaultScriptKeyCodes();
  } else {
    platform::WholeFile keys = platform::ReadWholeFile(options->keyFile, kMaxKeyCodeFileBytes);
    if (keys.status != platform::FileReadStatus::Read) {
      err << "cannot read the key-code file " << options->keyFile << " ("
          << platform::FileReadProblem(keys.status) << ")\n";
      return 2;
    }
    runner.keyCodeBytes = std::move(keys.bytes);
  }
  const std::filesystem::path folder =
      options->outFolder.empty() ? dataFolder / "EvaluationTool" : std::filesystem::path(options->outFolder);
  // A folder that cannot be made is not an error at this point; writes into it that fail later
  // show up in unwritten().
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  runner.targetPath = options->target;
  runner.batchName = options->batchName;
  runner.recordFolder = folder.string();
  runner.errorFolder = (folder / "Errors").string();
  runner.ErrorMode = options->errorMode;

  emu::RunStartupRegistration();
  ClearMachine(savedRam);
  HeadlessCalculator calculator(options->keyTimeout);
  EvaluationOwner owner(runner, calculator.Machine());
  bool started = false;
  // The first top-level script always gets a restart on the RAM cleared above. Later scripts are
  // cleared and restarted unless --keep-state is given, in which case they go on from the machine
  // as the previous script left it.
  runner.onTopScriptOpened = [&] {
    if (started && !options->keepState) ClearMachine(savedRam);
    // A calculator that never waits for a key refuses every key: the script stops.
    if (!started || !options->keepState) calculator.Restart();
    started = true;
  };
  int passed = 0;
  int failed = 0;
  // What the scripts called by the current top-level script said; a failed one fails it.
  std::string called;
  bool calledFailed = false;
  const auto problemLines = [&](const char* indent) {
    std::string lines;
    for (const KeyScriptRunner::Problem& problem : runner.problems())
      lines += indent + DescribeProblem(problem) + "\n";
    return lines;
  };
  // EvaluationOwner's constructor put its leftover check in onScriptEnded. Keeping a copy and
  // calling it first lets a shortfall of captures set the script error before the verdict reads
  // it.
  const auto checkLeftovers = runner.onScriptEnded;
  runner.onScriptEnded = [&] {
    checkLeftovers();
    // Inside a call, only failures are kept, indented under a "#call" line. They are printed after
    // the calling script's own verdict and problems, and they turn that verdict into FAIL.
    if (runner.callDepth() != 0) {
      if (!runner.scriptError()) return;
      calledFailed = true;
      called += "  #call " + runner.scriptPath() + ": FAIL\n" + problemLines("    ");
      return;
    }
    const bool failing = runner.scriptError() || calledFailed;
    out << (failing ? "FAIL " : "PASS ") << runner.scriptPath() << "\n" << problemLines("  ") << called;
    ++(failing ? failed : passed);
    called.clear();
    calledFailed = false;
  };
  // RunEvaluationBatch gives the first outcome, and owner.Run keeps stepping for as long as keys
  // are being sent.
  const int outcome = owner.Run(runner.RunEvaluationBatch());
  calculator.Stop();
  if (emu::MachineStuck())
    err << "the calculator does not respond: its firmware did not stop within "
        << std::chrono::duration_cast<std::chrono::seconds>(emu::DefaultStopBound).count() << " s\n";
  const bool stopped = outcome == KeyScriptRunner::kNotStarted || outcome == KeyScriptRunner::kStopped;
  if (stopped) {
    const std::string why = runner.lastError().empty() ? "the batch stopped" : runner.lastError();
    err << why << " (line " << runner.stopLine() << " of " << runner.scriptPath() << ")\n";
    out << "STOPPED " << runner.scriptPath() << "\n" << problemLines("  ") << called;
    // The script in hand did not pass; a batch that never reached one has none to count.
    if (!runner.scriptPath().empty()) ++failed;
  }
  for (const KeyScriptRunner::Unwritten& file : runner.unwritten())
    err << "could not write " << file.what << ": " << file.path << " (" << file.reason << ")\n";
  if (!runner.keptReport().empty()) out << "report: " << runner.keptReport() << "\n";
  out << passed << " passed, " << failed << " failed\n";
  // A stopped batch, or a file that could not be written, gives 2 even when every script passed;
  // otherwise any failure gives 1.
  if (stopped || !runner.unwritten().empty()) return 2;
  return failed > 0 ? 1 : 0;
}

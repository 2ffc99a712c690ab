// The command-line evaluation runner: plays a key script or a list of them on the headless
// calculator and prints PASS or FAIL for each script with the problems that failed it (tokens
// skipped, calls that failed, no keys), STOPPED for a script the batch cannot go on from, the
// kept error report's path and a closing "N passed, N failed" line; every report, log or
// capture that could not be written gets a line of its own on stderr. No Qt; the program's main
// gives it its arguments, the user-data folder and the reader of memory files.
//
//   [--keys F] [--batch N] [--out DIR] [--error-mode N] [--memory F] [--keep-state]
//   [--key-timeout S] TARGET
//
// --memory starts every script from the RAM saved in a memory file instead of cleared RAM;
// the file is only read.
//
// Exit status: 0 every script passed, 1 some failed, 2 the batch stopped or did not start, or
// a file of the run could not be written, 64 a usage error.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "front/headless/evaluation_memory_file.h"

struct EvaluationCommandOptions {
  std::string keyFile;  // empty: the shipped key codes
  std::string batchName = "EvaluationTool";
  std::string outFolder;  // empty: <user-data folder>/EvaluationTool
  int errorMode = 0;
  std::string memoryFile;  // empty: cleared RAM
  bool keepState = false;
  std::chrono::milliseconds keyTimeout{std::chrono::seconds(30)};
  std::string target;
};

inline constexpr int kEvaluationUsageError = 64;

// The options, or nothing (with the reason written to err) when they are not usable.
std::optional<EvaluationCommandOptions> ParseEvaluationCommand(const std::vector<std::string>& args,
                                                               std::ostream& err);
// The saved RAM of the memory file at a path, or why the file is not usable.
using MemoryFileReader = std::function<MemoryFileRam(const std::filesystem::path&)>;

int RunEvaluationCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                         std::ostream& out, std::ostream& err, const MemoryFileReader& readMemory = {});

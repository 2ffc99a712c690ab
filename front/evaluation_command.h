// The command-line evaluation runner: plays a key script or a list of them on the headless
// calculator and prints PASS or FAIL for each script, the kept error report's path and a
// closing "N passed, N failed" line. No Qt; the program's main gives it its arguments and
// the user-data folder.
//
//   [--keys F] [--batch N] [--out DIR] [--error-mode N] [--keep-state] [--key-timeout S] TARGET
//
// Exit status: 0 every script passed, 1 some failed, 2 the batch stopped or did not start,
// 64 a usage error.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct EvaluationCommandOptions {
  std::string keyFile;  // empty: the shipped key codes
  std::string batchName = "EvaluationTool";
  std::string outFolder;  // empty: <user-data folder>/EvaluationTool
  int errorMode = 0;
  bool keepState = false;
  std::chrono::milliseconds keyTimeout{std::chrono::seconds(30)};
  std::string target;
};

inline constexpr int kEvaluationUsageError = 64;

// The options, or nothing (with the reason written to err) when they are not usable.
std::optional<EvaluationCommandOptions> ParseEvaluationCommand(const std::vector<std::string>& args,
                                                               std::ostream& err);
int RunEvaluationCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder,
                         std::ostream& out, std::ostream& err);

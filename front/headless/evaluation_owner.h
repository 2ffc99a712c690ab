// Drives a key-script batch against a calculator: each key packet becomes the key of that
// name, and each capture is read from the calculator, recorded in the script's replay file
// of its kind and checked against the expected file of that kind. No Qt: the calculator is
// reached through the functions of EvaluationMachine, which the headless runner and the
// main window each fill in their own way.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/headless/key_script_runner.h"

struct EvaluationMachine {
  // Hands one key over; true once the calculator waits for the next key.
  std::function<bool(std::int32_t bKI, std::int32_t bKO)> key;
  // How long key() waits for that before it gives up.
  std::chrono::milliseconds keyTimeout{0};
  // What the last capture key made the calculator report, read at the key wait after it;
  // nothing when the calculator did not report.
  std::function<std::optional<std::string>()> answer;  // "real<TAB>imaginary"
  struct Report {
    std::uint32_t marker;  // its four bytes, first byte highest
    std::string text;
  };
  std::function<std::optional<Report>()> other;
  std::function<std::optional<std::vector<std::uint8_t>>()> screen;  // both display planes
};

// Text of a report as kept in a capture line: 0x20-0x7E as they are except "\", which
// becomes "\\"; every other byte "\xHH".
std::string EscapedCaptureText(const std::string& bytes);

class EvaluationOwner {
 public:
  static constexpr std::size_t kPlaneBytes = 64 * 24;

  EvaluationOwner(KeyScriptRunner& runner, EvaluationMachine machine);

  // Runs a started batch to its end: the outcome that ended it. After a stop the runner's
  // files are closed.
  int Run(int firstOutcome);
  // A key packet: its key is handed to the calculator (the runner's key sink).
  void TakePacket(const KeyPacket& packet);
  // After a step that sent a key: the capture it asked for, recorded and checked.
  void AfterKey();
  // At a script's end: expected captures the run never made fail the script.
  void CheckLeftovers();

 private:
  enum Kind { kAnswer, kScreen, kOther };
  void Record(Kind kind, const std::string& record, const std::string& shown, bool marked);
  void Mismatch(const std::string& expected, const std::string& got);

  KeyScriptRunner& runner_;
  EvaluationMachine machine_;
  bool keyFailed_ = false;
};

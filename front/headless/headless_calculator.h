// The calculator without a window, for running key scripts from the command line: the real
// firmware and service threads with a host window of its own that hands over one key per
// key wait and otherwise keeps the key wait open, so that the calculator is idle between
// keys and what it shows can be read. No Qt.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

#include "front/headless/evaluation_owner.h"
#include "runtime/host_window.h"
#include "runtime/machine_link.h"

class HeadlessCalculator : public emu::HostWindow {
 public:
  static constexpr std::chrono::seconds kDefaultKeyTimeout{30};

  // Construct it while the machine is stopped.
  explicit HeadlessCalculator(std::chrono::milliseconds keyTimeout = kDefaultKeyTimeout);
  ~HeadlessCalculator() override;
  HeadlessCalculator(const HeadlessCalculator&) = delete;
  HeadlessCalculator& operator=(const HeadlessCalculator&) = delete;

  // Restarts the machine and waits for its first key wait; false when none came in time.
  bool Restart();
  void Stop();
  // Hands one key over at the key wait; true once the calculator waits for the next key.
  bool Key(std::int32_t bKI, std::int32_t bKO);
  // The calculator as the evaluation owner reaches it.
  EvaluationMachine Machine();

  void Send(unsigned message, uintptr_t wparam, intptr_t lparam) override;
  void Post(unsigned, uintptr_t, intptr_t) override {}
  void PumpMessages() override {}

 private:
  void AtKeyWait();
  bool WaitUntilIdle();

  std::chrono::milliseconds keyTimeout_;
  emu::MachineLink control_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool idle_ = false;
};

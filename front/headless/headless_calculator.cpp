/*
 * Runs the firmware with a host window whose only job is the key wait, so a caller can hand over
 * one key at a time and wait for the calculator to settle. Send notices a redraw made while the
 * firmware's request byte asks for a key, and AtKeyWait then marks the calculator idle, wakes
 * WaitUntilIdle and blocks the firmware thread until a key is pushed. Key and Restart clear idle_,
 * start the machine moving and wait up to keyTimeout_ for the next idle point. mutex_ guards
 * idle_, and AtKeyWait releases it while blocked so Key can push.
 */
#include "front/headless/headless_calculator.h"

#include "front/headless/calculator_captures.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

HeadlessCalculator::HeadlessCalculator(std::chrono::milliseconds keyTimeout) : keyTimeout_(keyTimeout) {
  control_.Attach(this);
}

HeadlessCalculator::~HeadlessCalculator() { Stop(); }

void HeadlessCalculator::Send(unsigned message, uintptr_t, intptr_t) {
  // The firmware waits, so its request byte is the host's to read.
  if (message == emu::LcdRedrawMessage && emu::HostMailbox.Request == emu::RequestKeyWait) AtKeyWait();
}

void HeadlessCalculator::AtKeyWait() {
  std::unique_lock lock(mutex_);
  // With a key already queued, the wait is not reported as idle and the firmware goes on without
  // blocking here.
  if (control_.KeyCount() > 0) return;
  idle_ = true;
  // The push count is taken before the lock is released, so a key pushed right after the unlock
  // still ends the wait.
  const uint64_t pushes = emu::KeyPushCount();
  changed_.notify_all();
  lock.unlock();
  // The key wait stays open until a key comes or the machine stops.
  emu::AwaitKeyPush(pushes, std::nullopt);
  lock.lock();
  idle_ = false;
}

bool HeadlessCalculator::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, keyTimeout_, [&] { return idle_; });
}

bool HeadlessCalculator::Restart() {
  {
    std::lock_guard lock(mutex_);
    idle_ = false;
  }
  if (!control_.RestartEmulator()) return false;
  return WaitUntilIdle();
}

void HeadlessCalculator::Stop() { emu::StopEmulator(); }

bool HeadlessCalculator::Key(std::int32_t bKI, std::int32_t bKO) {
  {
    std::lock_guard lock(mutex_);
    // A key offered while the calculator is busy or has stopped is refused rather than queued.
    if (!idle_) return false;
    idle_ = false;
    ClearCaptureReports();
    control_.PushKey(bKI, bKO);  // wakes the waiting key wait
  }
  return WaitUntilIdle();
}

EvaluationMachine HeadlessCalculator::Machine() {
  EvaluationMachine machine;
  machine.key = [this](std::int32_t bKI, std::int32_t bKO) { return Key(bKI, bKO); };
  machine.keyTimeout = keyTimeout_;
  machine.answer = AnswerCapture;
  machine.other = OtherCapture;
  machine.screen = [] { return std::optional<std::vector<std::uint8_t>>(ScreenCapture()); };
  return machine;
}

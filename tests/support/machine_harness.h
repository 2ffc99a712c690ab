// The headless machine: the real firmware and service threads with a recording window.
// Keys are typed as a person would: each is handed over only when the firmware waits for a
// key with nothing queued, and a key wait with no key to give simply lasts (no idle
// polling) until the test presses the next key or stops the machine. While the machine is
// idle like that, both threads are blocked and the test can read what the calculator shows.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "front/face/face_key_table.h"
#include "runtime/firmware_thread.h"
#include "runtime/machine_link.h"
#include "tests/support/host_windows.h"

namespace dorvelle::test {

// Key number row x 10 + column (1-8 each) as its one-hot pair: key 35 (AC) is (4, 16).
KeyPair KeyPairOf(int key_number);

class MachineHarness {
 public:
  static constexpr std::chrono::milliseconds DefaultTimeout{10000};

  // Resets the emulated machine (RAM cleared) and attaches a recording window.
  MachineHarness();
  // Stops the machine and puts FirmwareMain back.
  ~MachineHarness();
  MachineHarness(const MachineHarness&) = delete;
  MachineHarness& operator=(const MachineHarness&) = delete;

  // Runs `routine` instead of FirmwareMain from the next start on.
  void UseFirmwareMain(emu::FirmwareMainRoutine routine);
  // As the main window does when it opens: restart the machine. Keys typed but not yet
  // handed over are dropped, as the restart drops the queue.
  void Start();
  void Stop();

  void Press(int key_number);
  // A key by its name ("AC", "SHIFT", "HOME", "Cap.Ans"; brackets optional): first the names
  // of the key-name text, which also names the host's pseudo keys, then those of the face
  // table ("EXE", "ON"). A name that no key or more than one face key carries fails the test.
  void Press(std::string_view name);
  void PressPair(int bKI, int bKO);
  // Once the machine idles: types `key` with `behind` queued right after it, so that the
  // calculation the first key starts finds the second waiting (AC for its break poll).
  void PressWithKeyBehind(std::string_view key, std::string_view behind);
  // Until the firmware waits for a key with nothing queued and no key left to type.
  // False when the timeout passed first.
  [[nodiscard]] bool WaitUntilIdle(std::chrono::milliseconds timeout = DefaultTimeout);
  // Key waits the firmware has entered since the start.
  int KeyWaits() const;

  // What the calculator shows; read them while the machine is idle or stopped.
  emu::PixelBuffer Pixels() const { return control_.Pixels(); }
  // The display as text, one line per pixel row: ' ' . o # for grey levels 0-3, trailing
  // blanks cut. Rows from `first` on, `count` of them.
  std::string ScreenArt(int first = 0, int count = 64) const;
  std::string ReportText() const;
  std::array<uint8_t, 4> ReportMarker() const;
  std::array<uint8_t, 48> StatusRecord() const;
  // The input line's tokens up to its terminator (INPUTBUFTOP).
  std::vector<uint8_t> InputLine() const;
  // A system variable by its name (at most four bytes wide).
  uint32_t Variable(std::string_view name) const;
  // Ans as the firmware reports it for [Cap.Ans]: both parts as number report texts. Presses
  // [Cap.Ans] and waits until idle again, so the firmware must be reading keys.
  struct AnsReport {
    std::string real;
    std::string imaginary;
  };
  AnsReport Ans();

  emu::MachineLink& Control() { return control_; }
  RecordingWindow& Window() { return window_; }

 private:
  class HarnessWindow : public RecordingWindow {
   public:
    explicit HarnessWindow(MachineHarness& harness) : harness_(harness) {}

   protected:
    void OnSent(const WindowMessage& m) override;

   private:
    MachineHarness& harness_;
  };

  // The key a name stands for, as Press(name) finds it; nothing (and a failure) when no key
  // or more than one carries the name.
  static std::optional<KeyPair> PairNamed(std::string_view name);

  // On the service thread, when a key wait has drawn the display and is about to poll.
  void AtKeyWait();

  HarnessWindow window_{*this};
  emu::MachineLink control_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<KeyPair> typed_;  // keys not handed over yet
  bool idle_ = false;
  int key_waits_ = 0;
};

}  // namespace dorvelle::test

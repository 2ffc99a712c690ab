/*
 * Drives a running emulated machine from tests. Key numbers and names become KI/KO bit pairs, and
 * a press reaches the firmware only while it sits in a key wait. The window's OnSent hook calls
 * AtKeyWait when an LCD redraw arrives with the key-wait request in the mailbox. There a queued
 * key is fed, or the harness marks itself idle and blocks until a key is pushed. idle_, typed_ and
 * key_waits_ are shared under one mutex. Read-outs give the screen as text art, the mailbox
 * reports, the input line and system variables.
 */
#include "tests/support/machine_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "front/face/face_key_table.h"
#include "front/face/key_name_text.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_report.h"
#include "runtime/link_state.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace dorvelle::test {

KeyPair KeyPairOf(int key_number) {
  // The tens digit is the row and the units digit the column, each from 1 to 8. For example, 34
  // gives the pair {1 << 2, 1 << 3} = {4, 8}.
  const int row = key_number / 10;
  const int column = key_number % 10;
  if (row < 1 || row > 8 || column < 1 || column > 8) {
    ADD_FAILURE() << "no key number " << key_number;
    return {0, 0};
  }
  return {1 << (row - 1), 1 << (column - 1)};
}

void MachineHarness::HarnessWindow::OnSent(const WindowMessage& m) {
  // The firmware waits, so its request byte is the host's to read.
  if (m.message == emu::LcdRedrawMessage && emu::HostMailbox.Request == emu::RequestKeyWait)
    harness_.AtKeyWait();
}

MachineHarness::MachineHarness() {
  ResetMachine();
  // The window is attached so that its OnSent hook sees the firmware's messages.
  control_.Attach(&window_);
}

MachineHarness::~MachineHarness() {
  Stop();
  // The main routine is unset so that a later harness does not inherit it.
  emu::SetFirmwareMainRoutine(nullptr);
}

void MachineHarness::UseFirmwareMain(emu::FirmwareMainRoutine routine) {
  emu::SetFirmwareMainRoutine(routine);
}

void MachineHarness::Start() {
  control_.RestartEmulator();
}

void MachineHarness::Stop() {
  emu::StopEmulator();
}

void MachineHarness::Press(int key_number) {
  const KeyPair pair = KeyPairOf(key_number);
  PressPair(pair.bKI, pair.bKO);
}

namespace {

// The key number that the key-name text gives a bracketed name; 0 when none.
int KeyNumberByName(std::string_view bracketed) {
  // The text is a list of "number<TAB>[name]" lines parted by CR LF; the last line may lack the CR
  // LF.
  std::string_view text = KeyNameText;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos && line.substr(tab + 1) == bracketed)
      return std::stoi(std::string(line.substr(0, tab)));
  }
  return 0;
}

}  // namespace

void MachineHarness::Press(std::string_view name) {
  if (const std::optional<KeyPair> pair = PairNamed(name)) PressPair(pair->bKI, pair->bKO);
}

std::optional<KeyPair> MachineHarness::PairNamed(std::string_view name) {
  // A name that does not start with '[' is bracketed, so "EXE" is looked up as "[EXE]".
  const std::string bracketed =
      (!name.empty() && name.front() == '[') ? std::string(name) : "[" + std::string(name) + "]";
  // The key-name text is tried first; the face table is searched only for names it lacks.
  if (const int number = KeyNumberByName(bracketed); number != 0) return KeyPairOf(number);
  const FaceKeyRow* key = nullptr;
  int found = 0;
  for (const FaceKeyRow& row : FaceKeyTable) {
    if (row.name != bracketed) continue;
    key = &row;
    ++found;
  }
  // The name must match exactly one face row; no match and duplicate matches both fail the test.
  if (found != 1) {
    ADD_FAILURE() << found << " keys are named " << bracketed;
    return std::nullopt;
  }
  return KeyPair{key->bKI, key->bKO};
}

void MachineHarness::PressWithKeyBehind(std::string_view key, std::string_view behind) {
  const std::optional<KeyPair> first = PairNamed(key);
  const std::optional<KeyPair> second = PairNamed(behind);
  if (!first || !second) return;
  // Both keys are pushed at once while the machine waits, so the second is already queued behind
  // the first.
  if (!WaitUntilIdle()) {
    ADD_FAILURE() << "the machine does not wait for a key";
    return;
  }
  std::lock_guard lock(mutex_);
  idle_ = false;
  control_.PushKey(first->bKI, first->bKO);
  control_.PushKey(second->bKI, second->bKO);
}

void MachineHarness::PressPair(int bKI, int bKO) {
  std::lock_guard lock(mutex_);
  // While the firmware waits, the key goes straight in. Otherwise it waits in typed_, and
  // AtKeyWait feeds one such key at each later key wait.
  if (idle_) {
    idle_ = false;
    control_.PushKey(bKI, bKO);  // wakes the waiting key wait
  } else {
    typed_.push_back({bKI, bKO});
  }
}

void MachineHarness::AtKeyWait() {
  std::unique_lock lock(mutex_);
  ++key_waits_;
  // Keys already queued by the test are left alone, and typed_ is not touched at this wait.
  if (control_.KeyCount() > 0) return;  // the test queued keys itself
  if (!typed_.empty()) {
    const KeyPair next = typed_.front();
    typed_.pop_front();
    control_.PushKey(next.bKI, next.bKO);
    return;
  }
  idle_ = true;
  // The push count is taken while the lock is held, so a press that arrives after the unlock is
  // measured against this count rather than missed.
  const uint64_t pushes = emu::KeyPushCount();
  changed_.notify_all();
  lock.unlock();
  // Hold the key wait open until a key comes or the machine stops.
  emu::AwaitKeyPush(pushes, std::nullopt);
  lock.lock();
  idle_ = false;
}

bool MachineHarness::WaitUntilIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Idle means waiting for a key with no typed keys left to feed.
  return changed_.wait_for(lock, timeout, [&] { return idle_ && typed_.empty(); });
}

int MachineHarness::KeyWaits() const {
  std::lock_guard lock(mutex_);
  return key_waits_;
}

std::string MachineHarness::ScreenArt(int first, int count) const {
  const emu::PixelBuffer pixels = Pixels();
  std::string art;
  for (int y = first; y < first + count && y < 64; ++y) {
    std::string line;
    for (int x = 0; x < 192; ++x) line += " .o#"[pixels[y * emu::PixelStride + x] & 3];
    // Trailing spaces are trimmed, and a blank row becomes an empty line, since npos + 1 is 0.
    line.erase(line.find_last_not_of(' ') + 1);
    art += line + '\n';
  }
  return art;
}

std::string MachineHarness::ReportText() const {
  const auto* text = reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data());
  // strnlen keeps the read inside the buffer when it holds no zero byte.
  return std::string(text, strnlen(text, emu::HostMailbox.ReportText.size()));
}

std::vector<uint8_t> MachineHarness::InputLine() const {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  // The line runs to the first zero byte, or fills the whole buffer when there is none.
  return std::vector<uint8_t>(line, std::find(line, line + emu::INPUTBUFTOP.Size(), 0));
}

std::array<uint8_t, 4> MachineHarness::ReportMarker() const {
  return emu::HostMailbox.ReportMarker;
}

std::array<uint8_t, 48> MachineHarness::StatusRecord() const {
  return emu::HostMailbox.StatusRecord;
}

uint32_t MachineHarness::Variable(std::string_view name) const {
  const auto& variables = fw::AdminMcsVariables;
  const auto found = std::find_if(variables.begin(), variables.end(),
                                  [&](const emu::RamVariableInfo& v) { return v.name == name; });
  if (found == variables.end() || found->width > 4) {
    ADD_FAILURE() << "no system variable of at most four bytes named " << name;
    return 0;
  }
  uint32_t value = 0;
  // Bytes are read least significant first: width 2 with bytes 0x34 0x12 gives 0x1234. Widths over
  // four bytes are refused above.
  for (unsigned i = found->width; i-- > 0;)
    value = (value << 8) | emu::EmuRam[found->address - emu::RamStart + i];
  return value;
}

MachineHarness::AnsReport MachineHarness::Ans() {
  constexpr std::size_t TextSize = emu::ReportNumberTextSize;
  constexpr uint8_t Head[] = {0x40, 0x00, 0x43, 0x09};
  if (!WaitUntilIdle()) {
    ADD_FAILURE() << "the machine is not waiting for a key";
    return {};
  }
  auto& area = emu::HostMailbox.ReportArea;
  // The area is cleared so that a report left from an earlier press cannot pass the check below.
  area.fill(0);
  Press("Cap.Ans");
  if (!WaitUntilIdle()) {
    ADD_FAILURE() << "the machine did not come back to a key wait";
    return {};
  }
  // A report must begin with these four bytes and hold 0x09 right after its first text field;
  // otherwise it counts as absent.
  if (!std::equal(std::begin(Head), std::end(Head), area.begin()) || area[4 + TextSize] != 0x09) {
    ADD_FAILURE() << "no answer report in the report area";
    return {};
  }
  const auto text = [&](std::size_t at) {
    const auto* p = reinterpret_cast<const char*>(area.data() + at);
    return std::string(p, strnlen(p, TextSize));
  };
  // The first text starts at byte 4 and the second right after the 0x09 that follows the first.
  return {text(4), text(5 + TextSize)};
}

}  // namespace dorvelle::test

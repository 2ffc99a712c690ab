/*
 * Connects the host UI thread with the emulated calculator's service thread. The UI pushes key
 * pairs into a fixed-size queue under queue_lock_. When the firmware raises a request in
 * HostMailbox, ServiceHandler dispatches it on the service thread. That thread decodes the two
 * display planes into pixels_, pops keys, reads firmware text and notifies the window, then lowers
 * the wait flag so the firmware goes on. The picture and pending text stay under state_lock_, so
 * the UI can read them through Pixels, PendingText and TextKind while the service thread writes
 * them.
 */
#include "runtime/machine_link.h"

#include <chrono>
#include <cstring>

#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/host_memory_access.h"
#include "runtime/link_state.h"

namespace emu {
namespace {

constexpr auto KeyPollInterval = std::chrono::milliseconds(15);
constexpr int KeyPollLimit = 36;
constexpr int BreakKeyRow = 4;
constexpr int BreakKeyColumn = 16;

struct KeyPairValue {
  int row = 0;
  int column = 0;
};

// Waits for a key in the queue. The wait ends empty after 36 polls 15 ms apart; a poll
// that finds the queue empty changes nothing the firmware sees, so the thread sleeps until
// the last poll's time unless a push (which wakes it at once) or a stop comes first.
// Nothing when the key's push answered the firmware itself.
std::optional<KeyPairValue> PollKeyQueue(MachineLink& control) {
  // The deadline is fixed once, 36 × 15 ms = 540 ms after the first poll. A push that wakes the
  // wait but finds nothing to pop loops back without extending it.
  const auto last_poll = LinkClock::now() + KeyPollLimit * KeyPollInterval;
  for (;;) {
    // Read before the pop and handed to the wait, so the wait can tell whether a push came after
    // this pop.
    const uint64_t pushes = KeyPushCount();
    KeyPairValue key;
    if (control.PopKey(key.row, key.column)) return key;
    switch (AwaitKeyForFirmware(pushes, last_poll)) {
      case KeyPushWait::Pushed:
        continue;
      case KeyPushWait::Answered:
        return std::nullopt;
      case KeyPushWait::TimedOut:
      case KeyPushWait::Stopped:
        // A timeout or stop gives the pair (0, 0), which ServeKeyWait writes into bKI and bKO
        // before releasing the firmware.
        return KeyPairValue{};
    }
  }
}

}  // namespace

MachineLink::MachineLink() {
  InitEmulatorState();
}

MachineLink::~MachineLink() {
  // Only the object whose context is installed tears the machine down; destroying any other
  // MachineLink leaves the running machine and its handler alone.
  if (InstalledServiceContext() != this) return;
  StopEmulator();
  // Removed only after the stop, so the service thread cannot call into this object once it is
  // gone.
  InstallServiceHandler(nullptr, nullptr, nullptr);
}

void MachineLink::Attach(HostWindow* window) {
  window_ = window;
  InstallServiceHandler(ServiceHandler, this, window);
}

void MachineLink::PushKey(int row, int column) {
  {
    std::lock_guard lock(queue_lock_);
    // A key with none before it, while the service thread waits for one, goes to the
    // firmware at once.
    if (count_ == 0 && AnswerKeyWait([&] {
          HostMailbox.bKI = static_cast<uint8_t>(row);
          HostMailbox.bKO = static_cast<uint8_t>(column);
        }))
      return;
    if (count_ == KeyQueueCapacity) return;
    queue_rows_[count_] = row;
    queue_columns_[count_] = column;
    ++count_;
  }
  // Signalled outside queue_lock_ and after the pair is stored, so a woken PollKeyQueue finds it
  // with PopKey.
  NoteKeyPushed();
}

bool MachineLink::PopKey(int& row, int& column) {
  std::lock_guard lock(queue_lock_);
  if (count_ == 0) {
    row = 0;
    column = 0;
    return false;
  }
  row = queue_rows_[0];
  column = queue_columns_[0];
  --count_;
  // Shifts the remaining entries one slot forward to keep arrival order. With A, B, C queued, A is
  // returned, count_ becomes 2, and B and C move to slots 0 and 1.
  std::memmove(queue_rows_.data(), queue_rows_.data() + 1, count_ * sizeof(int));
  std::memmove(queue_columns_.data(), queue_columns_.data() + 1, count_ * sizeof(int));
  return true;
}

int MachineLink::KeyCount() const {
  std::lock_guard lock(queue_lock_);
  return count_;
}

void MachineLink::ClearKeys() {
  std::lock_guard lock(queue_lock_);
  // Stale entries past count_ stay in the arrays but are never read, because every read is bounded
  // by count_.
  count_ = 0;
}

bool MachineLink::RestartEmulator() {
  // Sent with wparam 0 before the stop, as the notice that the text window closes.
  SendToWindow(TextWindowMessage, 0, 0);
  ClearKeys();
  // A firmware still running after the stop keeps its last picture, and the machine is
  // not started beside it.
  if (StopEmulator() == StopOutcome::Stuck) return false;
  // Cleared only after a successful stop, so no firmware thread writes the mailbox at the same
  // time.
  HostMailbox.bKI = 0;
  HostMailbox.bKO = 0;
  ClearPixels();
  {
    // This is the same lock DecodeLcdPlanes copies under, so a decode never sees half-cleared
    // planes.
    std::lock_guard lock(LcdPlanesMutex());
    LcdArea.fill(0);
    HostMailbox.LcdPlane2.fill(0);
  }
  DropPendingText();
  // StartEmulator's 0 counts as success; any other value makes the restart report false.
  return StartEmulator() == 0;
}

void MachineLink::DecodeLcdPlanes() {
  std::array<uint8_t, LcdAreaSize> plane1;
  std::array<uint8_t, LcdAreaSize> plane2;
  {
    std::lock_guard lock(LcdPlanesMutex());
    // Copies are taken under the lock, so decoding runs without holding it.
    plane1 = LcdArea;
    std::memcpy(plane2.data(), HostMailbox.LcdPlane2.data(), plane2.size());
  }
  PixelBuffer pixels{};
  // Only the first LcdVisibleRowBytes of each LcdRowBytes-wide row become pixels.
  for (std::size_t y = 0; y < LcdRows; ++y) {
    for (std::size_t b = 0; b < LcdVisibleRowBytes; ++b) {
      const uint8_t low = plane1[y * LcdRowBytes + b];
      const uint8_t high = plane2[y * LcdRowBytes + b];
      for (int bit = 0; bit < 8; ++bit) {
        const int shift = 7 - bit;  // the leftmost pixel is the most significant bit
        // Grey level is plane1's bit plus twice plane2's bit. For low 0x80 and high 0x80, the
        // byte's first pixel gets level 3 and its other seven get 0.
        pixels[y * PixelStride + b * 8 + bit] =
            static_cast<uint8_t>(((low >> shift) & 1) + 2 * ((high >> shift) & 1));
      }
    }
  }
  // Built unlocked and stored in one copy, so readers of Pixels never see a partly decoded frame.
  std::lock_guard lock(state_lock_);
  pixels_ = pixels;
}

PixelBuffer MachineLink::Pixels() const {
  std::lock_guard lock(state_lock_);
  return pixels_;
}

void MachineLink::ReadFirmwareText(int kind) {
  std::array<uint8_t, sizeof HostMailbox.HostText> text;
  ReadEmuMemory(PseudoHostText, text.size(), text.data());
  // strnlen bounds a text that has no terminator to the buffer's size.
  const std::size_t n = strnlen(reinterpret_cast<const char*>(text.data()), text.size());
  {
    std::lock_guard lock(state_lock_);
    text_kind_ = kind;
    // An empty text changes only the kind and leaves any earlier pending text in place.
    if (n > 0) pending_text_.emplace(reinterpret_cast<const char*>(text.data()), n);
  }
  // Lowered only after the text is stored, so the firmware goes on only once the UI can read it.
  LowerWaitFlag();
}

std::optional<std::string> MachineLink::PendingText() const {
  std::lock_guard lock(state_lock_);
  return pending_text_;
}

int MachineLink::TextKind() const {
  std::lock_guard lock(state_lock_);
  return text_kind_;
}

void MachineLink::SendToWindow(unsigned message, uintptr_t wparam, intptr_t lparam) {
  // Without an attached window, messages are dropped.
  if (window_ != nullptr) window_->Send(message, wparam, lparam);
}

void MachineLink::PostToWindow(unsigned message, uintptr_t wparam, intptr_t lparam) {
  if (window_ != nullptr) window_->Post(message, wparam, lparam);
}

void MachineLink::DropPendingText() {
  std::lock_guard lock(state_lock_);
  pending_text_.reset();
}

void MachineLink::ClearPixels() {
  std::lock_guard lock(state_lock_);
  pixels_.fill(0);
}

void MachineLink::ServeKeyWait() {
  // Decoded before the redraw message, so the window draws the current planes.
  DecodeLcdPlanes();
  bool text_pending;
  int kind;
  {
    std::lock_guard lock(state_lock_);
    text_pending = pending_text_.has_value();
    kind = text_kind_;
  }
  if (text_pending) SendToWindow(TextWindowMessage, 1, kind);
  SendToWindow(LcdRedrawMessage, 0, 0);
  // When this is empty, the push already answered the firmware, so the mailbox and the wait flag
  // are left untouched.
  const std::optional<KeyPairValue> key = PollKeyQueue(*this);
  if (!key) return;
  HostMailbox.bKI = static_cast<uint8_t>(key->row);
  HostMailbox.bKO = static_cast<uint8_t>(key->column);
  LowerWaitFlag();
}

void MachineLink::ServeBreakCheck() {
  int row;
  int column;
  // The popped key is consumed whether or not it is the break pair.
  if (PopKey(row, column) && row == BreakKeyRow && column == BreakKeyColumn) {
    busy_ = 0;
    ClearKeys();  // every key typed behind AC goes with it
    // Request also carries the answer back: 1 for a break, 0 otherwise.
    HostMailbox.Request = 1;
  } else {
    HostMailbox.Request = 0;  // a key that is not AC is lost
  }
  LowerWaitFlag();
}

void ServiceHandler(int kind, void* context) {
  MachineLink& control = *static_cast<MachineLink*>(context);
  // Cleared on every call; only the break-check-with-redraw request sets it again.
  control.busy_ = 0;
  // Other kinds clear the busy flag and nothing more.
  if (kind != ServeRequestKind) return;
  switch (HostMailbox.Request) {
    case RequestKeyWait:
      control.ServeKeyWait();
      return;
    case RequestBreakCheckRedraw:
      control.DecodeLcdPlanes();
      // Set before the redraw message, so the window already sees 1 when it handles it.
      control.busy_ = 1;
      control.SendToWindow(LcdRedrawMessage, 0, 0);
      control.ServeBreakCheck();
      return;
    case RequestBreakCheck:
      control.ServeBreakCheck();
      return;
    case RequestWake:
      LowerWaitFlag();
      return;
    case RequestRedraw:
      control.DecodeLcdPlanes();
      // Posted rather than sent, so the service thread does not wait for the window before
      // releasing the firmware.
      control.PostToWindow(LcdRedrawMessage, 0, 0);
      LowerWaitFlag();
      return;
    case RequestTextKind11:
      control.ReadFirmwareText(TextKindQr11);
      return;
    case RequestShowText:
      control.ReadFirmwareText(TextKindQr);
      return;
    case RequestDropText:
      control.DropPendingText();
      control.SendToWindow(TextWindowMessage, 0, 0);
      LowerWaitFlag();
      return;
    default:
      // Unknown requests get a zero key pair and are released, so the firmware is not left
      // waiting.
      HostMailbox.bKI = 0;
      HostMailbox.bKO = 0;
      LowerWaitFlag();
      return;
  }
}

}  // namespace emu

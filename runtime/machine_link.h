// The host's side of the link to the emulated calculator: the key queue, the decoded picture
// of the display, the text for the host's text window and the window that the service thread
// reports to.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/host_window.h"

namespace emu {

inline constexpr int KeyQueueCapacity = 32;
// 64 rows of 256 bytes, the first 192 of a row used: one grey level 0-3 per pixel.
inline constexpr std::size_t PixelStride = 256;
inline constexpr std::size_t PixelBufferSize = 64 * PixelStride;
using PixelBuffer = std::array<uint8_t, PixelBufferSize>;

inline constexpr int TextKindQr = 3;
inline constexpr int TextKindQr11 = 11;

class MachineLink {
 public:
  // An empty key queue, a cleared picture, no text; resets the machine's shared state
  // (InitEmulatorState). Construct it while the machine is stopped.
  MachineLink();
  // Stops the machine first when its service handler is this object's.
  ~MachineLink();
  MachineLink(const MachineLink&) = delete;
  MachineLink& operator=(const MachineLink&) = delete;

  // Records the window and installs ServiceHandler with this object as its context. Call it
  // while the machine is stopped.
  void Attach(HostWindow* window);
  HostWindow* Window() const { return window_; }

  // Key queue. A push onto a full queue drops the pair; a push onto an empty queue while the
  // firmware waits for a key gives the pair to the firmware at once.
  void PushKey(int row, int column);
  // The first waiting pair, or (0, 0) and false.
  bool PopKey(int& row, int& column);
  int KeyCount() const;
  void ClearKeys();

  // 1 while the firmware redraws in the middle of a long calculation.
  uint8_t BusyFlag() const { return busy_.load(); }

  // Stops the machine, empties the queue, clears both display planes, the picture and the
  // pending text, closes the text window and starts the machine again. False when it could
  // not start again: a firmware thread that did not stop in time still runs (the display
  // then keeps its picture), or no thread could be created.
  bool RestartEmulator();

  // Turns the two display planes into the picture.
  void DecodeLcdPlanes();
  PixelBuffer Pixels() const;

  // Takes the firmware's text (when there is one) as a text of `kind`, then ends the
  // firmware's wait.
  void ReadFirmwareText(int kind);
  std::optional<std::string> PendingText() const;
  int TextKind() const;

 private:
  friend void ServiceHandler(int kind, void* control);

  void SendToWindow(unsigned message, uintptr_t wparam, intptr_t lparam);
  void PostToWindow(unsigned message, uintptr_t wparam, intptr_t lparam);
  void DropPendingText();
  void ClearPixels();
  void ServeKeyWait();
  void ServeBreakCheck();

  mutable std::mutex queue_lock_;
  std::array<int, KeyQueueCapacity> queue_rows_{};
  std::array<int, KeyQueueCapacity> queue_columns_{};
  int count_ = 0;

  std::atomic<uint8_t> busy_{0};
  HostWindow* window_ = nullptr;

  // The picture and the pending text are shared by the service thread and the UI thread.
  mutable std::mutex state_lock_;
  PixelBuffer pixels_{};
  std::optional<std::string> pending_text_;
  int text_kind_ = TextKindQr;
};

// Serves the request in the mailbox for the service thread (kind 2); `control` is the
// MachineLink installed with it.
void ServiceHandler(int kind, void* control);

}  // namespace emu

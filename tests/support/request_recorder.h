// A stand-in host for firmware routines that wait: a thread that answers every request at
// once and records it with what the two LCD planes showed at that moment.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/emu_memory.h"

namespace dorvelle::test {

struct ServedRequest {
  uint8_t request;
  std::array<uint8_t, emu::LcdAreaSize> lcd_plane1;
  std::array<uint8_t, emu::LcdAreaSize> lcd_plane2;
};

class RequestRecorder {
 public:
  // Puts the wait flags into the state of a running machine and starts answering.
  RequestRecorder();
  // Stops answering and leaves the flags down.
  ~RequestRecorder();
  RequestRecorder(const RequestRecorder&) = delete;
  RequestRecorder& operator=(const RequestRecorder&) = delete;

  std::vector<ServedRequest> Served() const;
  std::vector<uint8_t> Requests() const;

 private:
  mutable std::mutex mutex_;
  std::vector<ServedRequest> served_;
  std::thread host_;
};

}  // namespace dorvelle::test

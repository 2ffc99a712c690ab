// A stand-in host for routines that poll the break key.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace dorvelle::test {

// A host for the break polls: it answers every request at once, with "no break" to the
// break checks, or "AC" to the break check numbered `press_at` (counted from 1).
class BreakHost {
 public:
  explicit BreakHost(int press_at = 0) {
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
    host_ = std::thread([this, press_at] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) {
        if (emu::HostMailbox.Request == emu::RequestBreakCheck)
          emu::HostMailbox.Request = ++checks_ == press_at ? 1 : 0;
        emu::LowerWaitFlag();
      }
    });
  }
  ~BreakHost() {
    emu::BeginStop();
    host_.join();
    emu::ResetWaitFlags();
  }
  BreakHost(const BreakHost&) = delete;
  BreakHost& operator=(const BreakHost&) = delete;
  int Checks() const { return checks_; }

 private:
  std::atomic<int> checks_{0};
  std::thread host_;
};

}  // namespace dorvelle::test

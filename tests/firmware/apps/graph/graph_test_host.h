// A host for graph routines that poll the break key or pause: it answers every request at
// once, with "no break" for a break poll unless a break is asked for, and counts them.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace dorvelle::test {

class GraphTestHost {
 public:
  // `break_at`: the break poll (counted from 1) that sees the AC key; 0 for none.
  explicit GraphTestHost(int break_at = 0) : break_at_(break_at) {
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
    host_ = std::thread([this] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) {
        const uint8_t request = emu::HostMailbox.Request;
        if (request == emu::RequestBreakCheck) {
          const int poll = ++break_polls_;
          emu::HostMailbox.Request = poll == break_at_ ? 1 : 0;
        } else {
          if (request == emu::RequestPlainWait) ++pauses_;
          emu::HostMailbox.Request = 0;
        }
        emu::LowerWaitFlag();
      }
    });
  }
  ~GraphTestHost() {
    emu::BeginStop();
    host_.join();
    emu::ResetWaitFlags();
  }
  GraphTestHost(const GraphTestHost&) = delete;
  GraphTestHost& operator=(const GraphTestHost&) = delete;

  int BreakPolls() const { return break_polls_; }
  int Pauses() const { return pauses_; }

 private:
  int break_at_;
  std::atomic<int> break_polls_{0};
  std::atomic<int> pauses_{0};
  std::thread host_;
};

}  // namespace dorvelle::test

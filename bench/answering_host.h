// A host thread for benchmarks that call firmware routines on their own thread, as the
// service thread would answer with no key pressed: every wait ends at once and a break poll
// finds no AC. Create it while the machine is stopped.
#pragma once

#include <cstdint>
#include <thread>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

class AnsweringHost {
 public:
  AnsweringHost() {
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
    thread_ = std::thread([] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) {
        if (emu::HostMailbox.Request == emu::RequestBreakCheck) emu::HostMailbox.Request = 0;
        emu::LowerWaitFlag();
      }
    });
  }
  ~AnsweringHost() {
    emu::BeginStop();
    thread_.join();
  }
  AnsweringHost(const AnsweringHost&) = delete;
  AnsweringHost& operator=(const AnsweringHost&) = delete;

 private:
  std::thread thread_;
};

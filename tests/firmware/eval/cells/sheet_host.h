// A stand-in host for the spreadsheet's routines: it answers every wait at once, and a
// break poll with "no key" until a chosen poll, which finds AC.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace dorvelle::test {

class SheetHost {
 public:
  // `ac_at_poll`: the break poll (counted from 1) that finds AC; 0 for none.
  explicit SheetHost(unsigned ac_at_poll = 0) : ac_at_poll_(ac_at_poll) {
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
    host_ = std::thread([this] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) {
        const uint8_t request = emu::HostMailbox.Request;
        if (request == emu::RequestBreakCheck || request == emu::RequestBreakCheckRedraw) {
          const unsigned poll = ++polls_;
          emu::HostMailbox.Request = poll == ac_at_poll_ ? request : 0;
        }
        emu::LowerWaitFlag();
      }
    });
  }
  ~SheetHost() {
    emu::BeginStop();
    host_.join();
    emu::ResetWaitFlags();
  }
  SheetHost(const SheetHost&) = delete;
  SheetHost& operator=(const SheetHost&) = delete;

  unsigned Polls() const { return polls_; }

 private:
  unsigned ac_at_poll_;
  std::atomic<unsigned> polls_{0};
  std::thread host_;
};

}  // namespace dorvelle::test

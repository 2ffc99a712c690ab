/*
 * Serves firmware requests on its own thread until BeginStop ends AwaitRequest. Each request is
 * acknowledged by lowering the wait flag, and a break check answers 1 only on the chosen poll.
 */
#include "tests/support/answering_host.h"

#include <cstdint>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace dorvelle::test {

AnsweringHost::AnsweringHost() {
  emu::ResetWaitFlags();
  emu::SetStoppedFlag(false);
  thread_ = std::thread([this] {
    uint64_t served = 0;
    while (emu::AwaitRequest(served)) {
      if (emu::HostMailbox.Request == emu::RequestBreakCheck) {
        const unsigned poll = ++polls_;
        // A break_at_ of 0 never matches, because the counted polls start at 1.
        emu::HostMailbox.Request = (break_at_ != 0 && poll == break_at_) ? 1 : 0;
      }
      emu::LowerWaitFlag();
    }
  });
}

AnsweringHost::~AnsweringHost() {
  emu::BeginStop();
  thread_.join();
  emu::ResetWaitFlags();
  emu::SetStoppedFlag(false);
}

void AnsweringHost::BreakAtPoll(unsigned n) {
  polls_ = 0;
  break_at_ = n;
}

}  // namespace dorvelle::test

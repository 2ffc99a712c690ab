/*
 * Runs a host thread that waits on the emulator's request handshake, records each request with a
 * copy of both LCD planes, then lowers the wait flag so the firmware goes on. Served and Requests
 * read the records under a lock while the thread may still add to them; the destructor begins the
 * stop and joins the thread.
 */
#include "tests/support/request_recorder.h"

#include <algorithm>

#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"

namespace dorvelle::test {

RequestRecorder::RequestRecorder() {
  // Set before the thread starts, so that the firmware side and the thread begin from a running
  // machine's flags.
  emu::ResetWaitFlags();
  emu::SetStoppedFlag(false);
  host_ = std::thread([this] {
    uint64_t served = 0;
    while (emu::AwaitRequest(served)) {
      ServedRequest record{};
      record.request = emu::HostMailbox.Request;
      {
        // Both planes are copied under the planes' lock, so the record shows one moment of the
        // display.
        std::lock_guard lock(emu::LcdPlanesMutex());
        record.lcd_plane1 = emu::LcdArea;
        std::copy(emu::HostMailbox.LcdPlane2.begin(), emu::HostMailbox.LcdPlane2.end(),
                  record.lcd_plane2.begin());
      }
      {
        std::lock_guard lock(mutex_);
        served_.push_back(record);
      }
      // Lowered only after the record is stored, so a request is in served_ before the firmware
      // goes on.
      emu::LowerWaitFlag();
    }
  });
}

RequestRecorder::~RequestRecorder() {
  emu::BeginStop();
  // Returns once AwaitRequest reports false and the loop ends.
  host_.join();
  emu::ResetWaitFlags();
}

std::vector<ServedRequest> RequestRecorder::Served() const {
  std::lock_guard lock(mutex_);
  // A copy, so callers can read it while the thread keeps adding records.
  return served_;
}

std::vector<uint8_t> RequestRecorder::Requests() const {
  std::vector<uint8_t> requests;
  for (const ServedRequest& s : Served()) requests.push_back(s.request);
  return requests;
}

}  // namespace dorvelle::test

// A stand-in host for the spreadsheet's routines: it answers every wait at once, a break
// poll with "no key" until a chosen poll, which finds AC, and a key wait with the next of
// the keys it was given (AC once they are used up, which leaves every error screen).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "tests/support/machine_harness.h"

namespace dorvelle::test {

class SheetHost {
 public:
  // `ac_at_poll`: the break poll (counted from 1) that finds AC; 0 for none.
  explicit SheetHost(unsigned ac_at_poll = 0, std::vector<int> keys = {})
      : ac_at_poll_(ac_at_poll), keys_(std::move(keys)) {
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
        if (request == emu::RequestKeyWait) {
          const KeyPair pair = KeyPairOf(next_key_ < keys_.size() ? keys_[next_key_] : kAc);
          ++next_key_;
          emu::HostMailbox.bKI = static_cast<uint8_t>(pair.bKI);
          emu::HostMailbox.bKO = static_cast<uint8_t>(pair.bKO);
          key_waits_ = key_waits_ + 1;
          const auto& text = emu::HostMailbox.ReportText;
          Screen screen{};
          {
            std::lock_guard planes(emu::LcdPlanesMutex());
            screen.plane1 = emu::LcdArea;
            std::copy(emu::HostMailbox.LcdPlane2.begin(), emu::HostMailbox.LcdPlane2.end(), screen.plane2.begin());
          }
          std::lock_guard lock(mutex_);
          screens_.push_back(screen);
          reports_.emplace_back(reinterpret_cast<const char*>(text.data()),
                                static_cast<std::size_t>(std::find(text.begin(), text.end(), 0) - text.begin()));
        } else {
          emu::HostMailbox.bKI = 0;
          emu::HostMailbox.bKO = 0;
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
  unsigned KeyWaits() const { return key_waits_; }
  // The display at a key wait: both planes, laid out like LcdArea.
  struct Screen {
    std::array<uint8_t, emu::LcdAreaSize> plane1{};
    std::array<uint8_t, emu::LcdAreaSize> plane2{};
  };
  std::vector<Screen> Screens() const {
    std::lock_guard lock(mutex_);
    return screens_;
  }
  // The report text at every key wait.
  std::vector<std::string> Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  static constexpr int kAc = 35;
  unsigned ac_at_poll_;
  std::vector<int> keys_;
  std::size_t next_key_ = 0;
  std::atomic<unsigned> key_waits_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> reports_;
  std::vector<Screen> screens_;
  std::atomic<unsigned> polls_{0};
  std::thread host_;
};

}  // namespace dorvelle::test

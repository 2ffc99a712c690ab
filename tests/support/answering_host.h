// A host thread that answers every wait of firmware code run on the test's own thread, as
// the service thread would with no key pressed: redraws and delays end at once, a break
// poll finds no AC, unless the test asks for AC at the n-th poll.
#pragma once

#include <atomic>
#include <thread>

namespace dorvelle::test {

class AnsweringHost {
 public:
  AnsweringHost();
  ~AnsweringHost();
  AnsweringHost(const AnsweringHost&) = delete;
  AnsweringHost& operator=(const AnsweringHost&) = delete;

  // AC answers the n-th break poll counted from now (0: none does).
  void BreakAtPoll(unsigned n);
  unsigned Polls() const { return polls_; }

 private:
  std::atomic<unsigned> polls_{0};
  std::atomic<unsigned> break_at_{0};
  std::thread thread_;
};

}  // namespace dorvelle::test

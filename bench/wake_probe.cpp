// How long the machine takes to hand work from one sleeping thread to the next, with no
// program in the way. A key on its way to the window's pixels passes about seven such
// hand-offs (X server, Qt's X reader, the UI thread, the firmware, the service thread, the UI
// thread, X server, bench), each to a thread that slept and often to a CPU that was idle; on
// a virtual machine an idle CPU must first be woken by the host. Whatever this probe measures
// for a ring of hand-offs, no program on the same CPUs can beat; x_key_bench's outliers that
// match it belong to the machine.
//
//   taskset -c 4-7 build/bench/wake_probe [rounds, default 1000]
//
// One thread is pinned to each CPU that the probe may use (taskset chooses them) and they
// form a ring of pipes; each round, after the pause a person leaves between keys (40 ms), the
// first thread writes a byte and times it around the ring. Prints
//   ring of N hand-offs over CPUs A-B p50 X ms p90 X ms p99 X ms max X ms
// and the same for a ring of as many hand-offs on one CPU.
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/bench_clock.h"

namespace {

constexpr int kPauseMs = 40;

void PinTo(int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// Passes each byte from `in` to `out` until the pipe closes.
void Relay(int cpu, int in, int out) {
  PinTo(cpu);
  char byte = 0;
  while (read(in, &byte, 1) == 1) {
    if (write(out, &byte, 1) != 1) break;
  }
  close(out);
}

// Times `rounds` trips of a byte around a ring of threads pinned to `cpus` in turn; the
// first of them is this thread.
std::vector<double> TimeRing(const std::vector<int>& cpus, int rounds) {
  const std::size_t n = cpus.size();
  std::vector<int> reads(n), writes(n);  // pipe i leads into thread i
  for (std::size_t i = 0; i < n; ++i) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    reads[i] = ends[0];
    writes[i] = ends[1];
  }
  std::vector<std::thread> relays;
  for (std::size_t i = 1; i < n; ++i) relays.emplace_back(Relay, cpus[i], reads[i], writes[(i + 1) % n]);
  PinTo(cpus[0]);
  std::vector<double> trips;
  char byte = 1;
  for (int round = 0; round < rounds; ++round) {
    usleep(kPauseMs * 1000);
    const double start = MonotonicMs();
    if (write(writes[1], &byte, 1) != 1 || read(reads[0], &byte, 1) != 1) break;
    trips.push_back(MonotonicMs() - start);
  }
  close(writes[1]);  // each relay closes the pipe after it when its own one closes
  for (std::thread& relay : relays) relay.join();
  for (const int end : reads) close(end);
  return trips;
}

void Print(const char* what, const std::vector<double>& trips) {
  if (trips.empty()) {
    std::printf("%s: no trip\n", what);
    return;
  }
  std::printf("%s p50 %.2f ms p90 %.2f ms p99 %.2f ms max %.2f ms\n", what, Percentile(trips, 0.5),
              Percentile(trips, 0.9), Percentile(trips, 0.99), Percentile(trips, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 1000;
  if (rounds <= 0) {
    std::fprintf(stderr, "usage: %s [rounds]\n", argv[0]);
    return 2;
  }
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  // At least seven hand-offs, as many as a key has; round the CPUs as often as it takes.
  std::vector<int> ring;
  while (ring.size() < 7 || ring.size() % cpus.size() != 0) ring.push_back(cpus[ring.size() % cpus.size()]);
  char what[96];
  std::snprintf(what, sizeof what, "ring of %zu hand-offs over CPUs %d-%d", ring.size(), cpus.front(), cpus.back());
  Print(what, TimeRing(ring, rounds));
  std::snprintf(what, sizeof what, "ring of %zu hand-offs on CPU %d", ring.size(), cpus.front());
  Print(what, TimeRing(std::vector<int>(ring.size(), cpus.front()), rounds));
  return 0;
}

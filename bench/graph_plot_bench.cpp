// How long the graph application takes to plot sin x in the initial window, on the headless
// calculator (the real firmware and service threads): from the draw key, and from one pan to
// the right, to the key wait after the last point. The curve pauses 5 ms after each point
// it draws; the service thread times every pause from its request to the firmware's next
// request, so the little drawing that follows a pause counts as pause. Then the columns
// alone: PlotGraph(7) called directly, with a host that answers its break polls at once.
// Then G-Solve from its last key to the result screen: Root on x² − 2 and Max on sin x.
//
// Prints one line per case:
//   <case> total_ms <wall time> pauses <count> pause_ms <their time> outside_ms <the rest>
//     goal_outside_ms 50
//   plot_compute_only ms <median of 5 calls> goal_ms 50
//   gsolve_root ms <wall time> goal_ms 50
//   gsolve_max ms <wall time> goal_ms 100
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/answering_host.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "front/face/face_key_table.h"
#include "front/headless/headless_calculator.h"
#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

using Clock = std::chrono::steady_clock;

// Pauses seen by the service thread; read them while the calculator waits for a key.
std::atomic<int> Pauses{0};
std::atomic<int64_t> PauseNanoseconds{0};
Clock::time_point PauseStart;
bool InPause = false;

// The service handler with the pauses timed around it.
void TimingServiceHandler(int kind, void* control) {
  if (kind == emu::ServeRequestKind) {
    const Clock::time_point now = Clock::now();
    if (InPause) PauseNanoseconds += std::chrono::nanoseconds(now - PauseStart).count();
    InPause = emu::HostMailbox.Request == emu::RequestPlainWait;
    if (InPause) {
      ++Pauses;
      PauseStart = now;
    }
  }
  emu::ServiceHandler(kind, control);
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Keys 75, 74, 64, 42, 51, 66, 55, 15 and 12 as row and column bits.
constexpr KeyPair kRight{0x40, 0x10};
constexpr KeyPair kOk{0x40, 0x08};
constexpr KeyPair kDown{0x20, 0x08};
constexpr KeyPair kSin{0x08, 0x02};
constexpr KeyPair kX{0x10, 0x01};
constexpr KeyPair kTools{0x20, 0x20};
constexpr KeyPair kSquare{0x10, 0x10};
constexpr KeyPair kMinus{0x01, 0x10};
constexpr KeyPair kTwo{0x01, 0x02};

bool Type(HeadlessCalculator& calculator, std::initializer_list<KeyPair> keys) {
  for (const KeyPair& key : keys)
    if (!calculator.Key(key.bKI, key.bKO)) return false;
  return true;
}

// A fresh machine's graph screen with f defined by the keys and drawn, in radians; then the
// G-Solve item's keys, and the last key timed up to the result screen's key wait.
bool TimeGSolve(const char* name, std::initializer_list<KeyPair> f, std::initializer_list<KeyPair> item,
                int goal_ms) {
  emu::EmuRam.fill(0);
  HeadlessCalculator calculator;
  if (!calculator.Restart()) return false;
  if (!Type(calculator, {kRight, kRight, kRight, kRight, kOk})) return false;
  fw::SETUP_ANGLE = 5;
  if (!Type(calculator, {kOk, kOk}) || !Type(calculator, f) || !Type(calculator, {kOk, kDown, kOk})) return false;
  if (!Type(calculator, {kTools, kDown, kOk}) || !Type(calculator, item)) return false;
  const Clock::time_point start = Clock::now();
  if (!Type(calculator, {kOk})) return false;
  const double elapsed = MillisecondsSince(start);
  // The solution is in x: a search that gave none would not be worth timing.
  const bool found = fw::VariableSlotRe(fw::VariableSlot::X).Data()[0] != 0;
  std::printf("%s ms %.2f goal_ms %d\n", name, elapsed, goal_ms);
  calculator.Stop();
  return found;
}

}  // namespace

int main() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  HeadlessCalculator calculator;
  emu::InstallServiceHandler(TimingServiceHandler, emu::InstalledServiceContext(), &calculator);
  if (!calculator.Restart()) return 1;
  auto type = [&](std::initializer_list<KeyPair> keys) {
    for (const KeyPair& key : keys)
      if (!calculator.Key(key.bKI, key.bKO)) return false;
    return true;
  };
  auto timed = [&](const char* name, KeyPair key) {
    Pauses = 0;
    PauseNanoseconds = 0;
    const Clock::time_point start = Clock::now();
    if (!type({key})) return false;
    const double total = MillisecondsSince(start);
    const double paused = PauseNanoseconds / 1e6;
    std::printf("%s total_ms %.1f pauses %d pause_ms %.1f outside_ms %.1f goal_outside_ms 50\n", name, total,
                Pauses.load(), paused, total - paused);
    return true;
  };
  // The graph icon is the fifth of the mode menu; sin x typed as f(x) on the list, in radians.
  if (!type({kRight, kRight, kRight, kRight, kOk})) return 1;
  fw::SETUP_ANGLE = 5;
  if (!type({kOk, kOk, kSin, kX, kOk, kDown})) return 1;
  if (!timed("full_plot", kOk) || fw::graph_view_id != fw::GraphScreenView) return 1;
  if (!timed("pan_right", kRight) || fw::graph_view_id != fw::GraphScreenView) return 1;
  calculator.Stop();

  emu::Regs = emu::RegisterFile{};
  std::vector<double> times;
  {
    AnsweringHost host;
    for (int run = 0; run < 5; ++run) {
      const Clock::time_point start = Clock::now();
      if (fw::PlotGraph(fw::PlotComputeOnly) != 0) return 1;
      times.push_back(MillisecondsSince(start));
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("plot_compute_only ms %.2f goal_ms 50\n", times[times.size() / 2]);

  if (!TimeGSolve("gsolve_root", {kX, kSquare, kMinus, kTwo}, {}, 50)) return 1;
  if (!TimeGSolve("gsolve_max", {kSin, kX}, {kDown}, 100)) return 1;
  return 0;
}

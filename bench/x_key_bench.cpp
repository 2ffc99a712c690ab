// Key to pixels from outside, where a person meets it: the real program on an X server, a
// key pressed through XTest, timed to the X server's first damage report on the window's
// display. Beside what window_bench times, this takes in the X server, Qt's reading of X
// events, the backing store's flush and every wait of a thread for a time slice.
//
// Run it with an X server of its own: bench/under_xvfb build/bench/x_key_bench (pinned with
// taskset -c, the server, the program and the bench all keep to those CPUs). It starts the
// program as its child (itself again, with --program, running the program's own start-up),
// waits for the mode menu, then presses
//   mode menu         1000 arrow keys, five right and five left in turn;
//   calculation line  1000 digits after OK, 1000200030 over and over, an untimed AC after
//                     each ten;
// so that most keys repeat the key before them, as a person moving or typing zeros does.
// Each key is released once its picture came, then a pause as a person leaves between keys.
//
// Prints exactly these lines on standard output:
//   mode menu key-to-pixels p50 X ms p90 X ms p99 X ms max X ms
//   calculation line key-to-pixels p50 X ms p90 X ms p99 X ms max X ms
// and on standard error, from the scheduler's account of each thread of the program, of the
// bench and of the X server (/proc/<pid>/task/*/schedstat) between a press and its picture:
// how often each thread ran per key, how long it ran and how long it sat runnable without a
// CPU, on average and on the slowest presses. bench/wake_probe times the machine's own
// hand-offs between sleeping threads on the same CPUs, to compare the outliers with.
#include <QAbstractEventDispatcher>
#include <QApplication>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/program_window.h"
#include "bench/self_child.h"
#include "front/app/application.h"

namespace {

constexpr char kProgramSwitch[] = "--program";
constexpr int kKeysPerScreen = 1000;
constexpr int kArrowsEachWay = 5;
constexpr std::string_view kDigits = "1000200030";
constexpr int kKeyPauseMs = 40;
constexpr int kPictureTimeoutMs = 1000;
constexpr int kStartTimeoutMs = 30000;
constexpr int kSlowestShown = 5;

// Key symbols (X11/keysymdef.h).
constexpr xcb_keysym_t kKeyLeft = 0xFF51, kKeyRight = 0xFF53;
constexpr xcb_keysym_t kKeySpace = 0x20, kKeyZero = 0x30, kKeyO = 0x6F;

// --- the program: the child ---

// Runs the program's own start-up and, once its window shows the mode menu, writes the
// window's id and its display's rectangle (in the window's pixels) on standard output.
int ProgramChild(int argc, char** argv) {
  QApplication application(argc, argv);
  Application app;
  QMetaObject::Connection watch;
  watch =
      QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
        MainWindow* dialog = FindMainWindow();
        if (dialog == nullptr || !dialog->isVisible() || !WindowLcd(*dialog).ShowsDots()) return;
        QObject::disconnect(watch);
        const double ratio = dialog->devicePixelRatioF();
        const QRect lcd = WindowLcd(*dialog).Rect();
        std::printf("%llu %d %d %d %d\n", static_cast<unsigned long long>(dialog->winId()),
                    static_cast<int>(lcd.x() * ratio), static_cast<int>(lcd.y() * ratio),
                    static_cast<int>(lcd.width() * ratio), static_cast<int>(lcd.height() * ratio));
        std::fflush(stdout);
      });
  app.InitInstance();
  return 0;
}

// --- the bench: the parent ---

struct ProgramWindow {
  pid_t pid = -1;
  xcb_window_t window = XCB_NONE;
  xcb_rectangle_t lcd{};
};

// Starts the program and waits for its report; a pid of -1 when it did not come.
ProgramWindow StartProgram(const char* self) {
  int reader = -1;
  const pid_t pid = StartSelf(self, kProgramSwitch, reader);
  if (reader < 0) return {};
  ProgramWindow program;
  std::string line;
  pollfd waiting{reader, POLLIN, 0};
  char c = 0;
  while (pid > 0 && poll(&waiting, 1, kStartTimeoutMs) == 1 && read(reader, &c, 1) == 1 && c != '\n')
    line += c;
  close(reader);
  unsigned long long window = 0;
  int x = 0, y = 0, width = 0, height = 0;
  if (c != '\n' || std::sscanf(line.c_str(), "%llu %d %d %d %d", &window, &x, &y, &width, &height) != 5) {
    if (pid > 0) kill(pid, SIGKILL);
    return program;
  }
  program.pid = pid;
  program.window = static_cast<xcb_window_t>(window);
  program.lcd = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
                 static_cast<uint16_t>(height)};
  return program;
}

// The bench's own connection to the X server: keys in through XTest, the window's damage out.
class XServer {
 public:
  XServer() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~XServer() { xcb_disconnect(connection_); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // Empty when both extensions are there, else what is missing.
  std::string Missing() {
    if (xcb_connection_has_error(connection_)) return "a connection to the X server (DISPLAY)";
    if (!xcb_get_extension_data(connection_, &xcb_test_id)->present) return "the XTEST extension";
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection_, &xcb_damage_id);
    if (!damage->present) return "the DAMAGE extension";
    // The server keeps quiet about damage until the client said which version it speaks.
    free(xcb_damage_query_version_reply(
        connection_,
        xcb_damage_query_version(connection_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    return {};
  }

  // Watches every rectangle drawn into the window and gives it the keyboard.
  void Watch(xcb_window_t window, xcb_rectangle_t lcd) {
    lcd_ = lcd;
    xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection_);
  }

  // The first key code that gives the symbol, or 0.
  xcb_keycode_t KeyCode(xcb_keysym_t symbol) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> mapping(
        xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr),
        &free);
    if (!mapping) return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count * perCode; ++i) {
      if (symbols[i] == symbol) return static_cast<xcb_keycode_t>(setup->min_keycode + i / perCode);
    }
    return 0;
  }

  // Presses the key; returns the milliseconds from the press to the first damage on the
  // display, or -1 when none came in time.
  double PressAndAwaitPicture(xcb_keycode_t key) {
    const double start = MonotonicMs();
    Fake(XCB_KEY_PRESS, key);
    if (!AwaitLcdDamage(start + kPictureTimeoutMs)) return -1;
    return MonotonicMs() - start;
  }

  // Releases the key and leaves the program the pause of a person between keys.
  void Release(xcb_keycode_t key) {
    Fake(XCB_KEY_RELEASE, key);
    Pause(kKeyPauseMs);
  }

  // Presses and releases the key without timing it, then leaves the program `ms` to settle.
  void PressKey(xcb_keycode_t key, int ms) {
    Fake(XCB_KEY_PRESS, key);
    Fake(XCB_KEY_RELEASE, key);
    Pause(ms);
  }

 private:
  void Fake(uint8_t type, xcb_keycode_t key) {
    xcb_test_fake_input(connection_, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  // Reads events until the deadline; true at the first damage that touches the display.
  bool AwaitLcdDamage(double deadline) {
    for (;;) {
      std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(xcb_poll_for_event(connection_), &free);
      if (event) {
        if (IsLcdDamage(*event)) return true;
        continue;
      }
      const int left = static_cast<int>(deadline - MonotonicMs());
      if (left <= 0) return false;
      pollfd reader{xcb_get_file_descriptor(connection_), POLLIN, 0};
      poll(&reader, 1, left);
      if (xcb_connection_has_error(connection_)) return false;
    }
  }

  void Pause(int ms) {
    const double until = MonotonicMs() + ms;
    while (MonotonicMs() < until) AwaitLcdDamage(until);
  }

  bool IsLcdDamage(const xcb_generic_event_t& event) const {
    if ((event.response_type & 0x7F) != damageNotify_) return false;
    const xcb_rectangle_t& area = reinterpret_cast<const xcb_damage_notify_event_t&>(event).area;
    return area.x < lcd_.x + lcd_.width && lcd_.x < area.x + area.width && area.y < lcd_.y + lcd_.height &&
           lcd_.y < area.y + area.height;
  }

  xcb_connection_t* connection_;
  uint8_t damageNotify_ = 0;
  xcb_rectangle_t lcd_{};
};

// --- the scheduler's account ---

struct ThreadTime {
  std::string name;
  double runMs = 0;   // on a CPU
  double waitMs = 0;  // runnable, without a CPU
  long runs = 0;      // times it was given a CPU
};
using ThreadTimes = std::map<std::string, ThreadTime>;  // by "process/thread id"

// Every thread of the processes, as the scheduler counted them so far; the first thread of a
// process is named for its part ("program", "bench"), the others by their own names.
ThreadTimes ReadThreadTimes(const std::vector<std::pair<pid_t, const char*>>& processes) {
  ThreadTimes times;
  for (const auto& [pid, part] : processes) {
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      const std::string tid = task.path().filename().string();
      unsigned long long runNs = 0, waitNs = 0, runs = 0;
      std::ifstream(task.path() / "schedstat") >> runNs >> waitNs >> runs;
      std::string comm;
      std::getline(std::ifstream(task.path() / "comm"), comm);
      ThreadTime& time = times[std::to_string(pid) + "/" + tid];
      time.name = tid == std::to_string(pid) ? std::string(part) : comm + " " + tid;
      time.runMs = runNs / 1e6;
      time.waitMs = waitNs / 1e6;
      time.runs = static_cast<long>(runs);
    }
  }
  return times;
}

// What each thread spent from `before` to `after`.
ThreadTimes Spent(const ThreadTimes& before, const ThreadTimes& after) {
  ThreadTimes spent;
  for (const auto& [id, now] : after) {
    const auto then = before.find(id);
    ThreadTime& time = spent[id] = now;
    if (then == before.end()) continue;
    time.runMs -= then->second.runMs;
    time.waitMs -= then->second.waitMs;
    time.runs -= then->second.runs;
  }
  return spent;
}

struct TimedKey {
  double ms;
  ThreadTimes spent;
};

// Times the keys in turn, `count` presses; every key must change the display.
std::vector<TimedKey> TimeKeys(XServer& server, pid_t program, const std::vector<xcb_keycode_t>& keys,
                               int count, int& missed, const std::function<void(int)>& between) {
  std::vector<std::pair<pid_t, const char*>> processes = {{program, "program"}, {getpid(), "bench"}};
  if (const char* server = std::getenv("X_SERVER_PID")) processes.emplace_back(std::atoi(server), "X server");
  std::vector<TimedKey> timed;
  missed = 0;
  for (int i = 0; i < count; ++i) {
    const xcb_keycode_t key = keys[i % keys.size()];
    const ThreadTimes before = ReadThreadTimes(processes);
    const double ms = server.PressAndAwaitPicture(key);
    const ThreadTimes after = ReadThreadTimes(processes);
    server.Release(key);
    if (ms < 0) {
      ++missed;
    } else {
      timed.push_back({ms, Spent(before, after)});
    }
    between(i);
  }
  return timed;
}

void PrintSpent(const ThreadTimes& spent, double keys) {
  for (const auto& [id, time] : spent) {
    if (time.runs == 0 && time.waitMs == 0) continue;
    std::fprintf(stderr, " [%s] %.1f runs, %.2f ms on a CPU, %.2f ms waiting for one;", time.name.c_str(),
                 time.runs / keys, time.runMs / keys, time.waitMs / keys);
  }
  std::fprintf(stderr, "\n");
}

void PrintFigures(const char* screen, std::vector<TimedKey> timed, int missed) {
  std::fprintf(stderr, "%s: %zu keys timed, %d showed nothing within %d ms\n", screen, timed.size(), missed,
               kPictureTimeoutMs);
  if (timed.empty()) return;
  ThreadTimes total;
  std::vector<double> latencies;
  for (const TimedKey& key : timed) {
    latencies.push_back(key.ms);
    for (const auto& [id, time] : key.spent) {
      ThreadTime& sum = total[id];
      sum.name = time.name;
      sum.runMs += time.runMs;
      sum.waitMs += time.waitMs;
      sum.runs += time.runs;
    }
  }
  std::fprintf(stderr, "  per key, by thread:");
  PrintSpent(total, static_cast<double>(timed.size()));
  std::sort(timed.begin(), timed.end(), [](const TimedKey& a, const TimedKey& b) { return a.ms > b.ms; });
  for (std::size_t i = 0; i < std::min<std::size_t>(timed.size(), kSlowestShown); ++i) {
    std::fprintf(stderr, "  %.2f ms:", timed[i].ms);
    PrintSpent(timed[i].spent, 1);
  }
  std::printf("%s key-to-pixels p50 %.2f ms p90 %.2f ms p99 %.2f ms max %.2f ms\n", screen,
              Percentile(latencies, 0.5), Percentile(latencies, 0.9), Percentile(latencies, 0.99),
              Percentile(latencies, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kProgramSwitch) == 0) return ProgramChild(argc, argv);

  const BenchFolders folders;
  qputenv("QT_QPA_PLATFORM", "xcb");
  XServer server;
  if (const std::string missing = server.Missing(); !missing.empty()) {
    std::fprintf(stderr, "no %s: run it as bench/under_xvfb %s\n", missing.c_str(), argv[0]);
    return 1;
  }
  const ProgramWindow program = StartProgram(argv[0]);
  if (program.pid < 0) {
    std::fprintf(stderr, "the program did not show the mode menu\n");
    return 1;
  }
  server.Watch(program.window, program.lcd);

  std::vector<xcb_keycode_t> arrows(kArrowsEachWay, server.KeyCode(kKeyRight));
  arrows.resize(2 * kArrowsEachWay, server.KeyCode(kKeyLeft));
  std::vector<xcb_keycode_t> digits;
  for (const char digit : kDigits) digits.push_back(server.KeyCode(kKeyZero + (digit - '0')));
  const xcb_keycode_t ok = server.KeyCode(kKeyO);
  const xcb_keycode_t ac = server.KeyCode(kKeySpace);

  int missedMenu = 0;
  const std::vector<TimedKey> menu =
      TimeKeys(server, program.pid, arrows, kKeysPerScreen, missedMenu, [](int) {});
  // As many keys went left as right: the cursor is back on the first item, the calculation.
  server.PressKey(ok, 500);
  int missedLine = 0;
  const std::vector<TimedKey> line =
      TimeKeys(server, program.pid, digits, kKeysPerScreen, missedLine, [&](int i) {
        if ((i + 1) % static_cast<int>(kDigits.size()) == 0) server.PressKey(ac, 100);
      });

  kill(program.pid, SIGTERM);
  waitpid(program.pid, nullptr, 0);
  PrintFigures("mode menu", menu, missedMenu);
  PrintFigures("calculation line", line, missedLine);
  return menu.empty() || line.empty() ? 1 : 0;
}

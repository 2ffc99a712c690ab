// The whole program as a person meets it: the real main window (offscreen) with the firmware
// and service threads, timed where a person would notice.
//
//   key to pixels  from the key event given to the window (a click on the face, or a key of
//                  the PC keyboard) to the moment the window's own picture (its backing
//                  store) shows the changed display; 216 keys of typed calculations, half
//                  clicked, half typed, a short pause between keys as a person leaves.
//   idle           CPU time of the whole process (all threads, getrusage) over 20 s on the
//                  mode menu and over 20 s on the calculation screen with its cursor blinking,
//                  in percent of one core.
//   first LCD      from process start to the first picture of the mode menu in the window:
//                  the bench starts itself again as a child process (fork and exec) that
//                  runs the program's own start-up (Application::InitInstance);
//                  the median of five warm starts (the data folder made by a first, cold
//                  start).
//
// Prints exactly these lines on standard output:
//   key-to-pixels p50 X ms p99 X ms max X ms
//   idle menu X % of a core
//   idle cursor X % of a core
//   first LCD X ms
// and the details (wake-ups per second per thread, every start) on standard error.
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/program_window.h"
#include "bench/self_child.h"
#include "firmware/system/admin_mcs.h"
#include "front/app/application.h"
#include "front/face/face_key_table.h"

namespace {

constexpr char kChildSwitch[] = "--first-lcd";
constexpr int kWarmStarts = 5;
constexpr int kIdleSeconds = 20;
constexpr int kRounds = 24;
constexpr int kKeyPauseMs = 40;

// Handles events for `ms` milliseconds.
void Pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Handles events until `done`; false after ten seconds.
template <typename Done>
bool ProcessUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  // Wakes the wait now and then, so that the time limit is kept when nothing happens.
  QTimer guard;
  guard.start(50);
  while (!done()) {
    if (timer.elapsed() > 10000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// --- first LCD: the child ---

// Runs the program's own start-up and writes the monotonic time at which the window first
// showed the mode menu's dots, and whether the firmware was on the mode menu then.
int FirstLcdChild(int argc, char** argv) {
  QApplication application(argc, argv);
  Application app;
  bool reported = false;
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
    if (reported) return;
    MainWindow* dialog = FindMainWindow();
    if (dialog == nullptr || !dialog->isVisible() || !WindowLcd(*dialog).ShowsDots()) return;
    reported = true;
    std::printf("%.3f %d\n", MonotonicMs(), fw::StateMain == 1 ? 1 : 0);
    std::fflush(stdout);
    QTimer::singleShot(0, dialog, [dialog] { dialog->Actions().exit->trigger(); });
  });
  app.InitInstance();
  return reported ? 0 : 1;
}

// --- first LCD: the parent ---

struct StartTime {
  double ms = -1;
  bool menu = false;
};

StartTime StartChild(const char* self) {
  const double started = MonotonicMs();
  int reader = -1;
  const pid_t pid = StartSelf(self, kChildSwitch, reader);
  if (reader < 0) return {};
  std::string output;
  char buffer[256];
  ssize_t n;
  while ((n = read(reader, buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(n));
  close(reader);
  int status = 0;
  waitpid(pid, &status, 0);
  double shown = 0;
  int menu = 0;
  if (pid < 0 || std::sscanf(output.c_str(), "%lf %d", &shown, &menu) != 2) return {};
  return {shown - started, menu == 1};
}

double FirstLcdMs(const char* self) {
  std::vector<double> warm;
  for (int run = 0; run <= kWarmStarts; ++run) {
    const StartTime start = StartChild(self);
    std::fprintf(stderr, "start %d (%s): first LCD %.1f ms%s\n", run, run == 0 ? "cold" : "warm", start.ms,
                 start.menu ? "" : " (not the mode menu!)");
    if (run > 0 && start.ms >= 0) warm.push_back(start.ms);
  }
  return warm.empty() ? -1 : Percentile(warm, 0.5);
}

// --- idle ---

double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
         usage.ru_stime.tv_usec / 1e3;
}

// Context switches (each wake-up of a thread is one) by thread id and name.
std::map<std::string, long> ThreadSwitches() {
  std::map<std::string, long> switches;
  QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::ifstream status(("/proc/self/task/" + task + "/status").toStdString());
    std::string line;
    std::string name;
    long count = 0;
    while (std::getline(status, line)) {
      if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
        count += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    switches[task.toStdString() + " " + name] = count;
  }
  return switches;
}

double IdlePercent(const char* what) {
  const auto switchesBefore = ThreadSwitches();
  const double cpuBefore = ProcessCpuMs();
  const double wallBefore = MonotonicMs();
  Pause(kIdleSeconds * 1000);
  const double cpu = ProcessCpuMs() - cpuBefore;
  const double wall = MonotonicMs() - wallBefore;
  const auto switchesAfter = ThreadSwitches();
  std::fprintf(stderr, "idle %s: %.1f ms CPU in %.0f ms; wake-ups per second:", what, cpu, wall);
  double total = 0;
  for (const auto& [thread, count] : switchesAfter) {
    const auto before = switchesBefore.find(thread);
    const double perSecond = (count - (before == switchesBefore.end() ? 0 : before->second)) * 1e3 / wall;
    total += perSecond;
    std::fprintf(stderr, " [%s] %.1f", thread.c_str(), perSecond);
  }
  std::fprintf(stderr, "; total %.1f\n", total);
  return 100.0 * cpu / wall;
}

// --- key to pixels ---

class KeyTimer {
 public:
  KeyTimer(MainWindow& dialog) : dialog_(dialog), lcd_(dialog) {
    QObject::connect(&dialog, &MainWindow::SimulatorReady, [this] { ready_ = true; });
  }

  // The milliseconds from the key event to the changed picture; -1 when nothing changed.
  double Click(KeyPair pair) {
    const QPointF at = KeyCentre(pair);
    const QPointF global = dialog_.ClientArea()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    return Time([&] { QCoreApplication::sendEvent(dialog_.ClientArea(), &press); },
                [&] { QCoreApplication::sendEvent(dialog_.ClientArea(), &release); });
  }

  double Type(int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    return Time([&] { QCoreApplication::sendEvent(dialog_.ClientArea(), &press); },
                [&] { QCoreApplication::sendEvent(dialog_.ClientArea(), &release); });
  }

 private:
  QPointF KeyCentre(KeyPair pair) const {
    const Keyboard& face = dialog_.Face();
    for (const FaceKeyRow& row : FaceKeyTable) {
      if (KeyPair{row.bKI, row.bKO} == pair)
        return {(row.x + row.width / 2.0) * face.ScaleX(),
                face.VerticalOffset() + (row.y + row.height / 2.0) * face.ScaleY()};
    }
    return {};
  }

  template <typename Press, typename Release>
  double Time(Press press, Release release) {
    Pause(kKeyPauseMs);
    const QImage before = lcd_.Picture();
    ready_ = false;
    const double start = MonotonicMs();
    press();
    double changed = -1;
    ProcessUntil([&] {
      if (changed < 0 && lcd_.Picture() != before) changed = MonotonicMs() - start;
      return changed >= 0 && ready_;
    });
    release();
    return changed;
  }

  MainWindow& dialog_;
  WindowLcd lcd_;
  bool ready_ = false;
};

struct TypedKey {
  KeyPair pair;
  int qtKey;
  const char* text;
};

// 12+34×5 EXE AC: every key changes the display.
const TypedKey kCalculation[] = {
    {{0x01, 0x01}, Qt::Key_1, "1"},      {{0x01, 0x02}, Qt::Key_2, "2"},      {{0x01, 0x08}, Qt::Key_Plus, "+"},
    {{0x01, 0x04}, Qt::Key_3, "3"},      {{0x02, 0x01}, Qt::Key_4, "4"},      {{0x02, 0x08}, Qt::Key_Asterisk, "*"},
    {{0x02, 0x02}, Qt::Key_5, "5"},      {{0x01, 0x40}, Qt::Key_Return, "\r"}, {{0x04, 0x10}, Qt::Key_Space, " "},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0) return FirstLcdChild(argc, argv);

  const BenchFolders folders;
  qputenv("QT_QPA_PLATFORM", "offscreen");

  const double firstLcd = FirstLcdMs(argv[0]);

  QApplication application(argc, argv);
  Application app;
  auto dialog = std::make_unique<MainWindow>();
  app.AttachMainWindow(dialog.get());
  dialog->show();
  const WindowLcd lcd(*dialog);
  if (!ProcessUntil([&] { return lcd.ShowsDots(); })) {
    std::fprintf(stderr, "the mode menu never showed\n");
    return 1;
  }
  Pause(1000);
  const double idleMenu = IdlePercent("menu");

  KeyTimer timer(*dialog);
  timer.Type(Qt::Key_O, QStringLiteral("o"));  // OK: the calculation
  Pause(1000);
  const double idleCursor = IdlePercent("cursor");

  std::vector<double> latencies;
  for (int round = 0; round < kRounds; ++round) {
    for (const TypedKey& key : kCalculation) {
      const double ms = round % 2 == 0 ? timer.Click(key.pair)
                                       : timer.Type(key.qtKey, QString::fromLatin1(key.text));
      if (ms < 0) {
        std::fprintf(stderr, "round %d: a key changed nothing in time\n", round);
        continue;
      }
      latencies.push_back(ms);
    }
  }
  dialog->Actions().exit->trigger();
  dialog.reset();

  std::fprintf(stderr, "%zu keys timed\n", latencies.size());
  if (latencies.empty()) return 1;
  std::printf("key-to-pixels p50 %.2f ms p99 %.2f ms max %.2f ms\n", Percentile(latencies, 0.5),
              Percentile(latencies, 0.99), Percentile(latencies, 1.0));
  std::printf("idle menu %.2f %% of a core\n", idleMenu);
  std::printf("idle cursor %.2f %% of a core\n", idleCursor);
  std::printf("first LCD %.0f ms\n", firstLcd);
  return 0;
}

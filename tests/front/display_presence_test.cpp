// Starting without a display, or with one that cannot be reached: the environment is judged
// and the named display tried before Qt starts, and the program itself, started so, ends at
// once with one line instead of an abort.
#include "front/app/display_presence.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

using Environment = std::map<std::string, std::string>;

// The lambda keeps a reference, so the map must outlive the lookup; an absent name gives nullptr
// and a present one its value, empty or not.
EnvironmentLookup LookupIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

bool Present(const Environment& environment) {
  return DisplayLikelyPresent(LookupIn(environment));
}

TEST(DisplayPresence, ADisplayServerOrAChosenPlatformCounts) {
  EXPECT_FALSE(Present({}));
  // Empty display variables and unrelated ones count as no display.
  EXPECT_FALSE(Present({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", "/home/x"}}));
  EXPECT_TRUE(Present({{"DISPLAY", ":0"}}));
  EXPECT_TRUE(Present({{"WAYLAND_DISPLAY", "wayland-0"}}));
  EXPECT_TRUE(Present({{"QT_QPA_PLATFORM", "offscreen"}}));
}

TEST(DisplayPresence, TheProgramWithoutADisplayEndsWithOneLine) {
  QProcess program;
  program.setProcessEnvironment(QProcessEnvironment());  // nothing at all, DISPLAY least of all
  program.start(QStringLiteral(DORVELLE_PROGRAM_PATH), {});
  // Thirty seconds is allowed for the program to end by itself.
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no abort, no core";
  EXPECT_EQ(program.exitCode(), 1);
  // Standard error must be exactly the one line and standard output empty.
  EXPECT_EQ(program.readAllStandardError().toStdString(), NoDisplayMessage());
  EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

// A socket that takes connections, standing for a Wayland compositor.
class ListeningSocket {
 public:
  // SOCK_CLOEXEC keeps the descriptor from passing into programs started with exec.
  explicit ListeningSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path is cut to one byte short of sun_path, so the zeroed address keeps its terminator.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Listening stays false if either bind or listen fails, and the test then stops before any
    // case.
    listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 4) == 0;
  }
  ~ListeningSocket() { ::close(fd_); }
  bool Listening() const { return listening_; }

 private:
  int fd_;
  bool listening_ = false;
};

// The parenthesis lists each unreachable variable as NAME=value, joined by a comma and a space.
std::string UnreachableLine(const std::string& named) {
  return "dorvelle: the display cannot be reached (" + named +
         "); dorvelle_eval runs key scripts without one\n";
}

struct ReachCase {
  const char* what;
  Environment environment;
  std::optional<std::string> message;
};

TEST(DisplayPresence, TheNamedDisplayIsTriedAndAnUnreachableOneNamed) {
  QTemporaryDir runtime;
  const std::string folder = runtime.path().toStdString();
  ListeningSocket compositor(folder + "/wayland-test");
  ASSERT_TRUE(compositor.Listening());
  // No X server answers at displays 93 and 94 of this machine.
  const ReachCase cases[] = {
      {"a Wayland socket in the runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", folder}},
       {}},
      {"a Wayland socket by its path", {{"WAYLAND_DISPLAY", folder + "/wayland-test"}}, {}},
      {"a stale DISPLAY beside a live Wayland socket",
       {{"DISPLAY", ":93"}, {"WAYLAND_DISPLAY", "wayland-test"}, {"XDG_RUNTIME_DIR", folder}},
       {}},
      {"a chosen Qt platform", {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ":93"}}, {}},
      {"a stale DISPLAY", {{"DISPLAY", ":93"}}, UnreachableLine("DISPLAY=:93")},
      {"a missing Wayland socket",
       {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", folder}},
       UnreachableLine("WAYLAND_DISPLAY=wayland-9")},
      {"a Wayland name without a runtime folder",
       {{"WAYLAND_DISPLAY", "wayland-test"}},
       UnreachableLine("WAYLAND_DISPLAY=wayland-test")},
      {"both unreachable",
       {{"DISPLAY", ":94"}, {"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", folder}},
       UnreachableLine("DISPLAY=:94, WAYLAND_DISPLAY=wayland-9")},
  };
  for (const ReachCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnreachableDisplayMessage(LookupIn(c.environment)), c.message);
  }
}

TEST(DisplayPresence, TheProgramWithAnUnreachableDisplayEndsWithOneLine) {
  QTemporaryDir runtime;
  const Environment cases[] = {
      {{"DISPLAY", ":93"}},
      {{"WAYLAND_DISPLAY", "wayland-9"}, {"XDG_RUNTIME_DIR", runtime.path().toStdString()}},
  };
  for (const Environment& named : cases) {
    SCOPED_TRACE(named.begin()->first);
    // HOME is added but left out of the lookup, so the message names only the display variables.
    QProcessEnvironment environment;  // as `env -i HOME=$HOME DISPLAY=:93 dorvelle`
    environment.insert(QStringLiteral("HOME"), qEnvironmentVariable("HOME"));
    for (const auto& [name, value] : named)
      environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DORVELLE_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no abort, no core";
    EXPECT_EQ(program.exitCode(), 1);
    // Both environments are unreachable, so value_or only guards the comparison and the expected
    // line is never empty.
    EXPECT_EQ(program.readAllStandardError().toStdString(),
              UnreachableDisplayMessage(LookupIn(named)).value_or(""));
    EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
  }
}

}  // namespace

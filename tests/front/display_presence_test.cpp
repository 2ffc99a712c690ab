// Starting without a display: the environment is judged before Qt starts, and the program
// itself, started with an empty environment, ends at once with one line instead of an abort.
#include "front/app/display_presence.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <string>

namespace {

using Environment = std::map<std::string, std::string>;

bool Present(const Environment& environment) {
  return DisplayLikelyPresent([&](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  });
}

TEST(DisplayPresence, ADisplayServerOrAChosenPlatformCounts) {
  EXPECT_FALSE(Present({}));
  EXPECT_FALSE(Present({{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"HOME", "/home/x"}}));
  EXPECT_TRUE(Present({{"DISPLAY", ":0"}}));
  EXPECT_TRUE(Present({{"WAYLAND_DISPLAY", "wayland-0"}}));
  EXPECT_TRUE(Present({{"QT_QPA_PLATFORM", "offscreen"}}));
}

TEST(DisplayPresence, TheProgramWithoutADisplayEndsWithOneLine) {
  QProcess program;
  program.setProcessEnvironment(QProcessEnvironment());  // nothing at all, DISPLAY least of all
  program.start(QStringLiteral(DORVELLE_PROGRAM_PATH), {});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "no abort, no core";
  EXPECT_EQ(program.exitCode(), 1);
  EXPECT_EQ(program.readAllStandardError().toStdString(), NoDisplayMessage());
  EXPECT_EQ(program.readAllStandardOutput().toStdString(), "");
}

}  // namespace

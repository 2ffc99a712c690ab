// Dorvelle: the calculator simulator.
#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "front/app/application.h"
#include "front/app/display_presence.h"
#include "front/devtools/developer_tools.h"
#include "runtime/emulator_control.h"

int main(int argc, char** argv) {
  // Qt ends the process with an abort when it finds no display or cannot reach the one
  // named; a plain message is kinder.
  const EnvironmentLookup environment = [](const char* name) { return std::getenv(name); };
  if (!DisplayLikelyPresent(environment)) {
    std::fputs(NoDisplayMessage(), stderr);
    return 1;
  }
  if (const std::optional<std::string> unreachable = UnreachableDisplayMessage(environment)) {
    std::fputs(unreachable->c_str(), stderr);
    return 1;
  }
  // A file size limit makes a save fail, which keeps the old file, instead of ending the
  // program half-way through it.
  std::signal(SIGXFSZ, SIG_IGN);
  int code = 0;
  {
    QApplication application(argc, argv);
    SetDeveloperToolsEnabled(HasDeveloperToolsSwitch(QApplication::arguments()));
    Application app;
    app.InitInstance();
    code = app.ExitInstance();
  }
  // A firmware thread that never stopped may still be running over the machine's globals:
  // end without their destructors.
  if (emu::MachineStuck()) {
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

// dorvelle_eval: plays key scripts on the calculator without a window. See
// front/headless/evaluation_command.h for the options and exit statuses.
#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "front/headless/evaluation_command.h"
#include "front/headless/evaluation_memory_file.h"
#include "front/storage/data_folder.h"
#include "runtime/emulator_control.h"

int main(int argc, char** argv) {
  // A file size limit makes a write of the tool fail instead of ending it half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  int code = 0;
  {
    QCoreApplication application(argc, argv);
    // The main program's name, so that both keep their data in the same user-data folder.
    QCoreApplication::setApplicationName(QStringLiteral("dorvelle"));
    const std::vector<std::string> args(argv + 1, argv + argc);
    code = RunEvaluationCommand(args, DataFolder().Path(), std::cout, std::cerr, ReadEvaluationMemory);
  }
  // A firmware thread that never stopped may still be running over the machine's globals:
  // end without their destructors.
  if (emu::MachineStuck()) {
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

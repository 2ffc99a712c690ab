// dorvelle_eval: plays key scripts on the calculator without a window. See
// front/evaluation_command.h for the options and exit statuses.
#include <QCoreApplication>
#include <QString>

#include <iostream>
#include <string>
#include <vector>

#include "front/data_folder.h"
#include "front/evaluation_command.h"
#include "front/user_memory_store.h"

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  // The main program's name, so that both keep their data in the same user-data folder.
  QCoreApplication::setApplicationName(QStringLiteral("dorvelle"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  return RunEvaluationCommand(args, DataFolder().Path(), std::cout, std::cerr, ReadUserMemoryRam);
}

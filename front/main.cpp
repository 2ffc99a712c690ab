// Dorvelle: the calculator simulator.
#include <QApplication>

#include "front/developer_tools.h"
#include "front/velquist_emulator_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Developer tools are switched on or off from the command-line arguments before the emulator app
  // is built.
  SetDeveloperToolsEnabled(HasDeveloperToolsSwitch(QApplication::arguments()));
  CVelquistEmulatorApp app;
  app.InitInstance();
  return app.ExitInstance();
}

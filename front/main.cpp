// Dorvelle: the calculator simulator.
#include <QApplication>

#include "front/velquist_emulator_app.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CVelquistEmulatorApp app;
  app.InitInstance();
  return app.ExitInstance();
}

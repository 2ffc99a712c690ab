/*
 * Keeps the developer tools switch for the process, off until set.
 */
#include "front/devtools/developer_tools.h"

namespace {

bool enabled = false;

}  // namespace

bool DeveloperToolsEnabled() {
  return enabled;
}

void SetDeveloperToolsEnabled(bool on) {
  enabled = on;
}

bool HasDeveloperToolsSwitch(const QStringList& arguments) {
  // mid(1) skips the program's name.
  return arguments.mid(1).contains(QStringLiteral("--developer-tools"));
}

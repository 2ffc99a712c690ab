#include "front/app/display_presence.h"

bool DisplayLikelyPresent(const EnvironmentLookup& lookup) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = lookup(name);
    if (value != nullptr && value[0] != '\0') return true;
  }
  return false;
}

const char* NoDisplayMessage() {
  return "dorvelle: no display was found (DISPLAY and WAYLAND_DISPLAY are not set); "
         "dorvelle_eval runs key scripts without one\n";
}

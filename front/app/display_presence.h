// Whether the windowed program can expect a display, judged before Qt is started: Qt
// itself ends the process with an abort when it finds none.
#pragma once

#include <functional>

// Reads a variable of the environment; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// True when a display server is named (DISPLAY, WAYLAND_DISPLAY, not empty) or a Qt
// platform is chosen explicitly (QT_QPA_PLATFORM, offscreen for instance).
bool DisplayLikelyPresent(const EnvironmentLookup& lookup);

// The one line printed when there is none.
const char* NoDisplayMessage();

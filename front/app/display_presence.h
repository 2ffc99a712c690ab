// Whether the windowed program can expect a display, judged before Qt is started: Qt
// itself ends the process with an abort when it finds none or cannot reach it.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Reads a variable of the environment; null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// True when a display server is named (DISPLAY, WAYLAND_DISPLAY, not empty) or a Qt
// platform is chosen explicitly (QT_QPA_PLATFORM, offscreen for instance).
bool DisplayLikelyPresent(const EnvironmentLookup& lookup);

// The one line printed when there is none.
const char* NoDisplayMessage();

// Tries the display servers that the environment names (an X server by connecting to it,
// a Wayland compositor by connecting to its socket): nothing when one answers or a Qt
// platform is chosen explicitly, else the one line to print, naming each variable and its
// value. A DISPLAY left over from an ssh session that has ended is the usual cause.
std::optional<std::string> UnreachableDisplayMessage(const EnvironmentLookup& lookup);

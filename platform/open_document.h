// Opening the program's documents and web pages with the desktop's own viewers. Only a
// local file (as a file URL) or an http/https address is ever handed over, as the one
// argument of the desktop's opener; nothing is run as a command line.
#pragma once

#include <QString>
#include <functional>

namespace platform {

// Told once, on the thread that asked, when the desktop's opener failed: it could not be
// started, or it ended with a failure status. `problem` says which, in words for the user.
using OpenFailed = std::function<void(const QString& problem)>;

// Opens folder/name; an empty folder opens nothing. False when nothing was handed to the
// opener; the opener's own failure comes later, through `failed`.
bool OpenLocalDocument(const QString& folder, const QString& name, OpenFailed failed);

// Opens the address when it is an absolute http or https address; false otherwise.
bool OpenWebAddress(const QString& address, OpenFailed failed);
// Whether OpenWebAddress would hand the address over.
bool IsWebAddress(const QString& address);

}  // namespace platform

// Opening the program's documents and web pages with the desktop's own viewers. Only a
// local file (as a file URL) or an http/https address is ever handed over; nothing is run
// as a command line.
#pragma once

#include <QString>

namespace platform {

// Opens folder/name; an empty folder opens nothing. True when a viewer took it.
bool OpenLocalDocument(const QString& folder, const QString& name);

// Opens the address when it is an absolute http or https address; false otherwise.
bool OpenWebAddress(const QString& address);
// Whether OpenWebAddress would hand the address over.
bool IsWebAddress(const QString& address);

}  // namespace platform

/*
 * Judges, before Qt starts, whether a display can be expected and whether the named one answers.
 * DisplayLikelyPresent only reads the environment; UnreachableDisplayMessage connects to each
 * named X server and Wayland socket and builds its line from those that failed.
 */
#include "front/app/display_presence.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#include <vector>

namespace {

bool Named(const char* value) {
  return value != nullptr && value[0] != '\0';
}

bool XServerAnswers(const char* display) {
  // xcb_connect returns a connection object even when it fails, so the error is read from that
  // object and it is disconnected in either case.
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  const bool answered = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answered;
}

// A name without a slash lies in the runtime folder, as the Wayland client library has it.
bool WaylandCompositorAnswers(const char* display, const char* runtime_folder) {
  std::string path = display;
  // Callers pass only a name that Named accepted, so the string is not empty and front() has a
  // character to read.
  if (path.front() != '/') {
    if (!Named(runtime_folder)) return false;
    path = std::string(runtime_folder) + "/" + path;
  }
  sockaddr_un address{};
  // sun_path also needs room for the terminator, so a path as long as the array is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answered;
}

}  // namespace

bool DisplayLikelyPresent(const EnvironmentLookup& lookup) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (Named(lookup(name))) return true;
  }
  return false;
}

const char* NoDisplayMessage() {
  return "dorvelle: no display was found (DISPLAY and WAYLAND_DISPLAY are not set); "
         "dorvelle_eval runs key scripts without one\n";
}

std::optional<std::string> UnreachableDisplayMessage(const EnvironmentLookup& lookup) {
  if (Named(lookup("QT_QPA_PLATFORM"))) return std::nullopt;
  std::vector<std::string> tried;
  if (const char* x = lookup("DISPLAY"); Named(x)) {
    if (XServerAnswers(x)) return std::nullopt;
    tried.push_back(std::string("DISPLAY=") + x);
  }
  if (const char* wayland = lookup("WAYLAND_DISPLAY"); Named(wayland)) {
    if (WaylandCompositorAnswers(wayland, lookup("XDG_RUNTIME_DIR"))) return std::nullopt;
    tried.push_back(std::string("WAYLAND_DISPLAY=") + wayland);
  }
  // With neither variable set, nothing was tried and there is no failure to report.
  if (tried.empty()) return std::nullopt;
  std::string line = "dorvelle: the display cannot be reached (";
  for (std::size_t i = 0; i < tried.size(); ++i) line += (i == 0 ? "" : ", ") + tried[i];
  return line + "); dorvelle_eval runs key scripts without one\n";
}

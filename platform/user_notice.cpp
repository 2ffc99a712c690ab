#include "platform/user_notice.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace platform {

void Notify(std::string_view line) {
  // The program file's own name: the evaluation tool keeps the windowed program's name as
  // its application name, for the data folder, but speaks as itself.
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(line.size()),
               line.data());
}

void NotifyOnce(std::string_view line) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> said;
  {
    const std::lock_guard lock(mutex);
    if (!said.emplace(line).second) return;
  }
  Notify(line);
}

}  // namespace platform

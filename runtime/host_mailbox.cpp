/*
 * Holds the shared mailbox block and the display planes' lock.
 */
#include "runtime/host_mailbox.h"

namespace emu {

HostMailboxBlock HostMailbox{};

std::mutex& LcdPlanesMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace emu

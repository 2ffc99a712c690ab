/*
 * Zeroes RAM, the LCD area, the mailbox and the registers, after the startup registration has run.
 */
#include "tests/support/machine_fixture.h"

#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace dorvelle::test {

void ResetMachine() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::LcdArea.fill(0);
  emu::HostMailbox = emu::HostMailboxBlock{};
  emu::Regs = emu::RegisterFile{};
}

}  // namespace dorvelle::test

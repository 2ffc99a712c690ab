// The body of the firmware thread: it runs the firmware's main routine until a stop of the
// machine unwinds it from its wait.
#pragma once

namespace emu {

using FirmwareMainRoutine = void (*)();

// Runs the main routine; returns only when the machine is being stopped.
void FirmwareThreadEntry();
int FirmwareThreadProc();

// The routine FirmwareThreadEntry runs: FirmwareMain unless a test put its own firmware in
// place (nullptr puts FirmwareMain back). Change it only while the machine is stopped.
void SetFirmwareMainRoutine(FirmwareMainRoutine routine);

}  // namespace emu

// Distribution routines run on the real firmware thread, whose break polls the real service
// thread answers: a test hands over a job, the job writes parameters into RAM, calls the
// routines and records what they leave; the test reads the records once the machine idles
// at its key wait.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "firmware/apps/distr_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace dorvelle::test {

// What a routine left: its status, R1, and the number it wrote.
struct DistrRecord {
  uint8_t status = 0;
  uint8_t r1 = 0;
  fw::BcdNumber value{};
};

class DistrMachine {
 public:
  // Runs `job` on the firmware thread from a fresh machine; false when it did not finish.
  [[nodiscard]] bool Run(std::function<void()> job) {
    Job() = std::move(job);
    machine_.UseFirmwareMain(Main);
    machine_.Start();
    return machine_.WaitUntilIdle(std::chrono::milliseconds(60000));
  }
  // The same with AC typed before the start, for the first break poll to find.
  [[nodiscard]] bool RunWithAcQueued(std::function<void()> job) {
    Job() = std::move(job);
    machine_.UseFirmwareMain(Main);
    const auto ac = KeyPairOf(35);
    machine_.Control().PushKey(ac.bKI, ac.bKO);
    if (emu::StartEmulator() != 0) return false;  // a start keeps the queued key
    return machine_.WaitUntilIdle(std::chrono::milliseconds(60000));
  }
  MachineHarness& Harness() { return machine_; }

  // On the firmware thread: the nine parameters by name.
  static void SetParameter(uint16_t address, const std::string& text) { PutNumber(address, Num(text)); }
  // Runs a worker or an entry with its contract checked: R4-R15 and SP kept.
  static DistrRecord Call(void (*routine)(), uint16_t result = fw::DistrResult.Address()) {
    for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0x50 + r);
    const emu::RegisterFile before = emu::Regs;
    routine();
    DistrRecord record{emu::Regs.R[0], emu::Regs.R[1], NumberAt(result)};
    bool kept = emu::Regs.SP == before.SP;
    for (unsigned r = 4; r < 16; ++r) kept = kept && emu::Regs.R[r] == before.R[r];
    if (!kept) record.status = 0xEE;  // shows up as a wrong status in the test
    return record;
  }

 private:
  static std::function<void()>& Job() {
    static std::function<void()> job;
    return job;
  }
  static void Main() {
    Job()();
    for (;;) {
      *emu::MailboxRefs.Request = emu::RequestKeyWait;
      emu::WaitTicks(4000);
    }
  }

  MachineHarness machine_;
};

}  // namespace dorvelle::test

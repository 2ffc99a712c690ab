// Calculations on the firmware thread, as the input line runs them: the token lines go
// through CallCalcWithText to CalcEntry on the machine's own emulated stack.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "firmware/eval/scan/scan_expression.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// One calculation case: the token bytes, the status CallCalcWithText must return, how far the text
// span must have advanced, and the expected result text.
struct Line {
  std::vector<uint8_t> tokens;
  uint8_t status;
  // Counted from the start of the buffer. On success it is the token count plus one, just past the
  // zero byte the zeroed buffer leaves after the tokens: 1+2×3 has five bytes and expects 6. The
  // 5+×2 error stops at 2.
  std::size_t offset;
  const char* value;  // nullptr after an error
};

const Line kLines[] = {
    {{0x31, 0xA6, 0x32, 0xA8, 0x33}, 0, 6, "7"},              // 1+2×3
    {{0x60, 0x31, 0xA6, 0x32, 0xD0, 0xA8, 0x33}, 0, 8, "9"},  // (1+2)×3
    {{0x32, 0x77, 0x33, 0x30, 0xD0}, 0, 6, "1"},              // 2sin(30) in degrees
    {{0x35, 0xA6, 0xA8, 0x32}, 2, 2, nullptr},                // 5+×2
    {{0x37, 0xAA, 0x32}, 0x25, 4, "3"},                       // 7÷R2
};

// The default status 0xEE matches no expected status, so an entry the firmware never wrote fails
// its check.
struct Outcome {
  uint8_t status = 0xEE;
  std::size_t offset = 0;
  std::array<uint8_t, emu::CalcResultBytes> record{};
};

// Outcomes is written on the firmware thread and read on the test thread, so both sides take this
// lock.
std::mutex OutcomesLock;
std::array<Outcome, std::size(kLines)> Outcomes;

// Runs as the firmware's main routine, so each calculation uses the machine's own stack. It never
// returns: after the last line it loops on ReadKey.
void CalculateThenReadKeys() {
  fw::MODE_Main = fw::ModeCalculation;
  // The angle setting that the 2sin(30) line needs for its expected 1.
  fw::SETUP_ANGLE = 4;
  fw::StateDisp = fw::DispNone;
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    // A fresh zeroed buffer for each line, so no bytes from an earlier, longer line remain behind
    // the tokens.
    std::array<uint8_t, emu::CalcTextBytes> text{};
    std::copy(kLines[i].tokens.begin(), kLines[i].tokens.end(), text.begin());
    std::span<uint8_t> rest(text);
    Outcome outcome;
    // CallCalcWithText moves rest forward as it reads and fills the record with the result.
    outcome.status = emu::CallCalcWithText(fw::CalcEntry, rest, outcome.record.data());
    outcome.offset = static_cast<std::size_t>(rest.data() - text.data());
    std::lock_guard lock(OutcomesLock);
    Outcomes[i] = outcome;
  }
  for (;;) fw::ReadKey();
}

TEST(ScanOnMachineTest, LinesComputeOnTheFirmwareThread) {
  MachineHarness machine;
  machine.UseFirmwareMain(CalculateThenReadKeys);
  machine.Start();
  // Outcomes is read only after the firmware has gone idle; if it never does, the test stops here.
  ASSERT_TRUE(machine.WaitUntilIdle());
  std::lock_guard lock(OutcomesLock);
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const Line& line = kLines[i];
    const Outcome& outcome = Outcomes[i];
    EXPECT_EQ(outcome.status, line.status) << "line " << i;
    EXPECT_EQ(outcome.offset, line.offset) << "line " << i;
    fw::BcdNumber value{};
    std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
    // An error line has no number. Its record's first byte is instead 0xF0 plus the status, for
    // example 0xF2 for 5+×2.
    if (line.value != nullptr)
      EXPECT_TRUE(dorvelle::test::SameNumber(value, dorvelle::test::Num(line.value))) << "line " << i;
    else
      EXPECT_EQ(value[0], 0xF0 + line.status) << "line " << i;
  }
}

}  // namespace

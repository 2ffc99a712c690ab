// Helpers for tests of the evaluator's converted routines: a scan frame in RAM, values
// put into and read from its slots, and a recording routine put under a table entry's
// code ID for the length of a test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "firmware/number/bcd_number.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"
#include "tests/support/answering_host.h"
#include "tests/support/bcd_fixture.h"

namespace dorvelle::test {

// A complex value: real part, imaginary part.
struct CalcPair {
  fw::BcdNumber real;
  fw::BcdNumber imaginary;
};

// "3,-4" as 3 - 4i; a text without a comma is a real value (imaginary part 0). Each part
// as ExactValue reads it.
CalcPair PairValue(std::string_view text);

// The registers a recording routine saw when it was called, and what it answers.
struct RecordedCall {
  int calls = 0;
  emu::RegisterFile registers;
  uint8_t answer = 0;
  fw::BcdNumber leave_in_slot0{};  // written to [ER0] when leave_result is set
  bool leave_result = false;
};

// While alive, the routine of a table entry is a recorder: it counts the call, keeps the
// registers it received in `Recorded()`, writes `leave_in_slot0` to [ER0] when asked and
// answers R0 = `answer`. The entry's own routine comes back at the end.
class RecordingEntry {
 public:
  RecordingEntry(std::span<const emu::Routine> table, uint16_t entry);
  ~RecordingEntry();
  RecordingEntry(const RecordingEntry&) = delete;
  RecordingEntry& operator=(const RecordingEntry&) = delete;

  static RecordedCall& Recorded();

 private:
  uint16_t id_;
  emu::Routine original_;
};

class EvalTest : public BcdTest {
 protected:
  // The frame of the scan (ER12): four 28-byte slots, in the application work area.
  static constexpr uint16_t kFrame = 0xC000;
  static constexpr uint16_t SlotAddress(unsigned slot) { return static_cast<uint16_t>(kFrame + 28 * slot); }

  void SetUp() override;
  void TearDown() override;

  void PutSlot(unsigned slot, const fw::BcdNumber& value);
  void PutSlotPair(unsigned slot, const CalcPair& value);
  fw::BcdNumber Slot(unsigned slot) const;
  CalcPair SlotPair(unsigned slot) const;

  // DispatchToken with ER0 = token, ER12 = the frame, R11 = depth and R6 = nesting, and a
  // pattern in R7-R10 and R13-R15; checks that R6-R15 (R11 aside) and SP come back.
  // Returns R2.
  uint8_t Dispatch(uint16_t token, uint8_t depth = 0, uint8_t nesting = 0);

  // Answers the waits of the special functions: their busy symbol and break polls.
  std::optional<AnsweringHost> host_;
};

}  // namespace dorvelle::test

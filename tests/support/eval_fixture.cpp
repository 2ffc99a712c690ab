/*
 * Supports the evaluator tests. It clears the scan frame, puts values into its 28-byte slots and
 * reads them back, and calls DispatchToken while checking that the saved registers and SP come
 * back. RecordingEntry swaps a table entry's routine in the code-ID map for Record. Every recorder
 * writes into the one function-static RecordedCall.
 */
#include "tests/support/eval_fixture.h"

#include <cstring>
#include <string>

#include "firmware/eval/scan/token_dispatcher.h"
#include "runtime/emu_memory.h"

namespace dorvelle::test {

namespace {

uint16_t SlotWord(std::span<const emu::Routine> table, uint16_t entry) {
  // Entry n's code ID is the little-endian word at the table's address plus 2n. For example, entry
  // 3 is read at table + 6, low byte first.
  const auto slot = static_cast<uint16_t>(emu::CodeTableAddress(table) + 2 * entry);
  return static_cast<uint16_t>(emu::DataImage[slot] | (emu::DataImage[slot + 1] << 8));
}

void Record() {
  RecordedCall& recorded = RecordingEntry::Recorded();
  ++recorded.calls;
  recorded.registers = emu::Regs;
  // [ER0] is written before R0 is set, so the result lands at the address the caller passed.
  if (recorded.leave_result) PutNumber(emu::Regs.ER(0), recorded.leave_in_slot0);
  emu::Regs.R[0] = recorded.answer;
}

}  // namespace

CalcPair PairValue(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return {ExactValue(text), fw::BcdNumber{}};
  return {ExactValue(text.substr(0, comma)), ExactValue(text.substr(comma + 1))};
}

RecordingEntry::RecordingEntry(std::span<const emu::Routine> table, uint16_t entry)
    : id_(SlotWord(table, entry)), original_(emu::CodeIdMap.at(id_)) {
  // Each new recorder clears the shared record, so a second live recorder starts the count again.
  Recorded() = RecordedCall{};
  emu::CodeIdMap[id_] = Record;
}

RecordingEntry::~RecordingEntry() {
  emu::CodeIdMap[id_] = original_;
}

RecordedCall& RecordingEntry::Recorded() {
  static RecordedCall recorded;
  return recorded;
}

void EvalTest::SetUp() {
  BcdTest::SetUp();
  // The frame is 112 bytes: four slots of 28 bytes, cleared for each test.
  std::memset(&emu::EmuRam[kFrame - emu::RamStart], 0, 112);
  host_.emplace();
}

void EvalTest::TearDown() {
  host_.reset();
}

void EvalTest::PutSlot(unsigned slot, const fw::BcdNumber& value) {
  PutNumber(SlotAddress(slot), value);
}

void EvalTest::PutSlotPair(unsigned slot, const CalcPair& value) {
  PutNumber(SlotAddress(slot), value.real);
  // The imaginary part follows the real part, fw::BcdBytes further on.
  PutNumber(static_cast<uint16_t>(SlotAddress(slot) + fw::BcdBytes), value.imaginary);
}

fw::BcdNumber EvalTest::Slot(unsigned slot) const {
  return NumberAt(SlotAddress(slot));
}

CalcPair EvalTest::SlotPair(unsigned slot) const {
  return {NumberAt(SlotAddress(slot)), NumberAt(static_cast<uint16_t>(SlotAddress(slot) + fw::BcdBytes))};
}

uint8_t EvalTest::Dispatch(uint16_t token, uint8_t depth, uint8_t nesting) {
  emu::Regs.SetER(0, token);
  emu::Regs.SetER(12, kFrame);
  emu::Regs.R[11] = depth;
  emu::Regs.R[6] = nesting;
  // These registers get the values 0x57-0x5A and 0x5E-0x5F, so a routine that overwrites them
  // shows up in the check below.
  for (const unsigned r : {7u, 8u, 9u, 10u, 14u, 15u}) emu::Regs.R[r] = static_cast<uint8_t>(0x50 + r);
  const emu::RegisterFile before = emu::Regs;
  fw::DispatchToken();
  // R6 and ER12 (R12-R13) must also come back as set; only R11, the depth, may change.
  for (unsigned r = 6; r < 16; ++r)
    if (r != 11) { EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r << " changed"; }
  EXPECT_EQ(emu::Regs.SP, before.SP) << "the stack is not balanced";
  return emu::Regs.R[2];
}

}  // namespace dorvelle::test

// The scanner's two entries around what the expression table cannot show: the inner entry
// of the special functions, the two-part outcomes, the special-function handler with test
// routines in its table, and the room the entries need on the emulated stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/eval/function_token_table.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/function_tokens.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/scanner_class_table.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

constexpr uint8_t kIntegral = 0x51;
constexpr uint8_t kSum = 0x50;
constexpr uint8_t kEnd = 0xFF;
constexpr uint8_t kSeparatorEnd = 0xFE;

class ScanEntriesTest : public EvalTest {
 protected:
  static constexpr uint16_t kText = 0xC400;
  static constexpr uint16_t kResult = 0xC300;

  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::SETUP_ANGLE = 4;
  }

  // ScanExpression on the tokens at kText, as a special function's routine calls it: the
  // function's token pending on the stack, the frame and a result area of the test's own.
  // Checks that SP comes back. Returns R0.
  uint8_t Inner(const std::vector<uint8_t>& tokens, uint8_t nesting) {
    std::memset(&emu::EmuRam[kText - emu::RamStart], 0, 64);
    std::memcpy(&emu::EmuRam[kText - emu::RamStart], tokens.data(), tokens.size());
    std::memset(&emu::EmuRam[kResult - emu::RamStart], 0, 28);
    fw::ScanStartWord = kText;
    Regs.R[10] = 0;
    Regs.SetER(0, kIntegral);
    fw::PushFunction();
    Regs.R[11] = 0;
    Regs.SetER(14, kText);
    Regs.SetER(12, kFrame);
    Regs.SetER(8, kResult);
    Regs.R[6] = nesting;
    const uint16_t sp = Regs.SP;
    fw::ScanExpression();
    EXPECT_EQ(Regs.SP, sp);
    return Regs.R[0];
  }
  uint16_t Stopped() const { return static_cast<uint16_t>(Regs.ER(14) - kText); }
};

TEST_F(ScanEntriesTest, InnerEntryEndsAnArgumentAtItsSeparatorBracketOrEnd) {
  struct Case {
    std::vector<uint8_t> tokens;
    uint8_t nesting;
    uint8_t code;
    uint16_t stopped;
    const char* value;
  };
  const Case cases[] = {
      {{0x35, 0x2C, 0x36}, 2, kSeparatorEnd, 2, "5"},     // 5, : after the separator
      {{0x32, 0xA6, 0x33, 0xD0, 0x31}, 2, kEnd, 4, "5"},  // 2+3) : after the bracket
      {{0x37}, 2, kEnd, 1, "7"},                          // 7 and the end: back onto it
      {{0x31, 0xA9, 0x30, 0xD0}, 0xFF, kEnd, 4, "0"},     // 1÷0 stepped over: zero
      {{0x60, 0x31, 0xA9, 0x34, 0x2C}, 1, kSeparatorEnd, 5, "0.25"},
  };
  for (const Case& c : cases) {
    const std::string name = "case ending " + std::to_string(c.code) + " at " + std::to_string(c.stopped);
    EXPECT_EQ(Inner(c.tokens, c.nesting), c.code) << name;
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.code == kSeparatorEnd) << name;
    EXPECT_FALSE(Regs.Flag(emu::FlagC)) << name;
    EXPECT_EQ(Stopped(), c.stopped) << name;
    EXPECT_TRUE(SameNumber(Slot(0), Num(c.value))) << name;
    EXPECT_EQ(Regs.R[10], 1) << name;  // the special function is still pending
  }
}

TEST_F(ScanEntriesTest, InnerEntryErrorMarksTheCallersAreaWhereItWasFound) {
  struct Case {
    std::vector<uint8_t> tokens;
    uint8_t nesting;
    uint8_t error;
    uint16_t stopped;
  };
  const Case cases[] = {
      {{0x31, 0xA9, 0x30, 0xD0}, 1, 3, 4},  // 1÷0 evaluated: after the ")" that computed it
      {{0x7E, 0x31}, 1, 2, 1},              // Pol( in an integrand
      {{0x7E, 0x31}, 0xFF, 2, 1},
      {{kSum, 0x31}, 2, 2, 1},  // a special function inside another's argument
      {{0x37, 0xAA, 0x32}, 1, 2, 2},
      {{0x32, 0xA5, 0x32}, 2, 2, 2},  // "=" outside the equation context
  };
  for (const Case& c : cases) {
    const std::string name =
        "tokens from " + std::to_string(c.tokens[0]) + " nesting " + std::to_string(c.nesting);
    EXPECT_EQ(Inner(c.tokens, c.nesting), c.error) << name;
    EXPECT_TRUE(Regs.Flag(emu::FlagC)) << name;
    EXPECT_EQ(Stopped(), c.stopped) << name;
    EXPECT_EQ(emu::EmuRam[kResult - emu::RamStart], 0xF0 + c.error) << name;
  }
}

TEST_F(ScanEntriesTest, InnerEntryLeavesTheEqualsFlagAsItFoundIt) {
  for (const uint8_t before : {0, 1}) {
    fw::Sikisyori1 = before;
    Inner({0x35, 0xD0}, 2);
    EXPECT_EQ(fw::Sikisyori1 & 1, before);
    EXPECT_EQ(fw::ScanStartWord, 0);
  }
}

// The second-argument forms of "Pol(" and "Rec(" are computed by routines not built here;
// a recording routine stands under their entries.
TEST_F(ScanEntriesTest, PolarAndRectangularFormsLastAtTheTopGiveTheTwoPartStatuses) {
  struct Case {
    uint8_t open;
    uint16_t entry;
    bool then_plus_zero;
    uint8_t status;
  };
  const Case cases[] = {
      {0x7E, 33, false, 0x22}, {0x7F, 34, false, 0x23}, {0x7E, 33, true, 0}, {0x7F, 34, true, 0}};
  for (const Case& c : cases) {
    RecordingEntry recorder(fw::FunctionTokenTable, c.entry);
    RecordingEntry::Recorded().leave_result = true;
    RecordingEntry::Recorded().leave_in_slot0 = Num("7");
    std::vector<uint8_t> tokens = {c.open, 0x31, 0x2C, 0x32, 0xD0};
    if (c.then_plus_zero) tokens.insert(tokens.end(), {0xA6, 0x30});
    const ScanOutcome outcome = RunCalcEntry(tokens, "two-part form " + std::to_string(c.entry));
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(RecordingEntry::Recorded().calls, 1);
    EXPECT_EQ(outcome.record[0], 0x07);
    // The second number is what slot 1 holds: the right operand the dispatcher moved there.
    if (c.status != 0) { EXPECT_EQ(outcome.record[14], 0x02); }
  }
}

// ---- Special functions with routines of the test's own ---------------------------------

// Reads every argument with the inner entry as a bound; the value is the last one.
void ReadArguments() {
  for (;;) {
    Regs.R[6] = 2;
    fw::ScanExpression();
    if (Regs.R[0] == kEnd) break;
    if (Regs.R[0] != kSeparatorEnd) {
      Regs.R[2] = Regs.R[0];
      return;
    }
  }
  Regs.R[2] = 0;
}

// Steps x on as the integration does, then fails.
void ChangeXAndFail() {
  const fw::BcdNumber stepped = Num("99");
  std::memcpy(fw::VariableSlotRe(fw::VariableSlot::X).Data(), stepped.data(), fw::BcdBytes);
  Regs.R[2] = 3;
}

struct SeenByRoutine {
  uint8_t code = 0;
  uint16_t position = 0;
};
SeenByRoutine seen;

// Names a variable to receive a value while its argument is read, as a store inside the
// expression argument would.
void NameVariableAndRead() {
  fw::Sikisyori2 = 0x41;
  Regs.R[6] = 2;
  fw::ScanExpression();
  seen = {Regs.R[0], Regs.ER(14)};
  fw::Sikisyori2 = 0;
  Regs.R[2] = 0;
}

// Leaves the variable named, so that the top-level end stores into it.
void NameVariableForTheEnd() {
  ReadArguments();
  fw::Sikisyori2 = 0x41;
}

// What the variable handler was asked to do at the end, and its answer.
struct StoreRequest {
  int calls = 0;
  uint8_t token = 0, request = 0, state = 0;
  uint8_t answer = 0;
};
StoreRequest store;

void RecordStore() {
  ++store.calls;
  store.token = Regs.R[0];
  store.request = Regs.R[2];
  store.state = Regs.R[7];
  Regs.R[2] = store.answer;
}

// While alive, the variables' scanner handler is RecordStore.
class StoreRecorder {
 public:
  StoreRecorder() : id_(HandlerId()), handler_(emu::CodeIdMap.at(id_)) {
    store = StoreRequest{};
    emu::CodeIdMap[id_] = RecordStore;
  }
  ~StoreRecorder() { emu::CodeIdMap[id_] = handler_; }
  StoreRecorder(const StoreRecorder&) = delete;
  StoreRecorder& operator=(const StoreRecorder&) = delete;

 private:
  static uint16_t HandlerId() {
    const auto slot = static_cast<uint16_t>(emu::CodeTableAddress(fw::ScannerClassTable) + 2 * 5);
    return static_cast<uint16_t>(emu::DataImage[slot] | emu::DataImage[slot + 1] << 8);
  }
  uint16_t id_;
  emu::Routine handler_;
};

class SpecialFunctionTest : public ScanEntriesTest {
 protected:
  void Use(uint8_t token, emu::Routine routine) {
    auto& slot = fw::SpecialFunctionRoutines[token - 0x50];
    kept_.push_back({token, slot});
    slot = routine;
  }
  void TearDown() override {
    for (const auto& [token, routine] : kept_) fw::SpecialFunctionRoutines[token - 0x50] = routine;
    ScanEntriesTest::TearDown();
  }

 private:
  std::vector<std::pair<uint8_t, emu::Routine>> kept_;
};

TEST_F(SpecialFunctionTest, ComputedValueIsAnOperand) {
  Use(kIntegral, ReadArguments);
  Use(0x52, ReadArguments);
  struct Case {
    std::vector<uint8_t> tokens;
    uint8_t state_disp;
    uint8_t status;
    std::size_t offset;
    const char* value;
  };
  const Case cases[] = {
      {{kIntegral, 0x35, 0xD0}, fw::DispNone, 0, 4, "5"},
      {{0x32, kIntegral, 0x33, 0xD0}, fw::DispNone, 0, 5, "6"},  // 2∫(3) : implicit multiplication
      {{kIntegral, 0x32, 0xA6, 0x33, 0xD0, 0xA8, 0x32}, fw::DispNone, 0, 8, "10"},
      {{kIntegral, 0x31, 0x2C, 0x32, 0xD0}, fw::DispNone, 0, 6, "2"},
      {{0x52, 0x34, 0xD0}, fw::DispEquationBit, 0, 4, "4"},  // allowed in the equation context
      {{kIntegral, kSum, 0x31, 0xD0, 0xD0}, fw::DispNone, 2, 1, nullptr},
      {{0x31, 0xA5, kIntegral, 0x32, 0xD0, 0xA5, 0x32}, fw::DispEquationBit, 2, 5, nullptr},  // 1=∫(2)=2
  };
  for (const Case& c : cases) {
    fw::StateDisp = c.state_disp;
    const ScanOutcome outcome = RunCalcEntry(c.tokens, "special function row " + std::to_string(c.offset));
    EXPECT_EQ(outcome.status, c.status) << c.offset;
    EXPECT_EQ(outcome.offset, c.offset);
    if (c.value != nullptr) {
      fw::BcdNumber value{};
      std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
      EXPECT_TRUE(SameNumber(value, Num(c.value))) << c.offset;
    }
  }
}

TEST_F(SpecialFunctionTest, XComesBackWhateverTheRoutineDidToIt) {
  Use(kIntegral, ChangeXAndFail);
  const fw::BcdNumber x = Num("4");
  std::memcpy(fw::VariableSlotRe(fw::VariableSlot::X).Data(), x.data(), fw::BcdBytes);
  const ScanOutcome outcome = RunCalcEntry({kIntegral, 0x31, 0xD0}, "x kept");
  EXPECT_EQ(outcome.status, 3);
  EXPECT_TRUE(SameNumber(NumberAt(fw::VariableSlotRe(fw::VariableSlot::X).Address()), x));
}

TEST_F(SpecialFunctionTest, AnArgumentEndingWithAVariableNamedStoresNothingAndStepsBack) {
  Use(kIntegral, NameVariableAndRead);
  StoreRecorder recorder;
  fw::StateDisp = fw::DispAssignmentBit;
  const ScanOutcome outcome = RunCalcEntry({0x31, 0xA6, kIntegral, 0x35}, "assignment inside an argument");
  EXPECT_EQ(seen.code, kEnd);
  EXPECT_EQ(emu::EmuRam[seen.position - emu::RamStart], 0x00);  // back on the end token
  EXPECT_EQ(store.calls, 0);
  EXPECT_EQ(outcome.status, 0);
  fw::BcdNumber value{};
  std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
  EXPECT_TRUE(SameNumber(value, Num("6")));
}

TEST_F(SpecialFunctionTest, TheTopLevelEndStoresIntoTheNamedVariable) {
  Use(kIntegral, NameVariableForTheEnd);
  StoreRecorder recorder;
  struct Case {
    uint8_t state_disp;
    uint8_t answer;
    int calls;
    uint8_t status;
  };
  // A failed store is the outcome; outside the assignment context nothing is stored.
  const Case cases[] = {
      {fw::DispAssignmentBit, 0, 1, 0}, {fw::DispAssignmentBit, 4, 1, 4}, {fw::DispNone, 0, 0, 0}};
  for (const Case& c : cases) {
    fw::StateDisp = c.state_disp;
    store = StoreRequest{};
    store.answer = c.answer;
    const ScanOutcome outcome = RunCalcEntry({kIntegral, 0x35, 0xD0}, "store at the end");
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(store.calls, c.calls);
    if (c.calls == 0) continue;
    EXPECT_EQ(store.token, 0x41);
    EXPECT_EQ(store.request, 0x10);
    EXPECT_EQ(store.state, 1);
    EXPECT_EQ(outcome.offset, c.status == 0 ? 4u : 3u);  // a failure points at the end token
  }
}

TEST_F(SpecialFunctionTest, RefusedWhereTheyCannotRun) {
  struct Case {
    std::vector<uint8_t> tokens;
    uint8_t state_disp;
  };
  const Case cases[] = {{{0x53, 0x31, 0xD0}, fw::DispNone},
                        {{0x35, 0xA6, 0x53, 0x31, 0xD0}, fw::DispNone},
                        {{kSum, 0x31, 0xD0}, fw::DispEquationBit},
                        {{0x58, 0x31, 0xD0}, fw::DispEquationBit},
                        {{0x5B, 0x31, 0xD0}, fw::DispEquationBit}};
  for (const Case& c : cases) {
    fw::StateDisp = c.state_disp;
    const ScanOutcome outcome = RunCalcEntry(c.tokens, "refused");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.offset, c.tokens.size() == 5 ? 2u : 0u);
  }
}

// ---- Room on the emulated stack ---------------------------------------------------------
// Real callers keep far more room than these (the number engine pushes as it works); the
// rows here run nothing but the checks.

// CallCalcWithText itself takes the text's copy, the position word and the result record.
constexpr uint16_t kBridgeRoom = emu::CalcTextBytes + 2 + 28;

TEST_F(ScanEntriesTest, OuterEntryWithoutRoomForItsFrameWritesNothing) {
  Regs.SP = static_cast<uint16_t>(emu::StackFloor + kBridgeRoom + 100);
  fw::Sikisyori2 = 0x55;
  const ScanOutcome outcome = RunCalcEntry({0x31, 0xA6, 0x32}, "short stack");
  EXPECT_EQ(outcome.status, fw::MemoryError);
  EXPECT_EQ(outcome.offset, 0u);
  EXPECT_EQ(outcome.record, (std::array<uint8_t, 28>{}));
  EXPECT_EQ(fw::Sikisyori2, 0x55);
}

TEST_F(SpecialFunctionTest, NoRoomToKeepXRefusesTheSpecialFunction) {
  Use(kIntegral, ReadArguments);
  Regs.SP = static_cast<uint16_t>(emu::StackFloor + kBridgeRoom + 130 + 20);
  const ScanOutcome outcome = RunCalcEntry({kIntegral, 0x35, 0xD0}, "short stack at the integral");
  EXPECT_EQ(outcome.status, fw::MemoryError);
  EXPECT_EQ(outcome.offset, 0u);
}

}  // namespace

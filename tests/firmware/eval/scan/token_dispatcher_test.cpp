// The token dispatcher: operand checks, the left operand, the table entry and its calling
// convention, the clean-up of the result, the engineering suffixes and the stepped-over
// argument rule. Recording routines stand under the table entries where the handler's
// own computation does not matter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "firmware/eval/function_token_table.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/token_dispatcher.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// RAM address where PushLeft builds a left operand: the real part at kLeft and the imaginary part
// 14 bytes on.
constexpr uint16_t kLeft = 0xC200;

// Every test starts in calculation mode; cases that need complex mode switch MODE_Main themselves.
class TokenDispatcherTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
  }
  // The number stack holding one left operand; returns the depth.
  uint8_t PushLeft(const CalcPair& left) {
    PutNumber(kLeft, left.real);
    PutNumber(kLeft + 14, left.imaginary);
    // With R11 cleared, the depth returned is that of this single push, so a test can check that
    // the dispatcher pops back to 0.
    Regs.R[11] = 0;
    Regs.SetER(2, kLeft);
    fw::PushNumber();
    return Regs.R[11];
  }
  static const RecordedCall& Recorded() { return RecordingEntry::Recorded(); }
};

// Addition (0xA6, entry 70) with left 2 and right 3. Before the handler runs, the left operand
// ends up in slot 0 and the right one in slot 1, and the number stack is popped.
TEST_F(TokenDispatcherTest, TheFirstPassMovesTheRightOperandAndPopsTheLeftOne) {
  RecordingEntry add(fw::FunctionTokenTable, 70);
  const uint8_t depth = PushLeft(PairValue("2"));
  PutSlot(0, Num("3"));
  EXPECT_EQ(Dispatch(0xA6, depth), 0);
  EXPECT_EQ(Recorded().calls, 1);
  EXPECT_TRUE(SameNumber(Slot(0), Num("2"))) << "the left operand";
  EXPECT_TRUE(SameNumber(Slot(1), Num("3"))) << "the right operand";
  EXPECT_EQ(Regs.R[11], 0) << "the number stack lost its top value";
  // The handler gets two pointers, ER0 at the frame and ER2 28 bytes further on, matching the two
  // slots the test reads.
  EXPECT_EQ(Recorded().registers.ER(0), kFrame);
  EXPECT_EQ(Recorded().registers.ER(2), kFrame + 28);
  EXPECT_EQ(Recorded().registers.R[6], fw::ModeCalculation) << "R6 = MODE_Main during the call";
}

// The table index depends on the mode as well as the token: 0x68 reaches 8 in calculation mode but
// 160 in complex mode. 0xAF shares entry 72 (or 165) with 0xA8.
TEST_F(TokenDispatcherTest, EachTokenReachesItsEntry) {
  struct Case {
    uint8_t mode;
    uint8_t token;
    uint16_t entry;
    bool two_operands;
  };
  const Case cases[] = {
      {fw::ModeCalculation, 0xA8, 72, true},
      {fw::ModeCalculation, 0xAF, 72, true},  // implicit multiplication
      {fw::ModeCalculation, 0x68, 8, false},
      {fw::ModeCalculation, 0xD8, 120, false},
      {fw::ModeCalculation, 0x80, 32, true},
      {fw::ModeCalculation, 0xFF, 159, false},
      {fw::ModeComplex, 0x68, 160, false},
      {fw::ModeComplex, 0x69, 161, false},
      {fw::ModeComplex, 0x74, 162, false},
      {fw::ModeComplex, 0xA6, 163, true},
      {fw::ModeComplex, 0xA7, 164, true},
      {fw::ModeComplex, 0xA8, 165, true},
      {fw::ModeComplex, 0xAF, 165, true},
      {fw::ModeComplex, 0xA9, 166, true},
      {fw::ModeComplex, 0xC0, 167, false},
      {fw::ModeComplex, 0xD4, 168, false},
      {fw::ModeComplex, 0xD5, 169, false},
      {fw::ModeComplex, 0xD6, 170, false},
      {fw::ModeComplex, 0x77, 23, false},
      {fw::ModeComplex, 0x75, 21, false},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    RecordingEntry entry(fw::FunctionTokenTable, c.entry);
    // Only two-operand tokens get a left operand pushed; the others are dispatched with depth 0.
    const uint8_t depth = c.two_operands ? PushLeft(PairValue("2")) : 0;
    PutSlotPair(0, PairValue("3"));
    EXPECT_EQ(Dispatch(c.token, depth), 0) << std::hex << int{c.token};
    EXPECT_EQ(Recorded().calls, 1) << std::hex << int{c.token} << " mode " << int{c.mode};
  }
}

// Tokens 0x75 to 0x7E map to entries 21 to 30. Entries 23 to 28 are called with R2 = 0 and R3 as
// the operand check left it. Entries 21, 22, 29 and 30 get ER2 pointing 28 bytes past the frame.
TEST_F(TokenDispatcherTest, CircularFunctionsGetNoSecondOperand) {
  for (uint16_t entry = 21; entry <= 30; ++entry) {
    RecordingEntry recording(fw::FunctionTokenTable, entry);
    PutSlot(0, Num("0.5"));
    // The preset 0xEE shows whether the dispatcher wrote R3; the expected 0 is the operand check's
    // kind nibble.
    Regs.R[3] = 0xEE;  // what the operand check leaves there is the kind nibble, 0
    EXPECT_EQ(Dispatch(static_cast<uint16_t>(0x60 + entry)), 0);
    const emu::RegisterFile& seen = Recorded().registers;
    if (entry >= 23 && entry <= 28) {
      EXPECT_EQ(seen.R[2], 0) << entry;
      EXPECT_EQ(seen.R[3], 0) << "R3 is not set: it keeps the operand check's kind nibble";
    } else {
      EXPECT_EQ(seen.ER(2), kFrame + 28) << entry;
    }
  }
}

// A refused operand returns 3, never calls the handler and leaves slot 0's real part untouched. In
// complex mode sinh( of 1,2 is refused while 1,0 goes through.
TEST_F(TokenDispatcherTest, RefusedOperandsNeverReachTheHandler) {
  struct Case {
    uint8_t mode;
    uint16_t token;
    uint16_t entry;
    const char* operand;  // PairValue text, or "special:xx" for a lead byte
    uint8_t status;
  };
  const Case cases[] = {
      {fw::ModeCalculation, 0x6C, 12, "special:62", 3},   // sinh( of a matrix (mask 7)
      {fw::ModeCalculation, 0x6C, 12, "special:F3", 3},   // a special value, every mask
      {fw::ModeCalculation, 0xD5, 117, "special:93", 3},  // the square of a vector (mask 1)
      {fw::ModeCalculation, 0xD7, 119, "special:93", 3},
      {fw::ModeCalculation, 0x6A, 10, "5", 3},  // "Det(" of a number (mask 0)
      {fw::ModeComplex, 0x6C, 12, "1,2", 3},    // sinh( of a complex value
      {fw::ModeComplex, 0x6C, 12, "1,0", 0},
      {fw::ModeCalculation, 0xFE01, 0, "special:60", 3},  // a conversion of a matrix
      {fw::ModeCalculation, 0xFA01, 0, "1,2", 0xFF},      // outside complex mode: not refused
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    RecordingEntry entry(fw::FunctionTokenTable, c.entry);
    const std::string operand = c.operand;
    // A "special" text becomes a lead-byte value with a zero imaginary part; any other text is
    // read as a pair.
    PutSlotPair(0, operand.starts_with("special") ? CalcPair{Num(operand), BcdNumber{}} : PairValue(operand));
    const CalcPair before = SlotPair(0);
    const uint8_t status = Dispatch(c.token);
    // The 0xFF status marks a case where only the syntax-error answer 2 is checked.
    if (c.status == 0xFF) {
      EXPECT_EQ(status, 2) << "the conversion itself is not built";
      continue;
    }
    EXPECT_EQ(status, c.status) << std::hex << c.token << " " << c.operand;
    EXPECT_EQ(Recorded().calls, c.status == 0 ? 1 : 0) << std::hex << c.token;
    if (c.status != 0) { EXPECT_EQ(SlotPair(0).real, before.real) << "the value is left as it was"; }
  }
}

// A refused left operand still returns 3 without a call, and the left value is popped anyway,
// bringing R11 back to 0.
TEST_F(TokenDispatcherTest, TheLeftOperandPassesTheSameMask) {
  RecordingEntry permutation(fw::FunctionTokenTable, 77);
  const uint8_t depth = PushLeft({Num("special:61"), BcdNumber{}});
  PutSlot(0, Num("3"));
  EXPECT_EQ(Dispatch(0xAD, depth), 3);
  EXPECT_EQ(Recorded().calls, 0);
  EXPECT_EQ(Regs.R[11], 0);
}

// Power (0xC9, entry 105) answers differently by operand. A matrix base gives syntax error 2. A
// matrix exponent or a vector base gives 3 from the operand masks. The handler is never reached.
TEST_F(TokenDispatcherTest, PowerOfAMatrixIsASyntaxError) {
  RecordingEntry power(fw::FunctionTokenTable, 105);
  const uint8_t depth = PushLeft({Num("special:61"), BcdNumber{}});
  PutSlot(0, Num("2"));
  EXPECT_EQ(Dispatch(0xC9, depth), 2);
  EXPECT_EQ(Recorded().calls, 0);
  // The exponent may not be a matrix: mask 3 on the first pass.
  PutSlot(0, Num("special:61"));
  EXPECT_EQ(Dispatch(0xC9, PushLeft(PairValue("2"))), 3);
  // A vector base is refused by mask 1.
  PutSlot(0, Num("2"));
  EXPECT_EQ(Dispatch(0xC9, PushLeft({Num("special:91"), BcdNumber{}})), 3);
  EXPECT_EQ(Recorded().calls, 0);
}

// Every token below 0x60 lacks a handler and answers 2. So do the listed default entries, which
// leave slot 0 as it was.
TEST_F(TokenDispatcherTest, TokensWithoutAHandlerAreSyntaxErrors) {
  for (uint16_t token = 0; token < 0x60; ++token) {
    PutSlot(0, Num("1"));
    EXPECT_EQ(Dispatch(token), 2) << std::hex << token;
  }
  // The default entries: ")" and the base prefixes, and "Det(" of a number refused first.
  for (const uint16_t token : {0xD0, 0xC1, 0xCB, 0xFF, 0x7E}) {
    PutSlot(0, Num("1"));
    EXPECT_EQ(Dispatch(token), 2) << std::hex << token;
    EXPECT_TRUE(SameNumber(Slot(0), Num("1")));
  }
  // "(" and "=" pass the value through.
  PutSlot(0, Num("-7.5"));
  EXPECT_EQ(Dispatch(0x60), 0);
  EXPECT_TRUE(SameNumber(Slot(0), Num("-7.5")));
  // "=" with a pushed 4 leaves 4 in slot 0, replacing the -7.5 there.
  EXPECT_EQ(Dispatch(0xA5, PushLeft(PairValue("4"))), 0);
  EXPECT_TRUE(SameNumber(Slot(0), Num("4"))) << "the left side of =";
}

// The recording handler leaves a chosen value in slot 0, and the dispatcher cleans it afterwards.
// The two values one unit of the last digit from an integer become 2 and 1. The full-precision
// non-integer 1.2345678901234567890123 is kept.
TEST_F(TokenDispatcherTest, APlainResultIsSnapped) {
  RecordingEntry add(fw::FunctionTokenTable, 70);
  RecordingEntry::Recorded().leave_result = true;
  struct Case {
    uint8_t mode;
    const char* left;
    const char* result;
  };
  const Case cases[] = {
      {fw::ModeCalculation, "1.9999999999999999999999", "2"},
      {fw::ModeCalculation, "1.0000000000000000000001", "1"},
      {fw::ModeCalculation, "1.2345678901234567890123", "1.2345678901234567890123"},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    RecordingEntry::Recorded().leave_in_slot0 = Num(c.left);
    PutSlot(0, Num("1"));
    EXPECT_EQ(Dispatch(0xA6, PushLeft(PairValue("1"))), 0);
    EXPECT_TRUE(SameNumber(Slot(0), Num(c.result))) << c.left;
  }
  // A reference and a special value are left alone outside complex calculation.
  RecordingEntry::Recorded().leave_in_slot0 = Num("special:F3");
  EXPECT_EQ(Dispatch(0xA6, PushLeft(PairValue("1"))), 0);
  EXPECT_TRUE(SameNumber(Slot(0), Num("special:F3")));
}

// Each part is snapped on its own: the real 2.9999999999999999999998 becomes 3, while the
// imaginary -1e-22 stays. A special real part stops the clean-up with status 3.
TEST_F(TokenDispatcherTest, ComplexResultsAreSnappedPartByPart) {
  fw::MODE_Main = fw::ModeComplex;
  RecordingEntry magnitude(fw::FunctionTokenTable, 160);
  PutSlotPair(0, {Num("2.9999999999999999999998"), Num("-0.0000000000000000000001")});
  EXPECT_EQ(Dispatch(0x68), 0);
  EXPECT_TRUE(SameNumber(SlotPair(0).real, Num("3")));
  EXPECT_TRUE(SameNumber(SlotPair(0).imaginary, Num("-1e-22")));
  PutSlotPair(0, {Num("special:F3"), Num("0")});
  EXPECT_EQ(Dispatch(0x68), 3) << "a special real part answers its kind";
}

// The third Dispatch argument selects a stepped-over argument (0xFF) or an evaluated one (1). When
// stepped over, answers 3 and 8 become status 0 with 0 in slot 0, while 2 and 14 pass through and
// leave the 5. When evaluated, every answer is kept.
TEST_F(TokenDispatcherTest, SteppedOverArgumentsTurnMathAndArgumentErrorsIntoZero) {
  RecordingEntry log(fw::FunctionTokenTable, 29);
  for (const uint8_t answer : {3, 8, 2, 14}) {
    RecordingEntry::Recorded().answer = answer;
    PutSlot(0, Num("5"));
    EXPECT_EQ(Dispatch(0x7D, 0, 0xFF), answer == 3 || answer == 8 ? 0 : answer) << int{answer};
    EXPECT_TRUE(SameNumber(Slot(0), answer == 3 || answer == 8 ? Num("0") : Num("5")));
    PutSlot(0, Num("5"));
    EXPECT_EQ(Dispatch(0x7D, 0, 1), answer) << "an argument that is evaluated keeps its error";
  }
}

TEST_F(TokenDispatcherTest, EngineeringSuffixes) {
  struct Case {
    uint8_t mode;
    const char* value;  // PairValue text
    uint8_t token;
    uint8_t status;
    const char* result;  // PairValue text
  };
  // Each suffix scales by a power of ten: 0xE2 turns 5 into 5000 and 0xDD turns 5 into 5e18. The
  // case 1e95 × 1e18 overflows to status 3, while 1e-90 × 1e-15 becomes 0 with status 0. In
  // complex mode both parts are scaled.
  const Case cases[] = {
      {fw::ModeCalculation, "5", 0xE2, 0, "5000"},       {fw::ModeCalculation, "5", 0xE7, 0, "5e-15"},
      {fw::ModeCalculation, "5", 0xDD, 0, "5e18"},       {fw::ModeCalculation, "-5", 0xE3, 0, "-0.005"},
      {fw::ModeCalculation, "2.5", 0xE1, 0, "2500000"},  {fw::ModeCalculation, "7", 0xE4, 0, "7e-6"},
      {fw::ModeCalculation, "1e95", 0xDD, 3, "INVALID"}, {fw::ModeCalculation, "1e-90", 0xE7, 0, "0"},
      {fw::ModeCalculation, "1/2", 0xE2, 0, "500"},      {fw::ModeCalculation, "0", 0xDD, 0, "0"},
      {fw::ModeComplex, "3,-2", 0xE0, 0, "3e9,-2e9"},    {fw::ModeComplex, "0,1e90", 0xDD, 3, "0,INVALID"},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    PutSlotPair(0, PairValue(c.value));
    EXPECT_EQ(Dispatch(c.token), c.status) << c.value << " " << std::hex << int{c.token};
    const CalcPair expected = PairValue(c.result);
    EXPECT_TRUE(SameNumber(SlotPair(0).real, expected.real)) << c.value;
    if (c.mode == fw::ModeComplex) {
      EXPECT_TRUE(SameNumber(SlotPair(0).imaginary, expected.imaginary)) << c.value;
    }
  }
  // R4-R7 kept by the suffix routine itself.
  PutSlot(0, Num("5"));
  // A direct call takes the frame in ER12, the token in R1 and the mode in R0. It returns 0 in R0
  // and keeps XR4 intact.
  Regs.SetER(12, kFrame);
  Regs.R[1] = 0xE2;
  Regs.R[0] = fw::ModeCalculation;
  Regs.SetXR(4, 0x89ABCDEF);
  fw::ApplyEngineeringSuffix();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_EQ(Regs.XR(4), 0x89ABCDEFu);
}

TEST_F(TokenDispatcherTest, StoredFunctionsNeedRoomOnTheStack) {
  PutSlot(0, Num("2"));
  // With SP at 0xDD00 both stored-function tokens answer 14 before any lookup. With SP at 0xF000
  // the call gets further and answers 15.
  Regs.SP = 0xDD00;
  EXPECT_EQ(Dispatch(0x95), 14);
  EXPECT_EQ(Dispatch(0x96), 14);
  Regs.SP = 0xF000;
  EXPECT_EQ(Dispatch(0x95), 15) << "no stored function is defined";
}

}  // namespace

// Calculation values: the copies between the frame and other places, the operand-kind
// test, the stepped-over argument rule and the 14-byte copy wrappers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "firmware/eval/scan/calc_value.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

class CalcValueTest : public EvalTest {
 protected:
  // Runs a copy routine with a pattern in every register and checks that all sixteen and
  // SP come back unchanged.
  void RunKeepingRegisters(void (*routine)(), uint16_t er0, uint16_t er2) {
    // Each register gets a distinct value (0x31, 0x38, 0x3F and so on), so any changed or swapped
    // register shows.
    for (unsigned r = 0; r < 16; ++r) Regs.R[r] = static_cast<uint8_t>(0x31 + 7 * r);
    Regs.SetER(0, er0);
    Regs.SetER(2, er2);
    // ER12 points at the frame, which is where the routines find slot 0.
    Regs.SetER(12, kFrame);
    const emu::RegisterFile before = Regs;
    routine();
    for (unsigned r = 0; r < 16; ++r) EXPECT_EQ(Regs.R[r], before.R[r]) << "R" << r;
    EXPECT_EQ(Regs.SP, before.SP);
  }
};

// A place outside the frame, inside the 1 KiB region cleared before each case.
constexpr uint16_t kElsewhere = 0xC200;

TEST_F(CalcValueTest, CopiesMoveFourteenBytesOrTwentyEightInComplexCalculation) {
  const CalcPair source{Num("1.5"), Num("-2")};
  struct Case {
    void (*routine)();
    uint16_t er0;
    uint16_t er2;
    uint16_t from;
    uint16_t to;
  };
  const Case cases[] = {
      {fw::LoadCalcValue, kElsewhere, 0, SlotAddress(0), kElsewhere},
      {fw::StoreCalcValue, kElsewhere, 0, kElsewhere, SlotAddress(0)},
      {fw::StoreNextCalcValue, kElsewhere, 0, kElsewhere, SlotAddress(1)},
      {fw::CopyCalcValue, kElsewhere, 0xC300, kElsewhere, 0xC300},
  };
  // Every routine runs in both modes. Complex calculation moves 28 bytes and the other mode 14, so
  // in calculation mode the second number at the destination must keep the zero left by the
  // clearing.
  for (const uint8_t mode : {fw::ModeCalculation, fw::ModeComplex}) {
    for (const Case& c : cases) {
      fw::MODE_Main = mode;
      // Clears 0x400 bytes from 0xC000, covering kElsewhere and 0xC300, so a stale imaginary part
      // cannot pass.
      std::memset(&emu::EmuRam[0xC000 - emu::RamStart], 0, 0x400);
      PutNumber(c.from, source.real);
      PutNumber(static_cast<uint16_t>(c.from + 14), source.imaginary);
      // LoadCalcValue copies slot 0 to ER0, StoreCalcValue copies ER0 to slot 0,
      // StoreNextCalcValue copies ER0 to slot 1, and CopyCalcValue copies ER0 to ER2.
      RunKeepingRegisters(c.routine, c.er0, c.er2);
      EXPECT_TRUE(SameNumber(NumberAt(c.to), source.real));
      const BcdNumber imaginary = NumberAt(static_cast<uint16_t>(c.to + 14));
      EXPECT_TRUE(SameNumber(imaginary, mode == fw::ModeComplex ? source.imaginary : BcdNumber{}))
          << "mode " << int{mode};
    }
  }
}

TEST_F(CalcValueTest, ReadsFromTheDataImageAndNeverWritesThere) {
  // An address in the data image rather than RAM. Its 28 bytes are saved so the test can show that
  // LoadCalcValue, aimed there, leaves them as they were.
  const uint16_t zero = fw::BcdConstZeroAddress();
  ASSERT_NE(zero, 0);
  const std::array<uint8_t, 28> image_before = [&] {
    std::array<uint8_t, 28> bytes{};
    std::memcpy(bytes.data(), &emu::DataImage[zero], 28);
    return bytes;
  }();
  PutSlotPair(0, PairValue("7,8"));
  fw::MODE_Main = fw::ModeComplex;
  RunKeepingRegisters(fw::LoadCalcValue, zero, 0);
  EXPECT_EQ(std::memcmp(image_before.data(), &emu::DataImage[zero], 28), 0) << "the data image changed";

  // The constant 1 follows the zero: read as a complex value it is i.
  RunKeepingRegisters(fw::StoreCalcValue, zero, 0);
  EXPECT_TRUE(SameNumber(SlotPair(0).real, Num("0")));
  EXPECT_TRUE(SameNumber(SlotPair(0).imaginary, Num("1")));
}

// CheckOperandKind reads the mask from R0 and slot 0 through ER12. A refusal sets C with R2 = 3,
// and an acceptance clears C with R2 = 0. R3 gets the high nibble of the lead byte, and R4 must
// survive.
TEST_F(CalcValueTest, OperandKindMasks) {
  struct Case {
    const char* value;  // PairValue text, or a lead byte given as "special:xx"
    uint8_t mode;
    uint8_t mask;
    bool refused;
  };
  const Case cases[] = {
      // Mask 7: no matrix, no vector, no complex value.
      {"special:60", fw::ModeCalculation, 7, true},
      {"special:91", fw::ModeCalculation, 7, true},
      {"1,2", fw::ModeComplex, 7, true},
      {"0,-2", fw::ModeComplex, 7, true},
      {"5", fw::ModeCalculation, 7, false},
      {"3/4", fw::ModeCalculation, 7, false},
      {"3,0", fw::ModeComplex, 7, false},
      {"1,2", fw::ModeCalculation, 7, false},  // outside complex calculation the part is not read
      // A number marked for degrees-minutes-seconds is not a complex operand.
      {"special:45", fw::ModeComplex, 4, false},
      // Every mask refuses a special value; 0xFF accepts every other kind.
      {"special:F3", fw::ModeCalculation, 0xFF, true},
      {"special:F0", fw::ModeCalculation, 0, true},
      {"special:63", fw::ModeCalculation, 0xFF, false},
      {"special:94", fw::ModeCalculation, 0xFF, false},
      // Mask 0 accepts only the reference kinds 6, 7 and 9-14.
      {"special:60", fw::ModeCalculation, 0, false},
      {"special:72", fw::ModeCalculation, 0, false},
      {"special:99", fw::ModeCalculation, 0, false},
      {"special:E0", fw::ModeCalculation, 0, false},
      {"5", fw::ModeCalculation, 0, true},
      {"special:45", fw::ModeCalculation, 0, true},
      {"special:81", fw::ModeCalculation, 0, true},
      // Bit 0 refuses vectors, bit 1 matrices.
      {"special:92", fw::ModeCalculation, 1, true},
      {"special:62", fw::ModeCalculation, 1, false},
      {"special:62", fw::ModeCalculation, 2, true},
      {"special:92", fw::ModeCalculation, 2, false},
      {"special:92", fw::ModeCalculation, 4, false},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    const std::string_view text = c.value;
    // Text starting with "special" gives a lead byte with a zero imaginary part; any other text is
    // read as a real,imaginary pair.
    PutSlotPair(0, text.starts_with("special") ? CalcPair{Num(text), BcdNumber{}} : PairValue(text));
    Regs.R[0] = c.mask;
    Regs.SetER(12, kFrame);
    Regs.R[4] = 0x44;
    // C is preset to the opposite of the expected answer, so a routine that left C alone would
    // fail.
    Regs.SetFlag(emu::FlagC, !c.refused);
    fw::CheckOperandKind();
    EXPECT_EQ(Regs.Flag(emu::FlagC), c.refused) << c.value << " mask " << int{c.mask};
    EXPECT_EQ(Regs.R[2], c.refused ? 3 : 0) << c.value << " mask " << int{c.mask};
    EXPECT_EQ(Regs.R[3], Slot(0)[0] >> 4) << "R3 holds the kind";
    EXPECT_EQ(Regs.R[4], 0x44);
  }
}

// With R6 = 0xFF, status 3 or 8 becomes 0 and slot 0 becomes 0, while status 2 or 0 passes
// through. With R6 at 0, 1 or 2 neither the status nor the slot changes. R6 and SP come back in
// every case.
TEST_F(CalcValueTest, SteppedOverArgumentsTurnMathAndArgumentErrorsIntoZero) {
  struct Case {
    uint8_t nesting;
    uint8_t status;
    uint8_t status_after;
    bool zeroed;
  };
  const Case cases[] = {
      {0xFF, 3, 0, true}, {0xFF, 8, 0, true}, {0xFF, 2, 2, false}, {0xFF, 0, 0, false},
      {1, 3, 3, false},   {0, 8, 8, false},   {2, 3, 3, false},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = fw::ModeCalculation;
    PutSlot(0, Num("special:F3"));
    Regs.SetER(12, kFrame);
    Regs.R[2] = c.status;
    Regs.R[6] = c.nesting;
    const uint16_t sp = Regs.SP;
    fw::SuppressPassError();
    EXPECT_EQ(Regs.R[2], c.status_after) << int{c.nesting} << " " << int{c.status};
    EXPECT_TRUE(SameNumber(Slot(0), c.zeroed ? Num("0") : Num("special:F3")));
    EXPECT_EQ(Regs.R[6], c.nesting);
    EXPECT_EQ(Regs.SP, sp);
  }
}

// CopyValueIn and CopyValueOut move 14 bytes even in complex mode, so slot 0's imaginary 5 and the
// 77 past kElsewhere both stay.
TEST_F(CalcValueTest, WrappersCopyTheRealPartOnlyAndKeepTheirRegisters) {
  fw::MODE_Main = fw::ModeComplex;
  PutSlotPair(0, PairValue("4,5"));
  PutNumber(kElsewhere, Num("-9.25"));

  RunKeepingRegisters(fw::CopyValueIn, kElsewhere, 0);
  EXPECT_TRUE(SameNumber(SlotPair(0).real, Num("-9.25")));
  EXPECT_TRUE(SameNumber(SlotPair(0).imaginary, Num("5"))) << "the imaginary part stays";

  PutSlotPair(0, PairValue("4,5"));
  PutNumber(static_cast<uint16_t>(kElsewhere + 14), Num("77"));
  RunKeepingRegisters(fw::CopyValueOut, kElsewhere, 0);
  EXPECT_TRUE(SameNumber(NumberAt(kElsewhere), Num("4")));
  EXPECT_TRUE(SameNumber(NumberAt(static_cast<uint16_t>(kElsewhere + 14)), Num("77")));

  // CopyNumberOut copies from ER0 to ER2. With both pointing at 0xC300, the number there must come
  // out unchanged.
  RunKeepingRegisters(fw::CopyNumberOut, kElsewhere, 0xC300);
  EXPECT_TRUE(SameNumber(NumberAt(0xC300), Num("4")));
  RunKeepingRegisters(fw::CopyNumberOut, 0xC300, 0xC300);
  EXPECT_TRUE(SameNumber(NumberAt(0xC300), Num("4"))) << "a copy onto itself";
}

}  // namespace

// Storing one application result for the display, and the quadratic's vertex.
#include <gtest/gtest.h>

#include <cstring>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/result_storing.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

constexpr uint16_t kValue = NumberAddressA;

class ResultStoringTest : public EvalTest {
 protected:
  // Equation mode, sub-mode 4, in the coefficient editor; the vertex tests depend on this state.
  // 400 bytes from 0xBEC8 are zeroed, covering both areas that KeepFlagAndArea probes.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeEquation;
    fw::MODE_sub = 4;
    fw::StateDisp = fw::DispCoefficientEditor;
    fw::IsSetup2D = 1;
    fw::Sikisyori1 = 0;
    std::memset(&emu::EmuRam[0xBEC8 - emu::RamStart], 0, 400);
  }
  // Reads the part-th number of KEKKADATA. Part 1 is the imaginary part, which
  // StoreResultForDisplay zeroes for a real value.
  fw::BcdNumber Result(int part = 0) const {
    fw::BcdNumber n;
    std::memcpy(n.data(), emu::KEKKADATA.Data() + part * fw::BcdBytes, fw::BcdBytes);
    return n;
  }
  // CurrentEntryIndex is read with StateDisp temporarily set to DispCalculation, and the shown
  // state is restored afterwards.
  uint8_t Entries() const {
    const uint8_t shown = fw::StateDisp;
    fw::StateDisp = fw::DispCalculation;
    const uint8_t n = fw::CurrentEntryIndex();
    fw::StateDisp = shown;
    return n;
  }
  // Entry `n` of the history as the result screen loads it.
  fw::BcdNumber Entry(uint8_t n) {
    // DispNo selects the entry, and LoadEntryIntoInput brings it into KEKKADATA, where Result
    // reads it.
    fw::DispNo = n;
    fw::LoadEntryIntoInput();
    return Result();
  }
};

TEST_F(ResultStoringTest, KeepFlagAndArea) {
  struct Case {
    uint8_t area, keep;
    uint16_t cleared;  // 0: none
  };
  // R2 picks the area: 0 clears the one at 0xBF54 and 1 the one at 0xBEC8. A keep value of 1
  // clears neither area and keeps the input line.
  const Case cases[] = {{0, 0, 0xBF54}, {1, 0, 0xBEC8}, {0, 1, 0}, {1, 1, 0}};
  for (const Case& c : cases) {
    SetUp();
    fw::MODE_Main = fw::ModeStatistics;  // keeps no history to write into the areas
    // The two areas get different fill bytes, so each probe below tells which area, if any, was
    // cleared.
    std::memset(&emu::EmuRam[0xBEC8 - emu::RamStart], 0x55, 350);
    std::memset(&emu::EmuRam[0xBF54 - emu::RamStart], 0x66, 352);
    // Three bytes are copied: two tokens and the string's terminating zero.
    std::memcpy(emu::INPUTBUFTOP.Data(), "\x31\x32", 3);
    fw::StateInput = fw::InputResultShown;
    fw::DispNo = 2;
    fw::IsSetupEqnComplexResult = 1;
    // Both result parts are prefilled with 0x77, so each must be written for the checks to pass.
    std::memset(emu::KEKKADATA.Data(), 0x77, 28);
    PutNumber(kValue, Num("-2.5"));
    emu::Regs.SetER(0, kValue);
    emu::Regs.R[2] = c.area;
    emu::Regs.R[3] = c.keep;
    fw::StoreResultForDisplay();
    EXPECT_EQ(emu::Regs.R[0], 0);
    EXPECT_TRUE(emu::Regs.Flag(emu::FlagZ));
    EXPECT_TRUE(SameNumber(Result(0), Num("-2.5")));
    EXPECT_EQ(Result(1), fw::BcdNumber{}) << "a zero imaginary part";
    EXPECT_TRUE(SameNumber(NumberAt(kValue), Num("-2.5"))) << "the value unchanged";
    const bool reset = c.keep == 0;
    EXPECT_EQ(emu::INPUTBUFTOP.Data()[0], reset ? 0 : 0x31);
    EXPECT_EQ(fw::StateInput, reset ? fw::InputCleared : fw::InputResultShown);
    EXPECT_EQ(fw::DispNo, reset ? 0 : 2);
    if (reset) { EXPECT_EQ(fw::pExecuteDisp, emu::INPUTBUFTOP.Address()); }
    const bool low = c.cleared == 0xBEC8, high = c.cleared == 0xBF54;
    // The probes are byte 100 of the low area, and bytes 349 and 350 of the high area, which show
    // that clearing stops after 350 bytes.
    EXPECT_EQ(emu::EmuRam[0xBEC8 - emu::RamStart + 100], low ? 0 : 0x55);  // below 0xBF54
    EXPECT_EQ(emu::EmuRam[0xBF54 - emu::RamStart + 349], high ? 0 : 0x66);
    EXPECT_EQ(emu::EmuRam[0xBF54 - emu::RamStart + 350], 0x66) << "350 bytes only";
  }
}

TEST_F(ResultStoringTest, TheVertexOfAQuadratic) {
  struct Case {
    const char *a, *b, *c, *x, *y;
  };
  // x = -b/(2a), y = c - b^2/(4a) by Python fractions.
  const Case cases[] = {
      {"1", "-2", "-3", "1", "-4"},
      {"2", "3", "1", "-3/4", "-1/8"},
      {"1/2", "1/3", "1/5", "-1/3", "13/90"},
      {"-3", "7/4", "2", "7/24", "2 49/192"},
      {"1", "0", "1", "0", "1"},
  };
  for (const Case& c : cases) {
    SetUp();
    // a, b and c go to three slots 14 bytes apart. For a = 1, b = -2, c = -3: x = 2/2 = 1 and y =
    // -3 - 4/4 = -4.
    PutNumber(0xBA68, ExactValue(c.a));
    PutNumber(0xBA76, ExactValue(c.b));
    PutNumber(0xBA84, ExactValue(c.c));
    // On success this stores two history entries, x as entry 1 and y as entry 2, with R0 = 0.
    fw::PostSolveSubMode4();
    ASSERT_EQ(emu::Regs.R[0], 0) << c.a << " " << c.b << " " << c.c;
    ASSERT_EQ(Entries(), 2);
    EXPECT_TRUE(SameNumber(Entry(1), ExactValue(c.x))) << c.x;
    EXPECT_TRUE(SameNumber(Entry(2), ExactValue(c.y))) << c.y;
  }
}

TEST_F(ResultStoringTest, DecimalVertexAndFailures) {
  // 1.5 x^2 - 2.7 x + 0.3 without the exact forms: x = 0.9, y = 0.3 - 7.29/6 = -0.915, which
  // decimals hold exactly.
  fw::IsSetup2D = 0;
  PutNumber(0xBA68, Num("1.5"));
  PutNumber(0xBA76, Num("-2.7"));
  PutNumber(0xBA84, Num("0.3"));
  fw::PostSolveSubMode4();
  ASSERT_EQ(emu::Regs.R[0], 0);
  EXPECT_TRUE(SameNumber(Entry(1), Num("0.9")));
  EXPECT_TRUE(SameNumber(Entry(2), Num("-0.915")));
  // a = 0 stores nothing.
  SetUp();
  PutNumber(0xBA68, Num("0"));
  PutNumber(0xBA76, Num("1"));
  PutNumber(0xBA84, Num("1"));
  fw::PostSolveSubMode4();
  EXPECT_EQ(emu::Regs.R[0], 3);
  EXPECT_EQ(Entries(), 0);
}

}  // namespace

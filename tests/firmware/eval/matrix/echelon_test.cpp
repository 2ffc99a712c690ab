// The echelon steps on their own: the tolerant zero of new rows, the stack that cannot hold
// the elimination's frame, slot 9 as the equation application lays its system out and as
// any other temporary, and the angle between two vectors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/eval/matrix/echelon.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/matrix/matrix_handlers.h"
#include "firmware/eval/matrix/matrix_unary.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

constexpr uint8_t kEqual = 0x01;

uint16_t WorkElement(unsigned row, unsigned column) {
  return static_cast<uint16_t>(fw::EchelonWork + 14 * (5 * row + column));
}

uint16_t SlotElement(uint8_t slot, unsigned row, unsigned column) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(slot) + 14 * (4 * row + column));
}

::testing::AssertionResult Equals(uint16_t address, const char* expected) {
  const BcdNumber actual = NumberAt(address);
  const BcdNumber want = Num(expected);
  if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected";
}

class EchelonTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(0) - emu::RamStart], 0, 10 * fw::MatrixBlockBytes);
    std::memset(&emu::EmuRam[fw::MatKanriAll.Address() - emu::RamStart], 0, 20);
  }

  // ER0 = the value in slot 0 of the frame, naming `slot`.
  uint8_t RunOn(void (*handler)(), uint8_t slot) {
    PutSlot(0, BcdNumber{static_cast<uint8_t>(0x60 | slot)});
    emu::Regs.SetER(0, SlotAddress(0));
    emu::Regs.SetER(2, SlotAddress(1));
    handler();
    return emu::Regs.R[0];
  }
};

// Two rows whose new second row has 1e-12 before its leading element: the tolerant
// normalisation of new rows makes it an exact zero, the exact one of the first pass keeps
// such an element as a leading element.
TEST_F(EchelonTest, NewRowsTreatTinyElementsAsZero) {
  fw::MatKanriAll[0].bGyou = 2;
  fw::MatKanriAll[0].bRetu = 3;
  const char* a[2][3] = {{"1", "1", "0"}, {"1", "1.000000000001", "1"}};
  for (unsigned r = 0; r < 2; ++r)
    for (unsigned c = 0; c < 3; ++c) PutNumber(SlotElement(0, r, c), Num(a[r][c]));
  ASSERT_EQ(RunOn(fw::MatRowEchelon, 0), 0);
  EXPECT_TRUE(Equals(SlotElement(0, 1, 0), "0"));
  EXPECT_TRUE(Equals(SlotElement(0, 1, 1), "0"));
  EXPECT_TRUE(Equals(SlotElement(0, 1, 2), "1"));
  // In the first, exact pass the same tiny element leads its row.
  fw::MatKanriAll[0].bGyou = 1;
  PutNumber(SlotElement(0, 0, 0), Num("1e-12"));
  PutNumber(SlotElement(0, 0, 1), Num("2e-12"));
  PutNumber(SlotElement(0, 0, 2), Num("0"));
  ASSERT_EQ(RunOn(fw::MatRowEchelon, 0), 0);
  EXPECT_TRUE(Equals(SlotElement(0, 0, 0), "1"));
  EXPECT_TRUE(Equals(SlotElement(0, 0, 1), "2"));
}

// The elimination's 578-byte frame does not fit: the form ends with status 7 and nothing
// below the refused room is touched.
TEST_F(EchelonTest, AFrameTheStackCannotHoldEndsWithSeven) {
  fw::MatKanriAll[0].bGyou = 2;
  fw::MatKanriAll[0].bRetu = 2;
  PutNumber(SlotElement(0, 0, 0), Num("1"));
  PutNumber(SlotElement(0, 0, 1), Num("2"));
  PutNumber(SlotElement(0, 1, 0), Num("3"));
  PutNumber(SlotElement(0, 1, 1), Num("4"));
  const uint16_t sp = emu::Regs.SP;
  emu::Regs.SP = static_cast<uint16_t>(emu::StackFloor + 400);
  const uint16_t low_sp = emu::Regs.SP;
  EXPECT_EQ(RunOn(fw::MatRowEchelon, 0), 7);
  EXPECT_EQ(emu::Regs.SP, low_sp);
  EXPECT_EQ(NumberAt(SlotAddress(0))[0], 0xF7);
  emu::Regs.SP = sp;
}

// Slot 9 in the equation application is EchelonWork itself, rows of five: a 2 x 3 system
// there reduces in place. Elsewhere slot 9 holds a 4-column matrix like any other slot.
TEST_F(EchelonTest, SlotNineInAndOutsideTheEquationApplication) {
  fw::MODE_Main = fw::ModeEquation;
  fw::MatKanriAll[9].bGyou = 2;
  fw::MatKanriAll[9].bRetu = 3;
  const char* system[2][3] = {{"1", "1", "3"}, {"1", "-1", "1"}};  // x + y = 3, x - y = 1
  for (unsigned r = 0; r < 2; ++r)
    for (unsigned c = 0; c < 3; ++c) PutNumber(WorkElement(r, c), Num(system[r][c]));
  ASSERT_EQ(RunOn(fw::MatReducedRowEchelon, 9), 0);
  EXPECT_TRUE(Equals(WorkElement(0, 2), "2"));
  EXPECT_TRUE(Equals(WorkElement(1, 2), "1"));
  EXPECT_TRUE(Equals(WorkElement(0, 1), "0"));

  fw::MODE_Main = fw::ModeVector;
  std::memset(&emu::EmuRam[fw::EchelonWork - emu::RamStart], 0, fw::EchelonBytes);
  fw::MatKanriAll[9].bGyou = 3;
  fw::MatKanriAll[9].bRetu = 4;
  const char* m[3][4] = {{"0", "2", "4", "2"}, {"1", "1", "1", "1"}, {"2", "2", "2", "4"}};
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 4; ++c) PutNumber(SlotElement(9, r, c), Num(m[r][c]));
  ASSERT_EQ(RunOn(fw::MatReducedRowEchelon, 9), 0);
  const char* reduced[3][4] = {{"1", "0", "-1", "0"}, {"0", "1", "2", "0"}, {"0", "0", "0", "1"}};
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 4; ++c)
      EXPECT_TRUE(Equals(SlotElement(9, r, c), reduced[r][c])) << r << "," << c;
  // A 5-column record outside the equation application names no matrix of the slot layout.
  fw::MatKanriAll[9].bRetu = 5;
  EXPECT_EQ(RunOn(fw::MatRowEchelon, 9), 3);
}

TEST_F(EchelonTest, AngleBetweenTwoVectors) {
  fw::SETUP_ANGLE = 4;  // degrees
  fw::MatKanriAll[0].bGyou = 1;
  fw::MatKanriAll[0].bRetu = 2;
  fw::MatKanriAll[1].bGyou = 1;
  fw::MatKanriAll[1].bRetu = 2;
  PutNumber(SlotElement(0, 0, 0), Num("1"));
  PutNumber(SlotElement(1, 0, 0), Num("1"));
  PutNumber(SlotElement(1, 0, 1), Num("1"));
  PutSlot(0, BcdNumber{0x90});
  PutSlot(1, BcdNumber{0x91});
  emu::Regs.SetER(0, SlotAddress(0));
  emu::Regs.SetER(2, SlotAddress(1));
  fw::VectorPairAngle();
  EXPECT_EQ(emu::Regs.R[0], 0);
  EXPECT_TRUE(Equals(SlotAddress(0), "45"));
}

}  // namespace

// The services that converted routines call: operands from the registers and the top of the
// emulated stack, answers in R0/ER0 and PSW, and no byte touched outside the region an
// address maps into.
#include "runtime/services.h"
#include "firmware/system/screen_states.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/link_state.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// EmuRam is indexed by address minus RamStart; at() throws for anything outside RAM, and an
// address below RamStart wraps to a huge index, so a test helper never touches memory by mistake.
uint8_t& Ram(uint32_t address) {
  return emu::EmuRam.at(address - emu::RamStart);
}

void PutBytes(uint16_t address, const std::vector<uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) Ram(address + i) = bytes[i];
}

std::vector<uint8_t> BytesAt(uint32_t address, std::size_t n) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < n; ++i) bytes.push_back(Ram(address + i));
  return bytes;
}

// The top word of the stack as a converted caller leaves its third operand.
void PushWord(uint16_t word) {
  // SP moves down by 2 before the write, and the word goes low byte first: from SP 0xE800 the
  // count lands at 0xE7FE and 0xE7FF.
  Regs.SP = static_cast<uint16_t>(Regs.SP - 2);
  Ram(Regs.SP) = static_cast<uint8_t>(word);
  Ram(Regs.SP + 1) = static_cast<uint8_t>(word >> 8);
}

class ServicesTest : public MachineTest {};

// Each case sets ER0 (destination), ER2 (source, or the count for clears) and the pushed count,
// then reads bytes at check_at. For example, a 300-byte copy to 0xEFFE writes only 'A' and 'B' at
// the last two RAM bytes, and a clear from 0xEFFF of 0xFFFF bytes clears one byte. A string copied
// to 0xEFFE keeps only 'A' and its terminator.
TEST_F(ServicesTest, CopiesStayInTheirRegionsAndWriteOnlyRam) {
  struct Case {
    const char* name;
    void (*service)();
    uint16_t er0;
    uint16_t er2;
    uint16_t count;  // the top word for SvcMemCopy
    uint32_t check_at;
    std::vector<uint8_t> expected;
  };
  // 0x9A00: "ABC" then 0. As a source, 0xEFFE holds 'x' 'y' at the very end of RAM; as a
  // destination, the last four bytes of RAM start as 0xEE.
  const Case cases[] = {
      {"copy", emu::SvcMemCopy, 0x9B00, 0x9A00, 3, 0x9B00, {'A', 'B', 'C', 0xEE}},
      {"copy from an unmapped source", emu::SvcMemCopy, 0x9B00, 0x0200, 3, 0x9B00, {0xEE, 0xEE}},
      {"copy into the data image", emu::SvcMemCopy, 0x1000, 0x9A00, 3, 0x9B00, {0xEE}},
      {"copy cut at the end of RAM", emu::SvcMemCopy, 0xEFFE, 0x9A00, 300, 0xEFFC, {0xEE, 0xEE, 'A', 'B'}},
      {"copy from the end of RAM", emu::SvcMemCopy, 0x9B00, 0xEFFE, 300, 0x9B00, {'x', 'y', 0xEE}},
      {"clear", emu::SvcMemClear, 0x9B01, 2, 0, 0x9B00, {0xEE, 0, 0, 0xEE}},
      {"clear cut at the end of RAM", emu::SvcMemClear, 0xEFFF, 0xFFFF, 0, 0xEFFE, {0xEE, 0}},
      {"string", emu::SvcStrCopy, 0x9B00, 0x9A00, 0, 0x9B00, {'A', 'B', 'C', 0, 0xEE}},
      {"string from an unmapped source", emu::SvcStrCopy, 0x9B00, 0x0300, 0, 0x9B00, {0, 0xEE}},
      {"string cut at the end of RAM", emu::SvcStrCopy, 0xEFFE, 0x9A00, 0, 0xEFFD, {0xEE, 'A', 0}},
      {"unterminated string at the end of RAM", emu::SvcStrCopy, 0x9B00, 0xEFFE, 0, 0x9B00, {'x', 'y', 0}},
  };
  for (const Case& c : cases) {
    ResetMachine();
    // Offsets 0xB00 to 0xBFF are addresses 0x9B00 to 0x9BFF, since RAM starts at 0x9000; 0xEE
    // marks every byte a service did not write.
    std::fill(emu::EmuRam.begin() + 0xB00, emu::EmuRam.begin() + 0xC00, 0xEE);
    std::fill(emu::EmuRam.end() - 4, emu::EmuRam.end(), 0xEE);
    PutBytes(0x9A00, {'A', 'B', 'C', 0, 'D'});
    // Only the cases reading from 0xEFFE need the two bytes there; the others keep 0xEE for the
    // destination checks.
    if (c.er2 == 0xEFFE) PutBytes(0xEFFE, {'x', 'y'});
    const uint8_t image_byte = emu::DataImage[0x1000];
    Regs.SP = 0xE800;
    PushWord(c.count);
    Regs.SetER(0, c.er0);
    Regs.SetER(2, c.er2);
    // PSW is preset to 0xA4 and checked after the call, because none of these copies may change
    // the flags.
    Regs.PSW = 0xA4;
    c.service();
    EXPECT_EQ(BytesAt(c.check_at, c.expected.size()), c.expected) << c.name;
    EXPECT_EQ(emu::DataImage[0x1000], image_byte) << c.name;
    EXPECT_EQ(Regs.PSW, 0xA4) << c.name;
  }
}

TEST_F(ServicesTest, StringCopyAnswersTheDestination) {
  PutBytes(0x9A00, {'A', 0});
  Regs.SetER(0, 0x9B00);
  // An unmapped source still writes an empty string, so the 'Z' becomes 0 and ER0 answers the
  // destination.
  Regs.SetER(2, 0x0200);  // unmapped: an empty text
  Ram(0x9B00) = 'Z';
  emu::SvcStrCopy();
  EXPECT_EQ(Ram(0x9B00), 0);
  EXPECT_EQ(Regs.ER(0), 0x9B00);
  // With a destination in the data image nothing is written and ER0 answers 0.
  Regs.SetER(0, 0x1000);  // the data image is not written
  Regs.SetER(2, 0x9A00);
  emu::SvcStrCopy();
  EXPECT_EQ(Regs.ER(0), 0);
}

TEST_F(ServicesTest, CharacterCodes) {
  struct Case {
    uint16_t address;
    std::vector<uint8_t> bytes;
    uint16_t code;
    uint16_t next;
  };
  // A first byte 0xFD with 0x12 after it reads as 0xFD12 and the next code is two bytes on; 0x41
  // is one byte. At 0xEFFF the byte past RAM reads as 0 and the next code's address, 0xF000, is
  // outside RAM, so it answers 0.
  const Case cases[] = {
      {0x9268, {0xFD, 0x12}, 0xFD12, 0x926A},
      {0x9268, {0x41}, 0x0041, 0x9269},
      {0xEFFF, {0xFD}, 0xFD00, 0},  // the second byte lies past RAM, and so does the next code
      {0xEFFF, {0x31}, 0x0031, 0},
      {0x0200, {}, 0, 0},  // unmapped
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) PutBytes(c.address, c.bytes);
    Regs.SetER(0, c.address);
    emu::SvcReadCharCode();
    EXPECT_EQ(Regs.ER(0), c.code) << std::hex << c.address;
    Regs.SetER(0, c.address);
    emu::SvcSkipCharCode();
    EXPECT_EQ(Regs.ER(0), c.next) << std::hex << c.address;
  }
}

// A value record is the real number at its address and the imaginary one 14 bytes on, 28 bytes in
// all.
class VariableServicesTest : public BcdTest {
 protected:
  void PutValue(uint16_t address, const char* real, const char* imaginary) {
    PutNumber(address, Num(real));
    PutNumber(static_cast<uint16_t>(address + 14), Num(imaginary));
  }
  fw::BcdNumber SlotRe(fw::VariableSlot slot) { return NumberAt(fw::VariableSlotRe(slot).Address()); }
  fw::BcdNumber SlotIm(fw::VariableSlot slot) { return NumberAt(fw::VariableSlotIm(slot).Address()); }
};

// R0 = 3 selects C and ER2 points at a record of 1.5 and -2. In calculation mode
// SvcStoreAnswerValue writes 0 over the imaginary 9 already in the slot. Complex mode keeps -2,
// and SvcStoreAnswerPair keeps it even in calculation mode.
TEST_F(VariableServicesTest, StoreKeepsTheImaginaryPartOnlyWhereComplexValuesAreAllowed) {
  struct Case {
    uint8_t mode;
    void (*service)();
    const char* imaginary_kept;
  };
  const Case cases[] = {
      {fw::ModeCalculation, emu::SvcStoreAnswerValue, "0"},
      {fw::ModeComplex, emu::SvcStoreAnswerValue, "-2"},
      {fw::ModeCalculation, emu::SvcStoreAnswerPair, "-2"},
  };
  for (const Case& c : cases) {
    ResetMachine();
    fw::MODE_Main = c.mode;
    PutValue(0x9A00, "1.5", "-2");
    PutNumber(fw::VariableSlotIm(fw::VariableSlot::C).Address(), Num("9"));
    Regs.R[0] = 3;  // C
    Regs.SetER(2, 0x9A00);
    c.service();
    EXPECT_TRUE(SameNumber(SlotRe(fw::VariableSlot::C), Num("1.5")));
    EXPECT_TRUE(SameNumber(SlotIm(fw::VariableSlot::C), Num(c.imaginary_kept)));
  }
}

TEST_F(VariableServicesTest, RecordsMustLieWholeInRam) {
  fw::MODE_Main = fw::ModeCalculation;
  // 308 bytes from 0x965E cover OBCD_RE and OBCD_IM, 154 bytes each, where the slots lie.
  const auto before = BytesAt(0x965E, 308);
  // 28 bytes from 0xEFF0 would pass the end of RAM.
  for (auto service : {emu::SvcStoreAnswerValue, emu::SvcStoreAnswerPair, emu::SvcLoadAnswerValue}) {
    Regs.R[0] = 1;
    Regs.SetER(2, 0xEFF0);
    service();
  }
  EXPECT_EQ(BytesAt(0x965E, 308), before);
  // Loads are refused as well: the 16 bytes from 0xEFF0 stay 0.
  EXPECT_EQ(BytesAt(0xEFF0, 16), std::vector<uint8_t>(16, 0));
  // A slot past PreAns is no variable.
  PutValue(0x9A00, "7", "0");
  for (auto service : {emu::SvcStoreAnswerValue, emu::SvcStoreAnswerPair}) {
    Regs.R[0] = 11;
    Regs.SetER(2, 0x9A00);
    service();
  }
  EXPECT_EQ(BytesAt(0x965E, 308), before);
}

TEST_F(VariableServicesTest, LoadRecallsIntoTheRecord) {
  fw::MODE_Main = fw::ModeCalculation;
  PutNumber(fw::VariableSlotRe(fw::VariableSlot::Y).Address(), Num("-4.25"));
  // R0 = 8 selects Y; the load writes -4.25 at 0x9A00 and 0 as the imaginary part at 0x9A0E.
  Regs.R[0] = 8;
  Regs.SetER(2, 0x9A00);
  emu::SvcLoadAnswerValue();
  EXPECT_TRUE(SameNumber(NumberAt(0x9A00), Num("-4.25")));
  EXPECT_TRUE(SameNumber(NumberAt(0x9A0E), Num("0")));
}

TEST_F(ServicesTest, StateServicesSetTheirFlags) {
  fw::StateInput = fw::InputResultShown;
  fw::StateInputSub = fw::InputSubPolar;
  fw::StateConve = 1;
  fw::ComplexDispState = 2;
  fw::IsResScrol = 1;
  Regs.PSW = emu::FlagC | emu::FlagS | emu::FlagHC;
  Regs.R[0] = 9;
  // Clears five state bytes and R0. PSW then has Z set and S cleared while C and HC are kept.
  emu::SvcResetInputState();
  EXPECT_EQ(fw::StateInput + fw::StateInputSub + fw::StateConve + fw::ComplexDispState + fw::IsResScrol, 0);
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_EQ(Regs.PSW, emu::FlagC | emu::FlagZ | emu::FlagHC);

  struct Case {
    uint8_t state_disp, setup_2d, mode, sikisyori;
    uint8_t answer;
  };
  // Only the first and last cases answer 1: calculation display with 2D setup on, in calculation
  // mode with Sikisyori1 0 or in equation mode with 2. The answer sets PSW to 0 for 1 or to Z
  // alone for 0, clearing the preset C and OV.
  const Case cases[] = {
      {fw::DispCalculation, 1, fw::ModeCalculation, 0, 1},
      {fw::DispSolver, 1, fw::ModeCalculation, 0, 0},
      {fw::DispCalculation, 0, fw::ModeCalculation, 0, 0},
      {fw::DispCalculation, 1, fw::ModeFunctionTable, 0, 0},
      {fw::DispCalculation, 1, fw::ModeComplex, 1, 0},
      {fw::DispCalculation, 1, fw::ModeEquation, 2, 1},
  };
  for (const Case& c : cases) {
    fw::StateDisp = c.state_disp;
    fw::IsSetup2D = c.setup_2d;
    fw::MODE_Main = c.mode;
    fw::Sikisyori1 = c.sikisyori;
    Regs.PSW = emu::FlagC | emu::FlagOV;
    emu::SvcTestSetup2D();
    EXPECT_EQ(Regs.R[0], c.answer) << std::hex << int{c.mode};
    EXPECT_EQ(Regs.PSW, c.answer ? 0 : emu::FlagZ) << std::hex << int{c.mode};
  }
}

TEST_F(ServicesTest, SheetCellsAndWorkEntries) {
  Ram(0xC3A1 + 90) = 0x20;  // row 0, column 1
  struct Case {
    uint8_t row, column, answer;
  };
  const Case cases[] = {{0, 1, 1}, {0, 0, 0}, {1, 1, 0}, {255, 255, 0}};
  for (const Case& c : cases) {
    Regs.R[0] = c.row;
    Regs.R[1] = c.column;
    emu::SvcCellHasFlag();
    EXPECT_EQ(Regs.R[0], c.answer) << int{c.row};
    EXPECT_EQ(Regs.PSW, c.answer ? 0 : emu::FlagZ) << int{c.row};
  }
  Regs.R[0] = 2;
  emu::SvcRootCalWorkEntry();
  // Entry 2 answers 28 bytes past ROOTCALWORK's start at 0xC630.
  EXPECT_EQ(Regs.ER(0), 0xC630 + 28);
  Regs.SetER(0, 0xFFFF);
  emu::SvcGetCellValue();  // no sheet value exists yet
  EXPECT_EQ(Regs.ER(0), 0);
}

TEST_F(ServicesTest, ListCells) {
  // Statistics with both x and y lists and three rows, so rows 1 to 3 are valid.
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 2;  // x and y
  fw::xListLine = 3;
  struct Case {
    uint8_t column, row;
    uint16_t word_at;
    uint8_t answer;
    uint16_t word;
    uint8_t flags;
  };
  // Column 1, row 2 writes APPWORK's 0xBA68 plus 14 * 3, answers 0 and sets S. Rows 4 and 0 answer
  // 2, write 0 and set Z. A word at 0xEFFF cannot hold two bytes, so it answers 2 and leaves both
  // RAM and PSW as they were.
  const Case cases[] = {
      {1, 2, 0x9A00, 0, 0xBA68 + 14 * 3, emu::FlagS},
      {0, 4, 0x9A00, 2, 0, emu::FlagZ},  // past the last row
      {0, 0, 0x9A00, 2, 0, emu::FlagZ},  // no row 0
      {0, 1, 0xEFFF, 2, 0xEEEE, 0xFF},   // the word does not fit: nothing else happens
  };
  for (const Case& c : cases) {
    Ram(0x9A00) = Ram(0x9A01) = 0xEE;
    Ram(0xEFFF) = 0xEE;
    Regs.R[0] = c.column;
    Regs.R[1] = c.row;
    Regs.SetER(2, c.word_at);
    Regs.PSW = 0xFF;
    emu::SvcListCellAddress();
    EXPECT_EQ(Regs.R[0], c.answer) << int{c.row};
    if (c.word_at == 0x9A00) {
      EXPECT_EQ(Ram(0x9A00) | Ram(0x9A01) << 8, c.word) << int{c.row};
      EXPECT_EQ(Regs.PSW & (emu::FlagZ | emu::FlagS), c.flags) << int{c.row};
      // The carry from the 0xFF preset survives; only Z and S reflect the answer.
      EXPECT_EQ(Regs.PSW & emu::FlagC, emu::FlagC) << int{c.row};
    } else {
      EXPECT_EQ(Ram(0xEFFF), 0xEE);
      EXPECT_EQ(Regs.PSW, 0xFF);
    }
  }
  Regs.SetER(2, 0x9A00);
  Regs.PSW = emu::FlagZ;
  // The whole table answers the row count 3 in R0 and APPWORK's start in the word, with PSW
  // becoming S alone.
  emu::SvcListTable();
  EXPECT_EQ(Regs.R[0], 3);
  EXPECT_EQ(Ram(0x9A00) | Ram(0x9A01) << 8, 0xBA68);
  EXPECT_EQ(Regs.PSW, emu::FlagS);
  Regs.SetER(2, 0x0000);
  emu::SvcListTable();
  EXPECT_EQ(Regs.R[0], 0);
}

TEST_F(ServicesTest, KernelsRefuseRecordsOutsideRam) {
  struct Case {
    const char* name;
    void (*service)();
    uint8_t answer;
  };
  const Case cases[] = {
      {"matrix A", emu::SvcMatrixCommandA, 3},
      {"matrix B", emu::SvcMatrixCommandB, 3},
      {"linear system", emu::SvcSolveLinearSystem, 3},
      {"duplicate roots", emu::SvcMarkDuplicateRoots, 0},
      {"pair from square root", emu::SvcPolyRootPairFromSquareRoot, 0},
      {"complex loop", emu::SvcPolyRootLoopComplex, 0},
      {"pair from coefficients", emu::SvcPolyRootPairFromCoefficients, 0},
      {"test terms", emu::SvcPolyTestRootTerms, 0},
  };
  for (const Case& c : cases) {
    // 0x0200 is unmapped, 0x1000 lies in the data image and 0xF800 is past RAM's end. R0 starts at
    // 0x55 so any answer shows the service wrote it: 3 for the matrix and linear kernels, 0 for
    // the polynomial ones.
    for (uint16_t address : {uint16_t{0x0200}, uint16_t{0x1000}, uint16_t{0xF800}}) {
      Regs.SetER(0, address);
      Regs.SetER(2, 0x9A00);
      Regs.R[0] = 0x55;
      Regs.R[1] = static_cast<uint8_t>(address >> 8);
      c.service();
      EXPECT_EQ(Regs.R[0], c.answer) << c.name << std::hex << " at " << address;
    }
  }
  // A second record out of RAM is refused too.
  Regs.SetER(0, 0x9A00);
  Regs.SetER(2, 0x0200);
  emu::SvcSolveLinearSystem();
  EXPECT_EQ(Regs.R[0], 3);
}

// The poll goes through the firmware's wait: a host thread answers it.
class BreakPollTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The mailbox, wait flags and stopped flag are reset so the host thread starts from no
    // request.
    emu::HostMailbox = {};
    emu::ResetWaitFlags();
    emu::SetStoppedFlag(false);
  }
  void TearDown() override {
    // BeginStop ends the host thread's AwaitRequest loop so that the join returns.
    emu::BeginStop();
    if (host_.joinable()) host_.join();
    emu::ResetWaitFlags();
  }
  void AnswerWith(const uint8_t& answer) {
    // The answer is captured by reference, so a test can change it between polls and the next
    // request gets the new value.
    host_ = std::thread([&answer] {
      uint64_t served = 0;
      while (emu::AwaitRequest(served)) {
        emu::HostMailbox.Request = answer;
        emu::LowerWaitFlag();
      }
    });
  }
  std::thread host_;
};

TEST_F(BreakPollTest, AnswersInR0AndTheZeroFlag) {
  uint8_t answer = 0;
  AnswerWith(answer);
  fw::LastKey = 0x2020;
  Regs.PSW = emu::FlagC | emu::FlagS;
  // Answer 0 puts 0 in R0, adds Z to the kept C and S, and leaves LastKey as it was.
  emu::SvcPollBreakKey();
  EXPECT_EQ(Regs.R[0], 0);
  EXPECT_EQ(Regs.PSW, emu::FlagC | emu::FlagS | emu::FlagZ);
  EXPECT_EQ(fw::LastKey, 0x2020);

  answer = 1;
  // Answer 1 clears Z, sets LastKey to 0x1004 and leaves the mailbox request at 0.
  emu::SvcPollBreakKey();
  EXPECT_EQ(Regs.R[0], 1);
  EXPECT_EQ(Regs.PSW, emu::FlagC | emu::FlagS);
  EXPECT_EQ(fw::LastKey, 0x1004);
  EXPECT_EQ(emu::HostMailbox.Request, 0);
}

}  // namespace

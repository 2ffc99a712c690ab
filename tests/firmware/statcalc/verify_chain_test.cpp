// The verify feature's chain of relations, run on token lines as the input line runs it:
// the truth of each line from exact arithmetic (Python fractions give the same answers:
// 2 + 3 = 5, 1 < 3 < 2 is false since 3 < 2 is), the refused chains and the errors.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/verify_chain.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/register_file.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

// The line written with one character per token: "<", ">", "#" (not equal), "{" (<=),
// "}" (>=), "/" (÷), "*" (×), "-" (minus), "i", "(", ")"; "!" is 0xFB followed by 6, a
// two-byte token that is not a relation.
std::vector<uint8_t> Tokens(std::string_view line) {
  std::vector<uint8_t> tokens;
  for (const char c : line) {
    switch (c) {
      case '=': tokens.push_back(0xA5); break;
      case '<': tokens.insert(tokens.end(), {0xFB, 0x01}); break;
      case '>': tokens.insert(tokens.end(), {0xFB, 0x02}); break;
      case '#': tokens.insert(tokens.end(), {0xFB, 0x03}); break;
      case '{': tokens.insert(tokens.end(), {0xFB, 0x04}); break;
      case '}': tokens.insert(tokens.end(), {0xFB, 0x05}); break;
      case '!': tokens.insert(tokens.end(), {0xFB, 0x06}); break;
      case '+': tokens.push_back(0xA6); break;
      case '-': tokens.push_back(0xA7); break;
      case '*': tokens.push_back(0xA8); break;
      case '/': tokens.push_back(0xA9); break;
      case '(': tokens.push_back(0x60); break;
      case ')': tokens.push_back(0xD0); break;
      case 'i': tokens.push_back(0x20); break;
      default: tokens.push_back(static_cast<uint8_t>(c)); break;  // digits and the point
    }
  }
  return tokens;
}

// Every test starts with the verify flag on and the main mode set to calculation; the complex test
// switches the mode after SetUp.
class VerifyChainTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    fw::IsVerify = 1;
    fw::MODE_Main = fw::ModeCalculation;
  }
  struct Outcome {
    uint8_t status;
    std::array<uint8_t, 28> record;
  };
  // Copies the tokens into a zeroed text buffer so the line ends in zero bytes, seeds R4 to R15
  // with 0xB4 to 0xBF, and after the call expects the stack pointer and each of those registers
  // back unchanged; returns the status and the 28-byte result record.
  Outcome Run(std::string_view line) {
    std::array<uint8_t, emu::CalcTextBytes> text{};
    const std::vector<uint8_t> tokens = Tokens(line);
    std::copy(tokens.begin(), tokens.end(), text.begin());
    std::span<uint8_t> rest(text);
    for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0xB0 + r);
    const emu::RegisterFile before = emu::Regs;
    Outcome outcome{};
    outcome.status = emu::CallCalcWithText(fw::VerifyRelationChain, rest, outcome.record.data());
    EXPECT_EQ(emu::Regs.SP, before.SP) << line;
    for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r << " of " << line;
    return outcome;
  }
  // The record (answer, 0).
  static std::array<uint8_t, 28> Record(const char* answer) {
    std::array<uint8_t, 28> record{};
    const fw::BcdNumber real = Num(answer), imaginary = Num("0");
    std::copy(real.begin(), real.end(), record.begin());
    std::copy(imaginary.begin(), imaginary.end(), record.begin() + fw::BcdBytes);
    return record;
  }
};

struct Case {
  const char* line;
  uint8_t status;
  const char* answer;  // the record's real part when status is 0
};


// Rules the table shows: 1<3<2 is 0 because 3<2 fails; mixing < with > or # with an order relation
// is refused with status 2, yet = may join >, as in 1=2>0, which is 0; a line with no relation, a
// two-byte token that is not a relation or a missing operand is also status 2; a division by zero
// anywhere is 3. Exact decimals make 0.1*3=0.3 true and 1/3=0.3333333333 false. Any failure leaves
// the record all zero.
TEST_F(VerifyChainTest, RealLinesAndChains) {
  const Case cases[] = {
      {"2+3=5", 0, "1"},       {"2+3=6", 0, "0"},        {"2+3#5", 0, "0"},      {"2+3}5", 0, "1"},
      {"1<2<3", 0, "1"},       {"1<3<2", 0, "0"},        {"1<2{2", 0, "1"},      {"3>2}2>1", 0, "1"},
      {"1=1<2", 0, "1"},       {"2=2=2", 0, "1"},        {"1<2=2", 0, "1"},      {"2<2", 0, "0"},
      {"2{2", 0, "1"},         {"2#2", 0, "0"},          {"1#2#1", 0, "1"},      {"0.1*3=0.3", 0, "1"},
      {"1/3=0.3333333333", 0, "0"},                      {"3>1<2", 2, nullptr},  {"1<2>0", 2, nullptr},
      {"1#2<3", 2, nullptr},   {"1<2#3", 2, nullptr},    {"1=2>0", 0, "0"},      {"1+2", 2, nullptr},
      {"5!6", 2, nullptr},     {"1+=2", 2, nullptr},     {"1/0=2", 3, nullptr},  {"2=1/0", 3, nullptr},
      {"1<2<1/0", 3, nullptr},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, c.status) << c.line;
    if (c.status == 0) {
      EXPECT_EQ(outcome.record, Record(c.answer)) << c.line;
    } else {
      EXPECT_EQ(outcome.record, (std::array<uint8_t, 28>{})) << c.line;
    }
  }
}

// In complex mode = and # compare real and imaginary parts together, while < or > on an operand
// with a nonzero imaginary part gives status 3; 1+0i<2 and a real chain still work.
TEST_F(VerifyChainTest, ComplexLinesCompareBothPartsForEqualityOnly) {
  fw::MODE_Main = fw::ModeComplex;
  const Case cases[] = {
      {"(1+i)=(1+i)", 0, "1"}, {"(1+i)#(1-i)", 0, "1"}, {"(1+i)=(1-i)", 0, "0"}, {"(1+i)#(1+i)", 0, "0"},
      {"2i=i+i", 0, "1"},      {"1+0i<2", 0, "1"},      {"(1+i)<2", 3, nullptr}, {"2>i", 3, nullptr},
      {"1<2<3", 0, "1"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, c.status) << c.line;
    if (c.status == 0) { EXPECT_EQ(outcome.record, Record(c.answer)) << c.line; }
  }
}

// BreakAtPoll(1) breaks at the first key poll, so the chain stops with status 1, LastKey holds
// 0x1004 and the record stays zero.
TEST_F(VerifyChainTest, ACDuringTheChainIsABreak) {
  fw::LastKey = 0;
  host_->BreakAtPoll(1);
  const Outcome outcome = Run("1<2<3");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(fw::LastKey, 0x1004);
  EXPECT_EQ(outcome.record, (std::array<uint8_t, 28>{}));
}

// ER4 holds the address of a little-endian word, here 0xC400; the routine steps it back by one to
// 0xC3FF, borrowing from the high byte, and leaves ER0 as it found it.
TEST_F(VerifyChainTest, StepTokenPointerBackKeepsER0) {
  constexpr uint16_t kWord = 0xC300;
  emu::EmuRam[kWord - emu::RamStart] = 0x00;
  emu::EmuRam[kWord + 1 - emu::RamStart] = 0xC4;
  emu::Regs.SetER(4, kWord);
  emu::Regs.SetER(0, 0x1234);
  fw::StepTokenPointerBack();
  EXPECT_EQ(emu::EmuRam[kWord - emu::RamStart], 0xFF);
  EXPECT_EQ(emu::EmuRam[kWord + 1 - emu::RamStart], 0xC3);
  EXPECT_EQ(emu::Regs.ER(0), 0x1234);
}

}  // namespace

// Token reading: fetch, skip, step back and digits over token strings in RAM, and the
// class table and the two predicates over every token code.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/eval/scan/token_reading.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// RAM address where the token strings under test are written.
constexpr uint16_t kText = 0xC100;

class TokenReadingTest : public EvalTest {
 protected:
  void PutText(const std::vector<uint8_t>& bytes, uint16_t at = kText) {
    // The offset is taken from RamStart, so every address given must lie inside emulated RAM.
    std::memcpy(&emu::EmuRam[at - emu::RamStart], bytes.data(), bytes.size());
  }
  // Sets a pattern in R4-R15 (ER14 = position) and returns the registers as they were.
  emu::RegisterFile Prepare(uint16_t position) {
    // 0x11 × r gives each register a distinct value, from 0x44 in R4 to 0xFF in R15, so a
    // clobbered register shows.
    for (unsigned r = 4; r < 16; ++r) Regs.R[r] = static_cast<uint8_t>(0x11 * r);
    Regs.SetER(14, position);
    return Regs;
  }
  // Checks that registers first to last and SP are unchanged from the snapshot.
  void ExpectKept(const emu::RegisterFile& before, unsigned first, unsigned last) {
    for (unsigned r = first; r <= last; ++r) EXPECT_EQ(Regs.R[r], before.R[r]) << "R" << r;
    EXPECT_EQ(Regs.SP, before.SP);
  }
};

// The class of a token code, typed from the class table: the two-byte groups first, then
// the low byte.
uint8_t ExpectedClass(uint16_t code) {
  // For codes without a handled lead byte, only the low byte decides. For example, 0xF1A6 falls in
  // the 0xA0 to 0xB7 range, giving class 2.
  const uint8_t lead = code >> 8, low = code & 0xFF;
  if (lead == 0xFB) {
    if (low <= 0x0F) return 10;
    if (low <= 0x1F) return 8;
    if (low <= 0x2F) return 7;
    return 15;
  }
  if (lead == 0xFD) return 6;
  // Every 0xFE and 0xFA code is class 3 whatever its low byte; every 0xFD code is class 6.
  if (lead == 0xFE || lead == 0xFA) return 3;
  struct Range {
    uint8_t first, last, cls;
  };
  // The ranges run without a gap from 0x00 to 0xFF, so every code gets a class and the failure
  // below is not reached.
  constexpr Range kLowByte[] = {
      {0x00, 0x00, 10}, {0x01, 0x1F, 15}, {0x20, 0x22, 6}, {0x23, 0x23, 10}, {0x24, 0x24, 5},
      {0x25, 0x25, 15}, {0x26, 0x2B, 4},  {0x2C, 0x2C, 9}, {0x2D, 0x3F, 4},  {0x40, 0x4F, 5},
      {0x50, 0x5F, 0},  {0x60, 0x9F, 1},  {0xA0, 0xB7, 2}, {0xB8, 0xBF, 3},  {0xC0, 0xC7, 1},
      {0xC8, 0xCF, 2},  {0xD0, 0xFF, 3},
  };
  for (const Range& r : kLowByte)
    if (low >= r.first && low <= r.last) return r.cls;
  ADD_FAILURE() << "no class for " << code;
  return 0xEE;
}

// ClassifyToken takes the code in ER0 and answers the class in R0, with Z set only for class 0. R1
// to R15 are kept. ASSERT stops at the first of 65536 possible mismatches.
TEST_F(TokenReadingTest, ClassifyTokenOverEveryCode) {
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    Regs.SetER(0, static_cast<uint16_t>(code));
    const emu::RegisterFile before = Prepare(0x1234);
    fw::ClassifyToken();
    const uint8_t expected = ExpectedClass(static_cast<uint16_t>(code));
    ASSERT_EQ(Regs.R[0], expected) << std::hex << code;
    ASSERT_EQ(Regs.Flag(emu::FlagZ), expected == 0) << std::hex << code;
    ASSERT_EQ(Regs.R[1], before.R[1]) << "R1 kept";
    ExpectKept(before, 2, 15);
  }
}

// TokenClassOf takes the code in ER2 and answers the class in R2, with Z set only for class 0. It
// also leaves the code in ER0.
TEST_F(TokenReadingTest, ClassEdgeCases) {
  struct Case {
    uint16_t token;
    uint8_t cls;
  };
  const Case cases[] = {{0x2C, 9},    {0x2D, 4},   {0x23, 10},  {0xFB01, 10}, {0xFB1A, 8}, {0xFB24, 7},
                        {0xFB30, 15}, {0xFD10, 6}, {0xC0, 1},   {0xC8, 2},    {0xDC, 3},   {0x25, 15},
                        {0x00, 10},   {0xFE13, 3}, {0xF1A6, 2}, {0xFA00, 3}};
  for (const Case& c : cases) {
    Regs.SetER(2, c.token);
    const emu::RegisterFile before = Prepare(0);
    fw::TokenClassOf();
    EXPECT_EQ(Regs.ER(0), c.token);
    EXPECT_EQ(Regs.R[2], c.cls) << std::hex << c.token;
    EXPECT_EQ(Regs.Flag(emu::FlagZ), c.cls == 0);
    ExpectKept(before, 4, 15);
  }
}

// Set A is the listed ranges and single codes and no other code. The answer is 1 or 0 in R0, with
// Z set when the code is outside the set.
TEST_F(TokenReadingTest, SetAIsExactlyTheSingleArgumentFunctionsBracketAndSign) {
  std::vector<bool> in_set(0x10000, false);
  for (uint16_t t = 0x60; t <= 0x69; ++t) in_set[t] = true;
  for (uint16_t t = 0x6C; t <= 0x7D; ++t) in_set[t] = true;
  for (const uint16_t t : {0x83, 0x84, 0x8F, 0x90, 0x91, 0xC0}) in_set[t] = true;
  for (uint16_t t = 0x95; t <= 0x9F; ++t) in_set[t] = true;
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    Regs.SetER(0, static_cast<uint16_t>(code));
    const emu::RegisterFile before = Prepare(0);
    fw::IsTokenInSetA();
    ASSERT_EQ(Regs.R[0], in_set[code] ? 1 : 0) << std::hex << code;
    ASSERT_EQ(Regs.Flag(emu::FlagZ), !in_set[code]);
    ExpectKept(before, 4, 15);
  }
}

TEST_F(TokenReadingTest, SetBHoldsTheTokensThatCompleteOrFollowAnOperand) {
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    const uint8_t cls = ExpectedClass(static_cast<uint16_t>(code));
    // Set B is classes 3 to 8, with 0xE9 left out even though its class (3) falls in range.
    const bool expected = code != 0xE9 && cls >= 3 && cls <= 8;
    Regs.SetER(0, static_cast<uint16_t>(code));
    Regs.SetER(2, static_cast<uint16_t>(code));
    const emu::RegisterFile before = Prepare(0);
    fw::IsTokenInSetB();
    ASSERT_EQ(Regs.R[0], expected ? 1 : 0) << std::hex << code;
    ASSERT_EQ(Regs.Flag(emu::FlagZ), !expected);
    ExpectKept(before, 4, 15);
  }
}

// FetchToken reads at ER14 and answers four things. ER0 holds the token and R2 its class. R3 holds
// the lead byte (0 for a one-byte token). ER14 moves past the token, including past the closing
// zero byte.
TEST_F(TokenReadingTest, FetchTokenReadsOneAndTwoByteTokens) {
  PutText({0xFE, 0x13, 0x31, 0xFB, 0x1A, 0x55, 0x00});
  struct Step {
    uint16_t token;
    uint8_t cls;
    uint8_t first_byte;
    uint16_t next;
  };
  const Step steps[] = {{0xFE13, 3, 0xFE, kText + 2},
                        {0x0031, 4, 0, kText + 3},
                        {0xFB1A, 8, 0xFB, kText + 5},
                        {0x0055, 0, 0, kText + 6},
                        {0x0000, 10, 0, kText + 7}};
  uint16_t position = kText;
  for (const Step& s : steps) {
    const emu::RegisterFile before = Prepare(position);
    fw::FetchToken();
    EXPECT_EQ(Regs.ER(0), s.token);
    EXPECT_EQ(Regs.R[2], s.cls);
    EXPECT_EQ(Regs.R[3], s.first_byte);
    EXPECT_EQ(Regs.Flag(emu::FlagZ), s.cls == 0);
    EXPECT_EQ(Regs.ER(14), s.next);
    ExpectKept(before, 4, 13);
    position = Regs.ER(14);
  }
  // Nothing behind the address: the end token.
  Prepare(0x0200);
  // The stale 0x7777 in ER0 shows that the end token is written, not left over.
  Regs.SetER(0, 0x7777);
  fw::FetchToken();
  EXPECT_EQ(Regs.ER(0), 0);
  EXPECT_EQ(Regs.R[2], 10);
}

TEST_F(TokenReadingTest, SkipTokenStepsAndStopsOutsideRam) {
  PutText({0x31, 0xF5, 0x10, 0x00});
  struct Case {
    uint16_t from;
    uint16_t to;
  };
  // The token from 0xEFFE ends at 0xEFFF, so the next position would be 0xF000 and the answer is
  // 0. A lone 0xFD at 0xEFFF has no second byte in range and also gives 0.
  PutText({0xFD, 0x30}, 0xEFFE);
  PutText({0xFD}, 0xEFFF);
  const Case cases[] = {
      {kText, kText + 1}, {kText + 1, kText + 3}, {kText + 3, kText + 4}, {0xEFFE, 0}, {0xEFFF, 0},
      {0x0300, 0}};
  for (const Case& c : cases) {
    // ER0 is preset to show that SkipToken only moves ER14 and does not return the token.
    Regs.SetER(0, 0xABCD);
    const emu::RegisterFile before = Prepare(c.from);
    fw::SkipToken();
    EXPECT_EQ(Regs.ER(14), c.to) << std::hex << c.from;
    EXPECT_EQ(Regs.ER(0), 0xABCD);
    ExpectKept(before, 4, 13);
  }
}

TEST_F(TokenReadingTest, PreviousTokenPositionNeverStepsBeforeTheStart) {
  // 31 | FD 30 | 32 | F0 41 | F1 42 | 33 | 00
  PutText({0x31, 0xFD, 0x30, 0x32, 0xF0, 0x41, 0xF1, 0x42, 0x33, 0x00});
  // The start address of each token, walked back from the zero byte at kText + 9. This shows F0 41
  // and F1 42 stepped over as two-byte tokens.
  const std::vector<uint16_t> starts = {kText, kText + 1, kText + 3, kText + 4, kText + 6, kText + 8};
  fw::ScanStartWord = kText;
  uint16_t position = kText + 9;
  for (auto expected = starts.rbegin(); expected != starts.rend(); ++expected) {
    const emu::RegisterFile before = Prepare(position);
    fw::PreviousTokenPosition();
    EXPECT_EQ(Regs.ER(14), *expected);
    // PreviousTokenPosition keeps R0 to R13 as well, a wider range than the fetch routines are
    // checked for.
    ExpectKept(before, 0, 13);
    position = Regs.ER(14);
  }
  Prepare(kText);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), 0) << "a step from the start gives 0, the end token";

  // A start inside a two-byte token is never passed: from start + 1 the answer is the
  // start, whatever byte lies before it.
  fw::ScanStartWord = kText + 5;
  Prepare(kText + 6);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), kText + 5);
  fw::ScanStartWord = kText + 6;
  Prepare(kText + 6);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), 0);
  Prepare(kText + 2);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), 0) << "a position before the start";

  // A start of 0 lies below every position; an unmapped position gives 0.
  fw::ScanStartWord = 0;
  Prepare(kText + 3);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), kText + 1);
  Prepare(0x0300);
  fw::PreviousTokenPosition();
  EXPECT_EQ(Regs.ER(14), 0);
}

// Digits 0x30 and 0x39 answer 0 and 9 with carry set. The tokens answering 0x0A (00, 23 and FB 01)
// are exactly the ones ExpectedClass puts in class 10. The others answer 0xFF; F0 35 is read as
// one two-byte token.
TEST_F(TokenReadingTest, ReadDigitToken) {
  PutText({0x30, 0x39, 0x00, 0x23, 0xFB, 0x01, 0x41, 0x2E, 0xF0, 0x35});
  struct Case {
    uint8_t answer;
    bool carry;
    uint16_t next;
  };
  const Case cases[] = {{0, true, kText + 1},     {9, true, kText + 2},     {0x0A, false, kText + 3},
                        {0x0A, false, kText + 4}, {0x0A, false, kText + 6}, {0xFF, false, kText + 7},
                        {0xFF, false, kText + 8}, {0xFF, false, kText + 10}};
  uint16_t position = kText;
  for (const Case& c : cases) {
    // ER2 is preset to show the routine keeps it.
    Regs.SetER(2, 0x5A5A);
    const emu::RegisterFile before = Prepare(position);
    fw::ReadDigitToken();
    EXPECT_EQ(Regs.R[0], c.answer) << std::hex << position;
    EXPECT_EQ(Regs.Flag(emu::FlagC), c.carry);
    EXPECT_EQ(Regs.ER(14), c.next);
    EXPECT_EQ(Regs.ER(2), 0x5A5A);
    ExpectKept(before, 4, 13);
    position = Regs.ER(14);
  }
}

}  // namespace

// Brackets added before a line runs: around a divisor that is an implicit product and
// around a natural fraction that follows an operand; lines that need none, cannot take
// them or are refused by the operand scan stay as they are.
#include "firmware/system/calc/implicit_brackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using Tokens = std::vector<uint8_t>;

constexpr uint8_t Open = 0x60, Close = 0xD0, Divide = 0xA9, Remainder = 0xAA, Times = 0xA8, Plus = 0xA6,
                  Negative = 0xC0, Comma = 0x2C, A = 0x41, Pi = 0x22;
// The natural fraction with numerator `n` and denominator `d` (one digit each).
Tokens FractionOf(uint8_t n, uint8_t d) {
  return {0xC8, 0x1D, 0x1A, n, 0x1B, 0x1A, d, 0x1B, 0x1E};
}

Tokens Join(std::initializer_list<Tokens> parts) {
  Tokens out;
  for (const Tokens& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

class ImplicitBracketsTest : public MachineTest {
 protected:
  Tokens Run(const Tokens& line) {
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    std::memcpy(emu::INPUTBUFTOP.Data(), line.data(), line.size());
    fw::AddImplicitBrackets();
    const uint8_t* bytes = emu::INPUTBUFTOP.Data();
    return Tokens(bytes, bytes + strnlen(reinterpret_cast<const char*>(bytes), 200));
  }
};

TEST_F(ImplicitBracketsTest, BracketsGoWhereTheLineReadsAsAProduct) {
  fw::MODE_Main = fw::ModeCalculation;
  struct Case {
    Tokens line, expected;
  };
  const Case cases[] = {
      // 1÷2A is 1÷(2A)
      {{0x31, Divide, 0x32, A}, {0x31, Divide, Open, 0x32, A, Close}},
      {{0x31, Remainder, 0x32, A}, {0x31, Remainder, Open, 0x32, A, Close}},
      // a leading sign goes inside
      {{0x31, Divide, Negative, 0x32, A}, {0x31, Divide, Open, Negative, 0x32, A, Close}},
      // the product ends at an operator
      {{0x31, Divide, 0x32, A, Plus, 0x33}, {0x31, Divide, Open, 0x32, A, Close, Plus, 0x33}},
      // 6÷2π÷3A: both divisors
      {{0x36, Divide, 0x32, Pi, Divide, 0x33, A},
       {0x36, Divide, Open, 0x32, Pi, Close, Divide, Open, 0x33, A, Close}},
      // a bracket group left open keeps the line's own closing
      {{0x31, Divide, 0x32, Open, 0x33}, {0x31, Divide, Open, 0x32, Open, 0x33}},
      // a fraction after an operand, alone and at the end of a divisor: "))"
      {Join({{0x32}, FractionOf(0x31, 0x33)}), Join({{0x32, Open}, FractionOf(0x31, 0x33), {Close}})},
      {Join({{0x31, Divide, 0x32}, FractionOf(0x31, 0x33)}),
       Join({{0x31, Divide, Open, 0x32, Open}, FractionOf(0x31, 0x33), {Close, Close}})},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.expected);
}

TEST_F(ImplicitBracketsTest, LinesThatNeedNoBracketsOrRefuseThemStay) {
  fw::MODE_Main = fw::ModeCalculation;
  const Tokens cases[] = {
      {0x31, Divide, 0x32},                    // a plain divisor
      {0x31, Divide, 0x32, Times, A},          // an explicit product
      {0x31, Divide, Open, 0x32, A, Close},    // already bracketed
      Join({{Plus}, FractionOf(0x31, 0x33)}),  // a fraction after an operator
      FractionOf(0x31, 0x33),                  // a fraction first
      {0x31, Divide, 0x32, A, Plus, 0x31, Divide, 0x32, Open, 0x33, Comma, 0x34, Close},
      // the second divisor's group ends on a comma it cannot take: nothing is added
  };
  for (const Tokens& line : cases) EXPECT_EQ(Run(line), line);
}

TEST_F(ImplicitBracketsTest, ALineAtTheLimitStaysAsItIs) {
  fw::MODE_Main = fw::ModeCalculation;
  // 1…1÷2A of n bytes becomes n + 2 bytes; the line limit is 200 with the terminator.
  for (std::size_t n : {std::size_t{196}, std::size_t{197}, std::size_t{198}, std::size_t{199}}) {
    Tokens line(n - 3, 0x31);
    line.insert(line.end(), {Divide, 0x32, A});
    const Tokens result = Run(line);
    if (n + 2 <= 199) {
      EXPECT_EQ(result.size(), n + 2) << n;
      EXPECT_EQ(result.back(), Close);
    } else {
      EXPECT_EQ(result, line) << n;
    }
  }
  // A cell's shorter limit: 50.
  fw::MODE_Main = fw::ModeSpreadsheet;
  Tokens line(45, 0x31);
  line.insert(line.end(), {Divide, 0x32, A});
  EXPECT_EQ(Run(line), line);
}

TEST_F(ImplicitBracketsTest, MarksCountClosingsBeforeOpenings) {
  fw::MODE_Main = fw::ModeCalculation;
  const Tokens line = Join({{0x31, Divide, 0x32}, FractionOf(0x31, 0x33)});
  std::vector<uint8_t> marks(line.size() + 2, 0xEE);
  Tokens bytes = line;
  bytes.push_back(0);
  EXPECT_TRUE(fw::MarkImplicitBrackets(fw::TokenLine(bytes), marks));
  std::vector<uint8_t> expected(line.size() + 2, 0);
  expected[2] = 1;            // "(" before the divisor
  expected[3] = 1;            // "(" before the fraction
  expected[line.size()] = 4;  // "))" after both
  EXPECT_EQ(marks, expected);
}

}  // namespace

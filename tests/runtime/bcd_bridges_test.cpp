// The bridges from native code to the number engine: operands in RAM pass in place,
// others travel on the emulated stack and come back; SP ends where it began.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <span>
#include <string>

#include "firmware/number/bcd_work_slot.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Maps an emulated address to its byte in EmuRam; the address must be at or above RamStart and
// inside the RAM array.
uint8_t* InRam(uint16_t address) {
  return &emu::EmuRam[address - emu::RamStart];
}

// Adds nothing to BcdTest; the subclass gives these tests their own suite name.
class BcdBridgesTest : public BcdTest {};

// Both operands already lie in RAM, so the bridge hands their addresses over as they are: the
// result addresses equal A and B, the sum lands at A and SP never moves.
TEST_F(BcdBridgesTest, NumbersInRamPassInPlace) {
  PutNumber(NumberAddressA, Num("1.5"));
  PutNumber(NumberAddressB, Num("2.25"));
  const uint16_t sp = Regs.SP;
  EXPECT_EQ(emu::CallBcdAdd(InRam(NumberAddressA), InRam(NumberAddressB)), 0);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_EQ(fw::BcdResultAddress, NumberAddressA);
  EXPECT_EQ(fw::BcdResult2Address, NumberAddressB);
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num("3.75")));
}

// A host operand is pushed as a 14-byte copy, so it sits at sp - 14, and the result is copied back
// into `local` before SP is restored.
TEST_F(BcdBridgesTest, HostNumbersTravelOnTheStack) {
  BcdNumber local = Num("6");
  PutNumber(NumberAddressB, Num("-4"));
  const uint16_t sp = Regs.SP;
  EXPECT_EQ(emu::CallBcdMul(local.data(), InRam(NumberAddressB)), 0);
  EXPECT_EQ(fw::BcdResultAddress, sp - 14) << "the first operand is pushed";
  EXPECT_EQ(fw::BcdResult2Address, NumberAddressB);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_TRUE(SameNumber(local, Num("-24")));

  // Both local: the second copy lies below the first and is dropped.
  const BcdNumber divisor = Num("0");
  local = Num("5");
  // With two host operands the second copy sits at sp - 28; dividing by zero answers 3, and the
  // copy-back still happens, so local holds BcdInvalidValue.
  EXPECT_EQ(emu::CallBcdDiv(local.data(), divisor.data()), 3);
  EXPECT_EQ(fw::BcdResult2Address, sp - 28);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_TRUE(SameNumber(local, fw::BcdInvalidValue));
}

TEST_F(BcdBridgesTest, ComparisonChangesNeitherOperand) {
  const BcdNumber first = Num("2.0000000000000000000001");
  const BcdNumber second = Num("2");
  const uint16_t sp = Regs.SP;
  // The difference far down the digits is not rounded away by the comparison, and both operands
  // come back unchanged.
  EXPECT_EQ(emu::CallBcdCompare(first.data(), second.data()), fw::BcdGreater);
  EXPECT_EQ(fw::BcdResultAddress, sp - 14);
  EXPECT_EQ(fw::BcdResult2Address, sp - 28);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_TRUE(SameNumber(first, Num("2.0000000000000000000001")));
  EXPECT_TRUE(SameNumber(second, Num("2")));
}

TEST_F(BcdBridgesTest, EachBridgeReachesItsRoutine) {
  struct OnOne {
    const char* name;
    uint8_t (*bridge)(uint8_t*);
    const char* operand;
    const char* expected;
    uint8_t answer;
  };
  // Each operand is a host local that is pushed, worked on in place and copied back; answer is the
  // routine's return byte, and "clear flag" answers 1 for a plain 3.
  const OnOne cases[] = {
      {"abs", emu::CallBcdAbs, "-2", "2", 0},
      {"negate", emu::CallBcdNegate, "2", "-2", 0},
      {"fraction part", emu::CallBcdFracPart, "-2.5", "-0.5", 0},
      {"snap", emu::CallBcdAdjustKeepFlag, "1.0000000000000000000003", "1", 0},
      {"clear flag", emu::CallBcdClearFlagNormalize, "3", "3", 1},
  };
  const uint16_t sp = Regs.SP;
  for (const OnOne& c : cases) {
    BcdNumber n = Num(c.operand);
    EXPECT_EQ(c.bridge(n.data()), c.answer) << c.name;
    EXPECT_TRUE(SameNumber(n, Num(c.expected))) << c.name;
    EXPECT_EQ(Regs.SP, sp) << c.name;
  }

  BcdNumber n = Num("1.23456");
  // Here 4 turns 1.23456 into 1.23.
  EXPECT_EQ(emu::CallBcdRoundDigits(4, n.data()), 0);
  EXPECT_TRUE(SameNumber(n, Num("1.23")));
  EXPECT_EQ(emu::CallBcdSetSmallInt(7, n.data()), 0);
  EXPECT_TRUE(SameNumber(n, Num("7")));
  // SetKind(5) makes the special value written "special:F5", and CallBcdKind reads the 5 back.
  EXPECT_EQ(emu::CallBcdSetKind(5, n.data()), 0);
  EXPECT_TRUE(SameNumber(n, Num("special:F5")));
  EXPECT_EQ(emu::CallBcdKind(n.data()), 5);
  emu::CallBcdFromByte(200, n.data());
  EXPECT_TRUE(SameNumber(n, Num("200")));
  EXPECT_EQ(emu::CallBcdSignOf(Num("-3").data()), fw::BcdSignNegative);
  // The exponent comes back as a 16-bit word, so -7 arrives as its two's-complement value 0xFFF9.
  EXPECT_EQ(emu::CallBcdExponentOf(Num("1.5e-7").data()), static_cast<uint16_t>(-7));
  EXPECT_EQ(emu::CallBcdAddAlt(n.data(), Num("0.5").data()), 0);
  EXPECT_TRUE(SameNumber(n, Num("200.5")));
  EXPECT_EQ(emu::CallBcdSubAlt(n.data(), Num("0.5").data()), 0);
  EXPECT_TRUE(SameNumber(n, Num("200")));

  // A pair is two 14-byte numbers back to back; CopyPair copies all 28 bytes, where CallBcdCopy
  // copies one number.
  std::array<uint8_t, 28> pair{}, source{};
  const BcdNumber re = Num("1.5"), im = Num("-2");
  std::memcpy(source.data(), re.data(), 14);
  std::memcpy(source.data() + 14, im.data(), 14);
  emu::CallBcdCopyPair(pair.data(), source.data());
  EXPECT_EQ(pair, source);
  BcdNumber copy{};
  emu::CallBcdCopy(copy.data(), re.data());
  EXPECT_EQ(copy, re);
  EXPECT_EQ(Regs.SP, sp);
}

TEST_F(BcdBridgesTest, ExactBridgesKeepFractions) {
  struct Case {
    const char* name;
    uint8_t (*bridge)(uint8_t*, const uint8_t*);
    BcdNumber first;
    BcdNumber second;
    BcdNumber expected;
  };
  // Results stay exact: 1/6 + 1/10 = 5/30 + 3/30 = 8/30 = 4/15, and 1/2 - 2 = -3/2, shown in mixed
  // form as -1 1/2. The pair 6 and 8 reduces to 3/4.
  const Case cases[] = {
      {"add", emu::CallBcdAddExact, Fraction("1/6"), Fraction("1/10"), Fraction("4/15")},
      {"subtract", emu::CallBcdSubExact, Fraction("1/2"), Num("2"), Fraction("-1 1/2")},
      {"multiply", emu::CallBcdMulExact, Fraction("2/3"), Fraction("3/4"), Fraction("1/2")},
      {"divide", emu::CallBcdExactDivCheck, Num("1"), Num("3"), Fraction("1/3")},
      {"divide by zero", emu::CallBcdExactDivCheck, Fraction("1/2"), Num("0"), fw::BcdInvalidValue},
      {"pair fraction", emu::CallBcdWholePairFraction, Num("6"), Num("8"), Fraction("3/4")},
  };
  const uint16_t sp = Regs.SP;
  for (const Case& c : cases) {
    BcdNumber n = c.first;
    // Only the invalid result answers 3; every other case answers 0.
    EXPECT_EQ(c.bridge(n.data(), c.second.data()), c.expected == fw::BcdInvalidValue ? 3 : 0) << c.name;
    EXPECT_TRUE(SameNumber(n, c.expected)) << c.name;
    EXPECT_EQ(Regs.SP, sp) << c.name;
  }
}

// The parts of an exact fraction come out as plain numbers, whether the fraction lies in RAM
// or in a host buffer.
TEST_F(BcdBridgesTest, FractionPartsComeOutPlain) {
  struct Case {
    const char* name;
    uint8_t (*bridge)(uint8_t*);
    const char* fraction;
    const char* expected;
  };
  const Case cases[] = {
      {"whole part", emu::CallBcdPartConvert0, "2 3/4", "2"},
      {"numerator", emu::CallBcdPartConvert1, "2 3/4", "3"},
      {"denominator", emu::CallBcdPartConvert2, "2 3/4", "4"},
      {"negative numerator", emu::CallBcdPartConvert1, "-5/7", "-5"},
      {"whole part of a proper fraction", emu::CallBcdPartConvert0, "5/7", "0"},
  };
  const uint16_t sp = Regs.SP;
  for (const Case& c : cases) {
    // Each case runs twice: once on a host copy that travels on the stack, once on the same
    // fraction in RAM, where it is worked on in place.
    BcdNumber local = Fraction(c.fraction);
    EXPECT_EQ(c.bridge(local.data()), 0) << c.name;
    EXPECT_TRUE(SameNumber(local, Num(c.expected))) << c.name;
    PutNumber(NumberAddressA, Fraction(c.fraction));
    EXPECT_EQ(c.bridge(InRam(NumberAddressA)), 0) << c.name;
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.expected))) << c.name << " in RAM";
    EXPECT_EQ(Regs.SP, sp) << c.name;
  }
  // A special value has no fraction parts, so the bridge answers 3.
  BcdNumber special = Num("special:F3");
  EXPECT_EQ(emu::CallBcdPartConvert2(special.data()), 3);
}

TEST_F(BcdBridgesTest, ComparisonOnCopies) {
  const BcdNumber half = Fraction("1/2");
  const BcdNumber point_five = Num("0.5");
  const BcdNumber close = Num("0.50000000000000000000001");
  const uint16_t sp = Regs.SP;
  // Values are compared across forms, so the fraction 1/2 equals the decimal 0.5; a special value
  // is not comparable with a number, and half is left as it was.
  EXPECT_EQ(emu::CallCompareOperandCopies(half.data(), point_five.data()), fw::BcdEqual);
  EXPECT_EQ(emu::CallCompareOperandCopies(close.data(), half.data()), fw::BcdGreater);
  EXPECT_EQ(emu::CallCompareOperandCopies(point_five.data(), Num("special:F3").data()), fw::BcdNotComparable);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_EQ(half, Fraction("1/2"));
}

// The bridge answers 1 exactly when the routine leaves Z set.
TEST_F(BcdBridgesTest, ClearFlagNormalizeReportsTheZeroFlag) {
  BcdNumber marked = Num("5");
  // A number marked with BcdCarriedFlag has the flag cleared, keeps its value, and the routine
  // leaves Z set, so the bridge answers 1.
  marked[0] |= fw::BcdCarriedFlag;
  EXPECT_EQ(emu::CallBcdClearFlagNormalize(marked.data()), 1);
  EXPECT_TRUE(SameNumber(marked, Num("5")));
  BcdNumber flagged = Num("5");
  flagged[0] = 0x55;  // above 0x4F: refused
  EXPECT_EQ(emu::CallBcdClearFlagNormalize(flagged.data()), 0);
  // A refused first byte is left as it was.
  EXPECT_EQ(flagged[0], 0x55);
}

// A stand-in for the evaluator's calculation entry: reads the text through the word at
// [ER0], rewrites its second character, advances the word by `advance` and fills the
// result record at [ER2].
uint16_t g_advance = 0;
void FakeCalculation() {
  // The text address is a little-endian word in RAM at ER0, and the advanced address is written
  // back the same way.
  const uint16_t word_address = Regs.ER(0);
  uint8_t* word = InRam(word_address);
  const uint16_t text = static_cast<uint16_t>(word[0] | word[1] << 8);
  *InRam(static_cast<uint16_t>(text + 1)) = 'X';
  const uint16_t advanced = static_cast<uint16_t>(text + g_advance);
  word[0] = static_cast<uint8_t>(advanced);
  word[1] = static_cast<uint8_t>(advanced >> 8);
  const BcdNumber seven = Num("7");
  std::memcpy(InRam(Regs.ER(2)), seven.data(), seven.size());
  // The bridge returns R0 as its answer, so CalculationOnAHostText expects 0x22.
  Regs.R[0] = 0x22;
}

// The host text is copied into emulated memory for the call; writes are copied back and the span
// moves on by the advance, here 4, so it starts at buffer + 4.
TEST_F(BcdBridgesTest, CalculationOnAHostText) {
  std::array<uint8_t, 200> buffer{};
  // Six bytes, so the terminating NUL goes along.
  std::memcpy(buffer.data(), "1+2:3", 6);
  std::span<uint8_t> text(buffer);
  std::array<uint8_t, 28> result;
  // 0xEE in every byte shows that the bridge clears the whole 28-byte record before the
  // calculation fills the first 14.
  result.fill(0xEE);
  g_advance = 4;
  const uint16_t sp = Regs.SP;
  EXPECT_EQ(emu::CallCalcWithText(FakeCalculation, text, result.data()), 0x22);
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_EQ(text.data(), buffer.data() + 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "1X2:3");
  EXPECT_TRUE(SameNumber(*reinterpret_cast<const BcdNumber*>(result.data()), Num("7")));
  for (unsigned i = 14; i < 28; ++i) EXPECT_EQ(result[i], 0) << "the record is cleared first";

  // From there, a short remainder of the buffer: read and written only within it, and an
  // advance past its end stops at the end.
  g_advance = 250;
  // rest is buffer[4..6], holding '3' and two NULs; the 'X' goes to buffer[5], and the advance of
  // 250 stops after 3 bytes at buffer + 7 with nothing left.
  std::span<uint8_t> rest = text.subspan(0, 3);
  emu::CallCalcWithText(FakeCalculation, rest, result.data());
  EXPECT_EQ(rest.size(), 0u);
  EXPECT_EQ(rest.data(), buffer.data() + 7);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "1X2:3X");
  EXPECT_EQ(Regs.SP, sp);
}

// A text already in RAM is used in place: the 'X' lands at kText + 1, turning "12*3" into "1X*3",
// and the span moves on by 2.
TEST_F(BcdBridgesTest, CalculationOnATextInRam) {
  constexpr uint16_t kText = 0x9B00;
  std::memcpy(InRam(kText), "12*3", 5);
  std::span<uint8_t> text(InRam(kText), 200);
  std::array<uint8_t, 28> result{};
  g_advance = 2;
  const uint16_t sp = Regs.SP;
  emu::CallCalcWithText(FakeCalculation, text, result.data());
  EXPECT_EQ(Regs.SP, sp);
  EXPECT_EQ(text.data(), InRam(kText + 2));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(InRam(kText))), "1X*3");
}

}  // namespace

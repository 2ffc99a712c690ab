/*
 * Checks the firmware's conversions between 32-bit unsigned integers and BCD numbers, and its
 * reduction of a degree angle into one turn. Each routine takes a pointer to a number's bytes and
 * changes that number in place. OnBothPlaces runs every case twice, once on a host copy and once
 * on the number stored in emulated RAM at NumberAddressA, and needs the same result both ways and
 * a balanced stack. The integer reader consumes its operand, so its tests check both the returned
 * integer and what is left in the number.
 */
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_int32_conversions.h"
#include "firmware/number/bcd_reduce_degrees.h"
#include "runtime/emu_memory.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

class NativeConversionTest : public BcdTest {
 protected:
  // The routines take a number in RAM in place and any other through a copy: both ways.
  template <typename Routine>
  void OnBothPlaces(const BcdNumber& start, Routine routine, const std::string& what,
                    const BcdNumber& expected) {
    // `local` is a new copy on each call, so the routine's in-place change never reaches `start`,
    // and the RAM run below begins from the same value.
    BcdNumber local = start;
    routine(local.data());
    EXPECT_TRUE(SameNumber(local, expected)) << what << " (host copy)";
    // PutNumber overwrites whatever an earlier case left at NumberAddressA, so each RAM run starts
    // from `start` and not from a previous result.
    PutNumber(NumberAddressA, start);
    routine(emu::EmuHostAddress(NumberAddressA));
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), expected)) << what << " (in RAM)";
    ExpectStackBalanced();
  }
};

TEST_F(NativeConversionTest, FromInt32GivesExactWholeNumbers) {
  struct Case {
    uint32_t value;
    const char* expected;
  };
  for (const Case& c : {Case{0, "0"}, Case{4294967295u, "4294967295"}, Case{256, "256"}, Case{1, "1"},
                        Case{65537, "65537"}, Case{16777216, "16777216"}}) {
    // The start value -7.5 is negative and fractional, so a result that kept its sign or any
    // fraction digit would differ from the whole number expected.
    OnBothPlaces(
        Num("-7.5"), [&](uint8_t* n) { fw::BcdFromInt32(n, c.value); }, std::to_string(c.value),
        Num(c.expected));
  }
  // SameNumber only compares values; this byte-for-byte check on a zero-filled buffer also fixes
  // the exact image BcdFromInt32 writes for 256.
  BcdNumber n{};
  fw::BcdFromInt32(n.data(), 256);
  EXPECT_EQ(n, (BcdNumber{0x02, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01}));
}

// The number is consumed: it ends holding its value divided by 2^24, whole part.
TEST_F(NativeConversionTest, ToInt32ReadsWholeNumbersByteByByte) {
  struct Case {
    const char* number;
    uint32_t expected;
    const char* left;
  };
  // What is left is the whole part of value / 2^24. For example 305419896 / 16777216 = 18.2 leaves
  // 18, 4294967295 leaves 255, and any value below 16777216 leaves 0.
  const Case cases[] = {
      {"4294967295", 0xFFFFFFFFu, "255"},
      {"1000", 1000, "0"},
      {"0", 0, "0"},
      {"256", 256, "0"},
      {"16777216", 0x01000000, "1"},
      {"305419896", 0x12345678, "18"},
  };
  for (const Case& c : cases) {
    uint32_t answer = 0;
    OnBothPlaces(
        Num(c.number), [&](uint8_t* n) { answer = fw::BcdToInt32(n); }, c.number, Num(c.left));
    EXPECT_EQ(answer, c.expected) << c.number;
  }
  // Round trip through both conversions.
  for (const uint32_t value : {7u, 65535u, 2147483648u, 4000000000u}) {
    BcdNumber n{};
    fw::BcdFromInt32(n.data(), value);
    EXPECT_EQ(fw::BcdToInt32(n.data()), value);
  }
}

TEST_F(NativeConversionTest, ReduceDegreesIntoOneTurn) {
  struct Case {
    const char* angle;
    const char* expected;
    uint8_t answer;
  };
  // Every numeric angle ends in [0, 360) with answer 0; for example -400.5 + 720 = 319.5. Only the
  // special:F2 operand becomes special:F3, with answer 3.
  const Case cases[] = {
      {"725", "5", 0},
      {"-30", "330", 0},
      {"-720", "0", 0},
      {"359.99999999999999999999", "0", 0},  // snapped to 360
      {"1e23", "0", 0},
      {"-1e23", "0", 0},
      {"0", "0", 0},
      {"360", "0", 0},
      {"90", "90", 0},
      {"-400.5", "319.5", 0},
      {"9.9999999999999999999999e22", "279", 0},  // the largest angle still reduced
      {"special:F2", "special:F3", 3},
  };
  for (const Case& c : cases) {
    // 0xFF is expected by no case, so a routine that never set the answer fails the check below.
    uint8_t answer = 0xFF;
    OnBothPlaces(
        Num(c.angle), [&](uint8_t* n) { answer = fw::BcdReduceDegrees(n); }, c.angle, Num(c.expected));
    EXPECT_EQ(answer, c.answer) << c.angle;
  }
}

// The angle is first made a plain decimal: the degree mark is dropped and a fraction
// evaluated.
TEST_F(NativeConversionTest, ReduceDegreesOfMarkedAndFractionAngles) {
  BcdNumber marked = Num("725");
  // Setting BcdCarriedFlag in the lead byte marks the number, and the expected 5 carries no mark.
  marked[0] |= fw::BcdCarriedFlag;
  OnBothPlaces(marked, fw::BcdReduceDegrees, "marked 725", Num("5"));
  OnBothPlaces(Fraction("-1/2"), fw::BcdReduceDegrees, "-1/2", Num("359.5"));
}

}  // namespace

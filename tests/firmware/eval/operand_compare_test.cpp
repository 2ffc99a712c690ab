// Comparison of two numbers in memory on conditioned copies.
#include <gtest/gtest.h>

#include "firmware/eval/operand_compare.h"
#include "firmware/number/bcd_number.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

class OperandCompareTest : public BcdTest {};

// The first two cases differ only in the 23rd significant digit. CompareOperandCopies reports
// Greater or Less for them, while CompareOperandCopiesB reports Equal. A fraction and a decimal of
// the same value compare Equal under both entries.
TEST_F(OperandCompareTest, CopiesAreConditionedAndCompared) {
  struct Case {
    BcdNumber first;
    BcdNumber second;
    uint8_t exact;  // CompareOperandCopies
    uint8_t user;   // CompareOperandCopiesB
  };
  const Case cases[] = {
      {Num("2.0000000000000000000001"), Num("2"), fw::BcdGreater, fw::BcdEqual},
      {Num("2"), Num("2.0000000000000000000001"), fw::BcdLess, fw::BcdEqual},
      {Fraction("1/2"), Num("0.5"), fw::BcdEqual, fw::BcdEqual},
      {Num("-1.6666666666666666666666"), Fraction("-1 2/3"), fw::BcdEqual, fw::BcdEqual},
      {Fraction("1/3"), Fraction("1/4"), fw::BcdGreater, fw::BcdGreater},
      {Marked("-5"), Num("3"), fw::BcdLess, fw::BcdLess},
      {Num("3"), Num("special:F3"), fw::BcdNotComparable, fw::BcdNotComparable},
      {Num("special:F1"), Num("3"), fw::BcdNotComparable, fw::BcdNotComparable},
  };
  for (const Case& c : cases) {
    // Each case runs through both entries, and the operands are placed again before each run, so
    // one entry's run cannot feed the next.
    for (const bool user : {false, true}) {
      PutNumber(NumberAddressA, c.first);
      PutNumber(NumberAddressB, c.second);
      // CallEntry also checks that XR4, QR8 (with ER14) and SP come back.
      const uint8_t relation = CallEntry(user ? fw::CompareOperandCopiesB : fw::CompareOperandCopies,
                                         NumberAddressA, NumberAddressB);
      EXPECT_EQ(relation, user ? c.user : c.exact) << BcdText(c.first) << " against " << BcdText(c.second);
      // Whole 14-byte arrays are compared here rather than through SameNumber, so every byte of
      // each operand must come back unchanged.
      EXPECT_EQ(NumberAt(NumberAddressA), c.first) << "the operands are not changed";
      EXPECT_EQ(NumberAt(NumberAddressB), c.second);
    }
  }
}

}  // namespace

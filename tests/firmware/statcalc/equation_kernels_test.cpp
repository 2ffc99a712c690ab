// The polynomial root kernels on the equation overlay, with the quantities their formulas
// need put in place by hand (values worked out from the polynomials named in each case).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>

#include "firmware/apps/matvcteqn_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/equation_kernels.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Result of CallCompareOperandCopies when both operands are equal.
constexpr uint8_t kEqual = 0x01;

uint16_t Coef(unsigned offset) {
  return static_cast<uint16_t>(fw::EqnCoefArea + offset);
}
uint16_t Work(unsigned offset) {
  return static_cast<uint16_t>(fw::EqnWorkArea + offset);
}
// Root records are 56 bytes apart in the work area. The real part is at offset 0, the imaginary
// part at 14 and the multiplicity at 28.
uint16_t Re(unsigned record) {
  return Work(56 * record);
}
uint16_t Im(unsigned record) {
  return Work(56 * record + 14);
}

// Four 56-byte records, 224 bytes, starting at the work area.
std::span<uint8_t> Records() {
  return std::span<uint8_t>(&emu::EmuRam[fw::EqnWorkArea - emu::RamStart], 4 * 56);
}

::testing::AssertionResult Equals(uint16_t address, const char* expected) {
  // Compared through the firmware's own comparison, so fractional forms such as "4 4/27" match by
  // value.
  const BcdNumber actual = NumberAt(address);
  const BcdNumber want = ExactValue(expected);
  if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " was expected";
}

void Multiplicity(unsigned record, uint8_t value) {
  // The multiplicity is byte 28 of the record, and byte 29 is cleared with it.
  emu::EmuRam[Work(56 * record + 28) - emu::RamStart] = value;
  emu::EmuRam[Work(56 * record + 29) - emu::RamStart] = 0;
}
uint8_t MultiplicityOf(unsigned record) {
  return emu::EmuRam[Work(56 * record + 28) - emu::RamStart];
}

// The monic quartic x^4 + A x^3 + B x^2 + C x + D in the work area, with s = A/4, -p and q.
void Quartic(const char* a, const char* b, const char* c, const char* d, const char* minus_p, const char* q) {
  // The 14-byte numbers sit at work offsets: A 238, B 252, C 266, D 280, s 224, -p 294 and q 308.
  PutNumber(Work(238), ExactValue(a));
  PutNumber(Work(252), ExactValue(b));
  PutNumber(Work(266), ExactValue(c));
  PutNumber(Work(280), ExactValue(d));
  BcdNumber shift = ExactValue(a);
  const BcdNumber four = Num("4");
  // s is A/4, produced by the firmware's exact division. Every case here has A = 0, so s is 0.
  emu::CallBcdExactDivCheck(shift.data(), four.data());
  PutNumber(Work(224), shift);
  PutNumber(Work(294), ExactValue(minus_p));
  PutNumber(Work(308), ExactValue(q));
}

class EquationKernelsTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    // Zeroes 672 bytes from the coefficient area, so no test sees numbers left by the previous
    // one.
    std::memset(&emu::EmuRam[fw::EqnCoefArea - emu::RamStart], 0, 3 * 224);
    fw::MODE_Main = fw::ModeEquation;
    // Starts each test in equation mode with complex results off. Tests switch these flags
    // themselves.
    fw::IsSetupEqnComplexResult = 0;
  }
};

TEST_F(EquationKernelsTest, DiscriminantTerm) {
  PutNumber(Coef(56), Num("3"));
  PutNumber(Coef(70), Num("2"));
  // The return value 0 is the status. The value itself is read back from Coef(84).
  EXPECT_EQ(fw::PolyDiscriminantTerm(), 0);
  EXPECT_TRUE(Equals(Coef(84), "4 4/27"));  // (4 x 27 + 4) / 27
}

// (x - 1)^3 (x + 3) = x^4 - 6x^2 + 8x - 3: both invariants vanish, and the triple root 1
// comes first, then -3.
TEST_F(EquationKernelsTest, TripleRootOfAQuartic) {
  // With A = 0, p is B = -6, so -p is 6, and q is C = 8.
  Quartic("0", "-6", "8", "-3", "6", "8");
  // Returns 1 here, and both quantities at Work(420) and Work(434) come out zero.
  EXPECT_EQ(fw::PolyPrepareCubicTerms(), 1);
  EXPECT_TRUE(Equals(Work(420), "0"));
  EXPECT_TRUE(Equals(Work(434), "0"));
  // Writes two records and returns their count.
  EXPECT_EQ(fw::PolyTestRootTerms(Records(), 0), 2);
  EXPECT_TRUE(Equals(Re(0), "1"));
  EXPECT_TRUE(Equals(Re(1), "-3"));
  // A quartic whose terms are not a triple root: x^4 - 6x^2 + 8x - 4.
  std::memset(&emu::EmuRam[fw::EqnWorkArea - emu::RamStart], 0, 112);
  Quartic("0", "-6", "8", "-4", "6", "8");
  EXPECT_EQ(fw::PolyPrepareCubicTerms(), 0);
  EXPECT_EQ(fw::PolyTestRootTerms(Records(), 0), 0);
}

// x^3 - 3x + 2 = (x - 1)^2 (x + 2): P3 = 3B - A^2 = -9, Q = 27C = 54.
TEST_F(EquationKernelsTest, DoubleRootOfACubic) {
  // The cubic's coefficients at Coef 14, 28 and 42, then P3 at 56 and Q at 70. The checks then
  // read the roots from the records.
  PutNumber(Coef(14), Num("0"));
  PutNumber(Coef(28), Num("-3"));
  PutNumber(Coef(42), Num("2"));
  PutNumber(Coef(56), Num("-9"));
  PutNumber(Coef(70), Num("54"));
  // Returns 1 and writes the single root -2 before the double root 1.
  EXPECT_EQ(fw::PolyRootPairFromCoefficients(Records()), 1);
  EXPECT_TRUE(Equals(Re(0), "-2"));
  EXPECT_TRUE(Equals(Re(1), "1"));
  // x^3 - 3x + 3 has no double root.
  PutNumber(Coef(42), Num("3"));
  // With C = 3, Q = 27C = 81, while P3 stays 3B - A^2 = -9.
  PutNumber(Coef(70), Num("81"));
  EXPECT_EQ(fw::PolyRootPairFromCoefficients(Records()), 0);
}

// x^4 - 2x^2 + 1 = (x - 1)^2 (x + 1)^2 and x^4 + 2x^2 + 1 = (x^2 + 1)^2.
TEST_F(EquationKernelsTest, TwoDoubleRoots) {
  // B = -2 gives -p = 2. C = 0 gives q = 0.
  Quartic("0", "-2", "0", "1", "2", "0");
  EXPECT_EQ(fw::PolyRootPairFromSquareRoot(Records()), 2);
  EXPECT_TRUE(Equals(Re(0), "1"));
  EXPECT_TRUE(Equals(Re(1), "-1"));

  Quartic("0", "2", "0", "1", "-2", "0");
  // With complex results off, (x^2 + 1)^2 returns 4 and no roots are checked.
  EXPECT_EQ(fw::PolyRootPairFromSquareRoot(Records()), 4);
  fw::IsSetupEqnComplexResult = 1;
  std::memset(&emu::EmuRam[fw::EqnWorkArea - emu::RamStart], 0, 112);
  Quartic("0", "2", "0", "1", "-2", "0");
  // With complex results on, the same quartic returns 2 and writes the records 0 + i and its
  // conjugate.
  EXPECT_EQ(fw::PolyRootPairFromSquareRoot(Records()), 2);
  EXPECT_TRUE(Equals(Re(0), "0"));
  EXPECT_TRUE(Equals(Im(0), "1"));
  EXPECT_TRUE(Equals(Im(1), "-1"));
  fw::MODE_Main = fw::ModeInequality;
  Quartic("0", "2", "0", "1", "-2", "0");
  // Inequality mode returns 0 for the same quartic even with complex results on.
  EXPECT_EQ(fw::PolyRootPairFromSquareRoot(Records()), 0);
}

TEST_F(EquationKernelsTest, DuplicatesMergeAndRootsSort) {
  struct Root {
    const char* re;
    const char* im;
  };
  auto put = [](std::initializer_list<Root> roots) {
    // Clears all four records, then writes each root with multiplicity 1.
    std::memset(&emu::EmuRam[fw::EqnWorkArea - emu::RamStart], 0, 224);
    unsigned i = 0;
    for (const Root& r : roots) {
      PutNumber(Re(i), Num(r.re));
      PutNumber(Im(i), Num(r.im));
      Multiplicity(i, 1);
      ++i;
    }
  };
  put({{"1", "0"}, {"3", "0"}, {"3", "0"}});
  // 1, 3, 3 merge into two records: 3 first with multiplicity 2, then 1.
  EXPECT_EQ(fw::MarkDuplicateRoots(Records(), 3), 2);
  EXPECT_TRUE(Equals(Re(0), "3"));
  EXPECT_EQ(MultiplicityOf(0), 2);
  EXPECT_TRUE(Equals(Re(1), "1"));
  EXPECT_EQ(MultiplicityOf(1), 1);

  put({{"1", "2"}, {"1", "-2"}, {"5", "0"}});
  // Distinct roots stay three records. The real root 5 comes before the pair 1+2i, 1-2i, with the
  // positive imaginary part first.
  EXPECT_EQ(fw::MarkDuplicateRoots(Records(), 3), 3);
  EXPECT_TRUE(Equals(Re(0), "5"));
  EXPECT_TRUE(Equals(Im(1), "2"));
  EXPECT_TRUE(Equals(Im(2), "-2"));

  put({{"-1", "0"}, {"2", "0"}, {"-1", "0"}, {"0.5", "0"}});
  fw::MODE_Main = fw::ModeInequality;
  EXPECT_EQ(fw::MarkDuplicateRoots(Records(), 4), 6);  // 2, 0.5, -1 twice: the double root last
  EXPECT_TRUE(Equals(Re(2), "-1"));

  put({{"7", "0"}});
  // A count of 0 reads nothing, returns 0 and leaves the record untouched.
  EXPECT_EQ(fw::MarkDuplicateRoots(Records(), 0), 0);
  EXPECT_TRUE(Equals(Re(0), "7"));
  // More than four records are never read.
  EXPECT_EQ(fw::MarkDuplicateRoots(Records().first(56), 1), 1);
}

TEST_F(EquationKernelsTest, RealRootsInDescendingOrder) {
  // Each row gives three inputs for Re(0..2), then the values expected at Coef 14, 28 and 42,
  // largest first. For example, 0, 4, -4 gives 4, 0, -4.
  const char* cases[][6] = {
      {"2", "-3", "1", "2", "1", "-3"}, {"-3", "2", "1", "2", "1", "-3"},
      {"1", "1", "5", "5", "1", "1"},   {"0", "4", "-4", "4", "0", "-4"},
      {"4", "0", "9", "9", "4", "0"},   {"-1", "-2", "-3", "-1", "-2", "-3"},
  };
  for (const auto& c : cases) {
    PutNumber(Re(0), Num(c[0]));
    PutNumber(Re(1), Num(c[1]));
    PutNumber(Re(2), Num(c[2]));
    fw::EquationWorkVariantA();
    EXPECT_TRUE(Equals(Coef(14), c[3])) << c[0] << c[1] << c[2];
    EXPECT_TRUE(Equals(Coef(28), c[4])) << c[0] << c[1] << c[2];
    EXPECT_TRUE(Equals(Coef(42), c[5])) << c[0] << c[1] << c[2];
  }
  PutNumber(Re(0), ExactValue("1/3"));
  PutNumber(Re(1), Num("0.5"));
  // The two-value form orders 1/3 and 0.5 the same way, placing 0.5 before 1/3.
  fw::EquationWorkVariantB();
  EXPECT_TRUE(Equals(Coef(14), "0.5"));
  EXPECT_TRUE(Equals(Coef(28), "1/3"));
}

}  // namespace

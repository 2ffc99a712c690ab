// Multiplication, division, square root, reciprocal and square on the work slots.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// -1 is outside the uint8_t range, so it cannot be a digit byte. As extension_in it leaves
// BcdExtensionDigits as it was; as extension_out it skips the check.
constexpr int kAny = -1;  // the extension digits are not pinned

// One worker call: the W0 and W1 operand texts, optional extension digits going in and coming out,
// and the expected W0 value compared through SameNumber.
struct Case {
  void (*worker)();
  const char* name;
  const char* w0;
  const char* w1;
  int extension_in;  // BcdExtensionDigits before the call
  const char* expected;
  int extension_out;
};

// Fills both the worker and name fields from one identifier, so the name reported in failures
// matches the function called.
#define WORKER(w) fw::w, #w

// The bytes of the work area that a worker must leave alone, for comparison afterwards.
using AreaBytes = std::array<uint8_t, 0x76>;
// The snapshot starts at W0's bytes and spans 0x76 bytes, through the temporaries T0-T2 that end
// the area.
AreaBytes SnapshotArea() {
  AreaBytes bytes;
  std::memcpy(bytes.data(), fw::SlotW0.Bytes(), bytes.size());
  return bytes;
}
// Whether the work-area bytes from `from` up to `to` are as the snapshot holds them.
bool SameRange(const AreaBytes& before, uint16_t from, uint16_t to) {
  // Ranges are given as addresses with the area based at 0x9000, so from - 0x9000 is the offset
  // into the snapshot. The end address is exclusive, and both ends must lie within 0x9000 to
  // 0x9076. For example, 0x9014 to 0x9022 is W1's 14 bytes.
  return std::memcmp(before.data() + (from - 0x9000), fw::SlotW0.Bytes() + (from - 0x9000), to - from) == 0;
}

class MultiplyDivideTest : public BcdTest {
 protected:
  // Fills the work area with a pattern so that what a worker leaves alone shows.
  void SetUp() override {
    BcdTest::SetUp();
    // Byte i gets 0x11 times (i mod 9), so the values 0x00 to 0x88 repeat every nine bytes and do
    // not line up with the 14-byte slots. A write shows as a changed byte unless it stores the
    // same value.
    for (unsigned i = 0; i < 0x76; ++i) fw::SlotW0.Bytes()[i] = static_cast<uint8_t>(0x11 * (i % 9));
  }
  // The cases share one work area and are not reset between them, so each worker sees whatever the
  // previous case left beyond W0 and W1. With kAny, BcdExtensionDigits also carries over.
  void RunCases(const Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      const Case& c = cases[i];
      fw::SlotW0.Set(Num(c.w0));
      fw::SlotW1.Set(Num(c.w1));
      if (c.extension_in != kAny) fw::BcdExtensionDigits = static_cast<uint8_t>(c.extension_in);
      c.worker();
      const std::string what = std::string(c.name) + "(" + c.w0 + ", " + c.w1 + ")";
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << what;
      if (c.extension_out != kAny) {
        EXPECT_EQ(fw::BcdExtensionDigits, c.extension_out) << what;
      }
      ExpectStackBalanced();
    }
  }
};

// Twenty-three nines, the largest mantissa.
constexpr const char* kNines = "9.9999999999999999999999";

TEST_F(MultiplyDivideTest, Products) {
  // BcdExtensionDigits ends with the two digits cut off below the 23 kept. For example,
  // 2.0000000000000000000001e5 × 3.33 = 6.660000000000000000000333e5 keeps …0003e5 and leaves
  // 0x33. The wide member also reads the incoming digits, so 1 × kNines becomes 10 with 0x99 but
  // stays kNines with 0x00. Beyond exponent 99 the error value results for either sign; below
  // 1e-99 the product becomes zero.
  const Case cases[] = {
      {WORKER(BcdMultiplyWorker), "2", "3", kAny, "6", 0x00},
      {WORKER(BcdMultiplyWorker), "1.2345678901234567890123", "9.8765432109876543210987", kAny,
       "12.193263113702179522617", 0x97},
      {WORKER(BcdMultiplyWorker), kNines, kNines, kAny, "99.999999999999999999998", kAny},
      {WORKER(BcdMultiplyWorker), "2e5", "3.33", kAny, "6.66e5", 0x00},
      {WORKER(BcdMultiplyWorker), "2.0000000000000000000001e5", "3.33", kAny, "6.6600000000000000000003e5",
       0x33},
      {WORKER(BcdMultiplyWorker), "-1.5", "4", kAny, "-6", kAny},
      {WORKER(BcdMultiplyWorker), "-3", "-4", kAny, "12", kAny},
      {WORKER(BcdMultiplyWorker), "1e50", "1e49", kAny, "1e99", kAny},
      {WORKER(BcdMultiplyWorker), "2e50", "5e49", kAny, "special:F3", kAny},
      {WORKER(BcdMultiplyWorker), "-2e50", "5e49", kAny, "special:F3", kAny},
      {WORKER(BcdMultiplyWorker), "1e-50", "1e-49", kAny, "1e-99", kAny},
      {WORKER(BcdMultiplyWorker), "1e-50", "9.9e-50", kAny, "0", kAny},
      {WORKER(BcdMultiplyWorker), "-1e-50", "9.9e-50", kAny, "0", kAny},
      {WORKER(BcdMultiplyWorker), "1e-99", "1e-99", kAny, "0", kAny},  // the exponent wraps
      {WORKER(BcdMultiplyWorker), "0", "5", kAny, "0", kAny},
      {WORKER(BcdMultiplyWorker), "5", "0", kAny, "0", kAny},
      {WORKER(BcdMultiplyWideWorker), "1", kNines, 0x99, "10", 0x88},
      {WORKER(BcdMultiplyWideWorker), "1", kNines, 0x00, kNines, kAny},
      {WORKER(BcdMultiplyWideWorker), "0.43429448190325182765112", "2.5", 0x89, "1.0857362047581295691278",
       0x22},
      {WORKER(BcdSquareWorker), "1.2345678901234567890123", "7", kAny, "1.5241578753238836750494", kAny},
      {WORKER(BcdSquareWorker), "-3", "7", kAny, "9", kAny},
      {WORKER(BcdSquareWorker), "9.9999999999999999999999e49", "7", kAny, "9.9999999999999999999998e99",
       kAny},
      {WORKER(BcdSquareWorker), "1e50", "7", kAny, "special:F3", kAny},
      {WORKER(BcdSquareWorker), "1e-50", "7", kAny, "0", kAny},
  };
  RunCases(cases, std::size(cases));
}

// Division leaves only the next quotient digit, in the high nibble of BcdExtensionDigits. So 2 / 3
// keeps 23 sixes and leaves 0x60, and 1 / 7 leaves 0x70, while exact quotients replace the 0x55
// preset with 0x00. The alternate member divides W1 by W0, so in its rows 0 with 5 is the error
// value and 5 with 0 gives zero.
TEST_F(MultiplyDivideTest, Quotients) {
  // The wide member takes W0's incoming extension digits as two further dividend digits. 1 with
  // 0x99 is 1 + 9.9e-23, whose third is 0.333…3 + 3.3e-23. The last kept digit therefore becomes
  // 6, and the next digit, also 6, gives 0x60.
  const Case cases[] = {
      {WORKER(BcdDivideWorker), "6", "3", 0x55, "2", 0x00},
      {WORKER(BcdDivideWorker), "7", "1.4", 0x55, "5", 0x00},
      {WORKER(BcdDivideWorker), "2", "3", 0x55, "0.66666666666666666666666", 0x60},
      {WORKER(BcdDivideWorker), "1", "7", kAny, "0.14285714285714285714285", 0x70},
      {WORKER(BcdDivideWorker), "1.5", "2.5", kAny, "0.6", kAny},
      {WORKER(BcdDivideWorker), "-6", "3", kAny, "-2", kAny},
      {WORKER(BcdDivideWorker), "-6", "-3", kAny, "2", kAny},
      {WORKER(BcdDivideWorker), "6", "-3", kAny, "-2", kAny},
      {WORKER(BcdDivideWorker), "1e99", "0.1", kAny, "special:F3", kAny},
      {WORKER(BcdDivideWorker), "9e99", "0.99", kAny, "9.0909090909090909090909e99", kAny},
      {WORKER(BcdDivideWorker), "1e-99", "2", kAny, "0", kAny},
      {WORKER(BcdDivideWorker), "1e-99", "1", kAny, "1e-99", kAny},
      {WORKER(BcdDivideWorker), "5", "0", kAny, "special:F3", kAny},
      {WORKER(BcdDivideWorker), "0", "0", kAny, "special:F3", kAny},
      {WORKER(BcdDivideWorker), "0", "5", kAny, "0", kAny},
      {WORKER(BcdDivideWideWorker), "1", "3", 0x99, "0.33333333333333333333336", 0x60},
      {WORKER(BcdDivideWideWorker), "2.9999999999999999999999", "3", 0x99, "0.99999999999999999999999", 0x90},
      {WORKER(BcdDivideAltWorker), "0", "5", kAny, "special:F3", kAny},
      {WORKER(BcdDivideAltWorker), "5", "0", kAny, "0", kAny},
      {WORKER(BcdReciprocalWorker), "3", "7", kAny, "0.33333333333333333333333", kAny},
      {WORKER(BcdReciprocalWorker), "-2.5e10", "7", kAny, "-4e-11", kAny},
      {WORKER(BcdReciprocalWorker), "1e-99", "7", kAny, "1e99", kAny},
      {WORKER(BcdReciprocalWorker), "9.99e-99", "7", kAny, "1.001001001001001001001e98", kAny},
      {WORKER(BcdReciprocalWorker), "1e99", "7", kAny, "1e-99", kAny},
      {WORKER(BcdReciprocalWorker), "2e99", "7", kAny, "0", kAny},
      {WORKER(BcdReciprocalWorker), "0", "7", kAny, "special:F3", kAny},
  };
  // In the reciprocal rows 2e99 turns into 5e-100, below the smallest exponent and hence zero.
  // 1e-99 turns into 1e99, the top of the range.
  RunCases(cases, std::size(cases));
}

TEST_F(MultiplyDivideTest, SquareRoots) {
  // Odd exponents (40, 2e11, 1e-99) work as well as even ones. The …0088 mantissa at even
  // exponents from -98 to 80 gives the same root digits each time, with the exponent halved.
  const Case cases[] = {
      {WORKER(BcdSqrtWorker), "4", "7", kAny, "2", kAny},
      {WORKER(BcdSqrtWorker), "9e10", "7", kAny, "3e5", kAny},
      {WORKER(BcdSqrtWorker), "0.0144", "7", kAny, "0.12", kAny},
      {WORKER(BcdSqrtWorker), "2.25e-98", "7", kAny, "1.5e-49", kAny},
      {WORKER(BcdSqrtWorker), "4e-2", "7", kAny, "0.2", kAny},
      {WORKER(BcdSqrtWorker), "2", "7", kAny, "1.4142135623730950488016", kAny},
      {WORKER(BcdSqrtWorker), "2e11", "7", kAny, "4.4721359549995793928183e5", kAny},
      {WORKER(BcdSqrtWorker), "1e-99", "7", kAny, "3.1622776601683793319988e-50", kAny},
      {WORKER(BcdSqrtWorker), "9.9999999999999999999999e99", "7", kAny, "9.9999999999999999999999e49", kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088", "7", kAny, "1.4142135623730950488047", kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088e20", "7", kAny, "1.4142135623730950488047e10", kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088e80", "7", kAny, "1.4142135623730950488047e40", kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088e-2", "7", kAny, "1.4142135623730950488047e-1", kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088e-40", "7", kAny, "1.4142135623730950488047e-20",
       kAny},
      {WORKER(BcdSqrtWorker), "2.0000000000000000000088e-98", "7", kAny, "1.4142135623730950488047e-49",
       kAny},
      {WORKER(BcdSqrtWorker), "0", "7", kAny, "0", kAny},
  };
  RunCases(cases, std::size(cases));
}

TEST_F(MultiplyDivideTest, SpecialOperandsPassThrough) {
  // A special value in W0 wins over one in W1, and a special value in W1 alone is copied into W0.
  const Case cases[] = {
      {WORKER(BcdMultiplyWorker), "special:F3", "special:F5", kAny, "special:F3", kAny},
      {WORKER(BcdMultiplyWorker), "2", "special:F5", kAny, "special:F5", kAny},
      {WORKER(BcdMultiplyWideWorker), "2", "special:F5", kAny, "special:F5", kAny},
      {WORKER(BcdDivideWorker), "special:F3", "0", kAny, "special:F3", kAny},
      {WORKER(BcdDivideWorker), "2", "special:F5", kAny, "special:F5", kAny},
      {WORKER(BcdDivideWideWorker), "special:F1", "2", kAny, "special:F1", kAny},
      // The alternate member tests before it exchanges: W0 still wins.
      {WORKER(BcdDivideAltWorker), "special:F1", "special:F5", kAny, "special:F1", kAny},
      {WORKER(BcdDivideAltWorker), "2", "special:F5", kAny, "special:F5", kAny},
      // The one-operand workers never look at W1.
      {WORKER(BcdSqrtWorker), "special:F2", "special:F5", kAny, "special:F2", kAny},
      {WORKER(BcdReciprocalWorker), "special:F2", "special:F5", kAny, "special:F2", kAny},
      {WORKER(BcdSquareWorker), "special:F2", "special:F5", kAny, "special:F2", kAny},
  };
  for (const Case& c : cases) {
    fw::SlotW0.Set(Num(c.w0));
    fw::SlotW1.Set(Num(c.w1));
    const AreaBytes before = SnapshotArea();
    c.worker();
    const std::string what = std::string(c.name) + "(" + c.w0 + ", " + c.w1 + ")";
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.expected))) << what;
    // Every byte after W0 must match the snapshot, so the worker writes nothing beyond W0 on this
    // path.
    EXPECT_TRUE(SameRange(before, 0x900E, 0x9076)) << what << ": W1 onwards changed";
    ExpectStackBalanced();
  }
}

// What the multiplication leaves besides the product: W1, W3 and the temporaries as they
// were, the multiplier's mantissa in W2 with the low byte of its exponent word below it.
TEST_F(MultiplyDivideTest, MultiplicationKeepsTheCallersSlots) {
  for (void (*worker)() : {fw::BcdMultiplyWorker, fw::BcdSquareWorker}) {
    fw::SlotW0.Set(Num("2e5"));
    fw::SlotW1.Set(Num("3.33"));
    const AreaBytes before = SnapshotArea();
    worker();
    // The square worker multiplies W0 by a copy of itself placed in W1, so W1 ends as 2e5 instead
    // of the 3.33 put there.
    if (worker == fw::BcdMultiplyWorker) {
      EXPECT_TRUE(SameRange(before, 0x9014, 0x9022));  // W1
    } else {
      EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("2e5")));
    }
    EXPECT_TRUE(SameRange(before, 0x900E, 0x900F));  // the single bytes, BcdShiftCount aside
    EXPECT_TRUE(SameRange(before, 0x9010, 0x9014));
    EXPECT_TRUE(SameRange(before, 0x9022, 0x9028));
    EXPECT_TRUE(SameRange(before, 0x9036, 0x9076));  // the single bytes, W3, T0-T2
    // For 2e5 this is exponent word 0x0005 and the 24-digit mantissa 0, 2, then zeros, for both
    // workers.
    EXPECT_EQ(fw::SlotW2.ExponentWord(), 0x0005);
    EXPECT_EQ(fw::SlotW2.ReadMantissa(), MantissaOf("020000000000000000000000"));
    ExpectStackBalanced();
  }
}

TEST_F(MultiplyDivideTest, DivisionKeepsTheCallersSlots) {
  fw::SlotW0.Set(Num("1"));
  fw::SlotW1.Set(Num("7"));
  AreaBytes before = SnapshotArea();
  fw::BcdDivideWorker();
  EXPECT_TRUE(SameRange(before, 0x9014, 0x9022));  // W1
  EXPECT_TRUE(SameRange(before, 0x9036, 0x9076));  // W3 and the temporaries
  // For 1 / 7, W2 ends with a zero first byte and the first 24 quotient digits; the digit after
  // them, 7, is in BcdExtensionDigits.
  EXPECT_EQ(fw::SlotW2.Bytes()[0], 0);
  EXPECT_EQ(fw::BcdExtensionDigits, 0x70);
  EXPECT_EQ(fw::SlotW2.ReadMantissa(), MantissaOf("014285714285714285714285"))
      << "the first 24 quotient digits, q1 = 0 leading";

  // The alternate member leaves the divisor in W1; the reciprocal leaves the operand.
  fw::SlotW0.Set(Num("1.5"));
  // The result 1.666… is 2.5 / 1.5, which shows that the alternate member divides W1 by W0.
  fw::SlotW1.Set(Num("2.5"));
  fw::BcdDivideAltWorker();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("1.6666666666666666666666")));
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("1.5")));
  // The reciprocal takes its operand from W0 alone.
  fw::SlotW0.Set(Num("3"));
  fw::BcdReciprocalWorker();
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("3")));

  // Division by zero: W3 untouched, W1 and W2's exponent word as they were on the way in;
  // R0 and the flags as the error value's setting leaves them.
  for (void (*worker)() : {fw::BcdDivideWorker, fw::BcdReciprocalWorker}) {
    fw::SlotW0.Set(Num("5"));
    fw::SlotW1.Set(Num("0"));
    // The reciprocal divides by W0, so W0 has to be zero for it to reach the same error path as
    // the divide worker with W1 = 0.
    if (worker == fw::BcdReciprocalWorker) fw::SlotW0.Set(Num("0"));
    before = SnapshotArea();
    worker();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), fw::BcdInvalidValue));
    EXPECT_TRUE(SameRange(before, 0x903C, 0x904A));  // W3
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("0")));
    EXPECT_EQ(fw::SlotW2.ExponentWord(), 0);
    EXPECT_EQ(Regs.R[0], 0);
    EXPECT_TRUE(Regs.Flag(emu::FlagS));
    EXPECT_FALSE(Regs.Flag(emu::FlagZ));
  }
  ExpectStackBalanced();
}

TEST_F(MultiplyDivideTest, SquareRootWorkState) {
  struct Root {
    const char* x;
    uint16_t root_word;  // W2's exponent word: that of floor(e / 2)
  };
  // W2's exponent word holds floor(e / 2). Its high byte is 0x01 when that value is non-negative,
  // and its low byte is BCD with negatives stored as 100 + e. So 4 and 40 give 0x0100, 4e99 gives
  // 49 (0x0149), 0.4 and 0.04 give -1 (0x0099), 1e-99 gives -50 (0x0050), and zero leaves 0x0000.
  const Root roots[] = {{"4", 0x0100},    {"40", 0x0100},    {"4e99", 0x0149}, {"0.4", 0x0099},
                        {"0.04", 0x0099}, {"1e-99", 0x0050}, {"0", 0x0000}};
  for (const Root& r : roots) {
    fw::SlotW0.Set(Num(r.x));
    const fw::Mantissa m = fw::SlotW0.ReadMantissa();
    const AreaBytes before = SnapshotArea();
    fw::BcdSqrtWorker();
    EXPECT_EQ(fw::SlotW2.ExponentWord(), r.root_word) << r.x;
    EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("0"))) << r.x;
    // The worker leaves four times the radicand's mantissa in W2; here it is built as m + m and
    // then doubled, for comparison.
    fw::Mantissa four_m = m;
    fw::AddDigits(four_m, m);
    fw::AddDigits(four_m, four_m);
    EXPECT_EQ(fw::SlotW2.ReadMantissa(), four_m) << r.x;
    EXPECT_TRUE(SameRange(before, 0x904C, 0x9076)) << r.x << ": T0-T2 changed";
    EXPECT_TRUE(SameRange(before, 0x900F, 0x9010)) << r.x << ": BcdShiftCount changed";
  }
  // The last trial value: the root's digits with a 5 below them.
  fw::SlotW0.Set(Num("2"));
  fw::BcdSqrtWorker();
  // Read as a wide value, W3 holds zero at index 0, the digit 5 at index 1, and the root's 24
  // mantissa digits at indices 2 to 25.
  const fw::WideValue b = fw::SlotW3.ReadWide();
  EXPECT_EQ(b[1], 5);
  EXPECT_EQ(b[0], 0);
  fw::Mantissa root = fw::SlotW0.ReadMantissa();
  for (unsigned p = 0; p < 24; ++p) EXPECT_EQ(b[p + 2], root[p]) << p;

  // A negative radicand: the error value and nothing else.
  fw::SlotW0.Set(Num("-4"));
  // For a negative radicand nothing after W0 may change; W0 holds only the error value.
  const AreaBytes before = SnapshotArea();
  fw::BcdSqrtWorker();
  EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), fw::BcdInvalidValue));
  EXPECT_TRUE(SameRange(before, 0x900E, 0x9076));
  ExpectStackBalanced();
}

}  // namespace

// The four operations on exact root forms against an exact model on Python's fractions
// (tests/oracle/root_form_operations.py), and the display group of a root-form result;
// R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "firmware/eval/values/root_form_operations.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

constexpr uint16_t kFirst = NumberAddressA;
constexpr uint16_t kSecond = NumberAddressB;

// "r:" and 28 hex digits, or an exact value with "_" between whole part and fraction.
BcdNumber Value(std::string text) {
  if (text.rfind("r:", 0) == 0) {
    BcdNumber n{};
    for (std::size_t i = 0; i < n.size(); ++i)
      n[i] = static_cast<uint8_t>(std::stoi(text.substr(2 + 2 * i, 2), nullptr, 16));
    return n;
  }
  std::replace(text.begin(), text.end(), '_', ' ');
  return ExactValue(text);
}

class RootFormOperationsTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 0;
  }
};

TEST_F(RootFormOperationsTest, AgainstTheExactModel) {
  const auto rows = ReadOracleTable("root_form_operations.txt");
  ASSERT_GT(rows.size(), 1000u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 5u) << row.line;
    void (*op)() = f[0] == "add"   ? fw::RootFormAdd
                   : f[0] == "sub" ? fw::RootFormSubtract
                   : f[0] == "mul" ? fw::RootFormMultiply
                                   : fw::RootFormDivide;
    PutNumber(kFirst, Value(f[1]));
    PutNumber(kSecond, Value(f[2]));
    const uint8_t kind = CallEntry(op, kFirst, kSecond);
    EXPECT_TRUE(SameNumber(NumberAt(kSecond), Value(f[2]))) << "second operand kept: " << row.line;
    if (f[4] == "error") {
      EXPECT_EQ(kind, 3) << row.line;
      continue;
    }
    EXPECT_EQ(kind, 0) << row.line;
    if (f[4] == "exact") {
      EXPECT_TRUE(SameNumber(NumberAt(kFirst), Value(f[3]))) << row.line;
    } else {
      const BcdNumber got = NumberAt(kFirst);
      ASSERT_LT(got[0], fw::BcdFlaggedLead) << row.line << " gave " << BcdText(got);
      EXPECT_LE(AbsoluteError(got, f[3]), Approximate(DecimalFromText(f[4])))
          << row.line << " gave " << BcdText(got);
    }
  }
}

TEST_F(RootFormOperationsTest, DisplayGroupOfAResult) {
  struct Case {
    const char* value;
    const char* group[5];
  };
  const Case cases[] = {
      // (2 + sqrt 3) / 2 kept as 1 + sqrt(3)/2.
      {"r:8001010100030102000000000101", {"2", "1", "1", "3", "2"}},
      {"r:8000000100050103000000000100", {"1", "5", "0", "0", "3"}},
      // 2 sqrt(2)/9 - 3 sqrt(3)/6 = (-27 sqrt 3 + 12 sqrt 2) / 54: the common divisor 3 of
      // p, r and d is taken out.
      {"r:8002020900030306000000000601", {"-9", "3", "4", "2", "18"}},
  };
  for (const Case& c : cases) {
    PutNumber(0x9B00, Value(c.value));
    EXPECT_EQ(CallEntry(fw::PrepareRootFormResult, 0x9B00), 0) << c.value;
    for (unsigned k = 0; k < 5; ++k)
      EXPECT_TRUE(SameNumber(NumberAt(static_cast<uint16_t>(0x9B00 + 14 * k)), Num(c.group[k])))
          << c.value << " " << k;
  }
}

}  // namespace

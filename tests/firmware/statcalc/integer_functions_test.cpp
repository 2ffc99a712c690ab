// "EntEx(", "PGCD(", "PPCM(" and "Arond(" against tests/oracle/integer_functions.txt
// (decimal, math.gcd): the result, the status and the second operand left as it was.
#include <gtest/gtest.h>

#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/stat_token_functions.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::BcdTest;
using dorvelle::test::ExactValue;
using dorvelle::test::Num;
using dorvelle::test::NumberAddressA;
using dorvelle::test::NumberAddressB;
using dorvelle::test::NumberAt;
using dorvelle::test::PutNumber;
using dorvelle::test::SameNumber;

// Prefix of an expected field that names a status, not a number.
constexpr std::string_view kKind = "kind:";

class IntegerFunctionsTest : public BcdTest {
 protected:
  static fw::BcdNumber Operand(const std::string& text) {
    // "special:" operands go through Num. Every other operand is parsed as an exact value.
    return text.starts_with("special:") ? Num(text) : ExactValue(text);
  }

  // The result at A and the status, as the row expects them.
  void ExpectOutcome(const std::string& line, uint8_t status, const std::string& expected) {
    const fw::BcdNumber result = NumberAt(NumberAddressA);
    if (expected.starts_with(kKind)) {
      // For example, "kind:5" expects status 5 and a first result byte of 0xF5.
      const auto kind = static_cast<uint8_t>(std::stoi(expected.substr(kKind.size())));
      EXPECT_EQ(status, kind) << line;
      EXPECT_EQ(result[0], 0xF0 | kind) << line;
    } else {
      EXPECT_EQ(status, 0) << line;
      EXPECT_TRUE(SameNumber(result, Num(expected))) << line;
    }
  }
};

TEST_F(IntegerFunctionsTest, EveryRowOfTheOracle) {
  unsigned rows = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("integer_functions.txt")) {
    const std::string& what = row.fields[0];
    // "floor" takes one operand with the expectation in field 2. Two-operand rows carry it in
    // field 3. Rows with other names are skipped and not counted.
    void (*handler)() = nullptr;
    if (what == "floor") {
      PutNumber(NumberAddressA, Operand(row.fields[1]));
      ExpectOutcome(row.line, CallEntry(fw::TokenFunctionEntEx, NumberAddressA), row.fields[2]);
      ++rows;
      continue;
    }
    if (what == "gcd") handler = fw::TokenFunctionNoName44;
    if (what == "lcm") handler = fw::TokenFunctionNoName45;
    if (what == "round") handler = fw::TokenFunctionNoName46;
    if (handler == nullptr) continue;
    // Kept so the second operand can be checked as unchanged after the call.
    const fw::BcdNumber second = Operand(row.fields[2]);
    PutNumber(NumberAddressA, Operand(row.fields[1]));
    PutNumber(NumberAddressB, second);
    ExpectOutcome(row.line, CallEntry(handler, NumberAddressA, NumberAddressB), row.fields[3]);
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB), second)) << row.line << ": the second operand";
    ++rows;
  }
  // Guards against a table that read few or no rows.
  EXPECT_GT(rows, 600u);
}

TEST_F(IntegerFunctionsTest, SpecialOperandsTravel) {
  struct Case {
    void (*handler)();
    const char* x;
    const char* y;
    const char* result;
    uint8_t status;
  };
  const Case cases[] = {
      // A special first operand comes back as it is, a special second one becomes the result.
      {fw::TokenFunctionNoName44, "special:F5", "3", "special:F5", 5},
      {fw::TokenFunctionNoName44, "12", "special:F8", "special:F8", 8},
      {fw::TokenFunctionNoName45, "special:F3", "special:F8", "special:F3", 3},
      {fw::TokenFunctionNoName45, "4", "special:F5", "special:F5", 5},
      {fw::TokenFunctionNoName46, "special:F8", "2", "special:F8", 8},
      {fw::TokenFunctionNoName46, "3.14159", "special:F5", "special:F5", 5},
  };
  for (const Case& c : cases) {
    PutNumber(NumberAddressA, Num(c.x));
    PutNumber(NumberAddressB, Num(c.y));
    // In these rows the expected status is the low digit of the special operand that becomes the
    // result.
    EXPECT_EQ(CallEntry(c.handler, NumberAddressA, NumberAddressB), c.status) << c.x << ", " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(c.result))) << c.x << ", " << c.y;
    // The second operand must stay as written, even when it was copied into the result.
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB), Num(c.y)));
  }
}

}  // namespace

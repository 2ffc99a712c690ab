// The exact arithmetic entries against the independent fraction model of
// tests/oracle/bcd_fractions.py, in the calculation mode with automatic and with manual
// simplification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/number/bcd_exact_entries.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// A decimal number, "INVALID", or a fraction's 14 bytes as 28 hexadecimal digits (no point,
// no lower-case exponent mark).
BcdNumber Token(const std::string& text) {
  if (text == "INVALID") return fw::BcdInvalidValue;
  // Any 28-character token with none of '.', 'e' or '-' is read as bytes, so a 28-digit decimal
  // token would be too.
  const bool bytes = text.size() == 28 && text.find_first_of(".e-") == std::string::npos;
  if (!bytes) return Num(text);
  std::string spaced;
  // Splits the digits into space-separated pairs for Hex.
  for (std::size_t i = 0; i < text.size(); i += 2) spaced += text.substr(i, 2) + " ";
  return Hex(spaced);
}

class FractionsOracleTest : public BcdTest {};

TEST_F(FractionsOracleTest, ExactArithmeticInBothSimplificationSettings) {
  struct Row {
    std::string op, a, b, automatic, manual;
  };
  std::vector<Row> rows;
  // Each table line must have five fields: operation, two operands, and the results under
  // automatic and under manual simplification.
  for (const OracleRow& line : ReadOracleTable("bcd_fractions.txt")) {
    const std::vector<std::string>& f = line.fields;
    ASSERT_EQ(f.size(), 5u) << line.line;
    rows.push_back({f[0], f[1], f[2], f[3], f[4]});
  }
  ASSERT_GE(rows.size(), 4000u);

  // The calculation mode is set once for all rows; only IsSetupSimpMAN changes per run.
  fw::MODE_Main = fw::ModeCalculation;
  unsigned failures = 0;
  for (const Row& row : rows) {
    // Any operation other than add, sub or mul runs the division entry.
    void (*entry)() = row.op == "add"   ? fw::BcdAddExact
                      : row.op == "sub" ? fw::BcdSubExact
                      : row.op == "mul" ? fw::BcdMulExact
                                        : fw::BcdDivExact;
    for (const bool manual : {false, true}) {
      fw::IsSetupSimpMAN = manual ? 1 : 0;
      PutNumber(NumberAddressA, Token(row.a));
      PutNumber(NumberAddressB, Token(row.b));
      const BcdNumber expected = Token(manual ? row.manual : row.automatic);
      const uint8_t kind = CallEntry(entry, NumberAddressA, NumberAddressB);
      const bool same = NumberAt(NumberAddressA) == expected;
      EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), expected))
          << row.op << " " << row.a << " " << row.b << (manual ? " manual" : " automatic");
      // The entry's returned kind must be 3 exactly when the expected result is the invalid value,
      // and 0 otherwise.
      EXPECT_EQ(kind, expected == fw::BcdInvalidValue ? 3 : 0) << row.op << " " << row.a << " " << row.b;
      // Stops the test after 20 mismatching runs so that a broken entry does not flood the log.
      if (!same && ++failures > 20) FAIL() << "more than 20 differences";
    }
  }
  ExpectStackBalanced();
}

}  // namespace

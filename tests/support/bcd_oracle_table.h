// Reading the committed oracle tables of tests/oracle/ and measuring how far a number of
// the engine lies from the decimal text a generator wrote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "firmware/number/bcd_number.h"

namespace dorvelle::test {

// One row of a table: the line as written, for failure messages, and its fields.
struct OracleRow {
  std::string line;
  std::vector<std::string> fields;
};

// The rows of tests/oracle/<name>, split at white space, without comment and empty lines.
// A table that cannot be read fails the test and gives no rows.
std::vector<OracleRow> ReadOracleTable(std::string_view name);

// A decimal as a whole-number mantissa times a power of ten; 128 bits hold the 24 digits
// of a stored number scaled up far enough to line it up with a generator's 30 digits.
struct ExactDecimal {
  bool negative = false;
  __int128 mantissa = 0;
  int exponent = 0;
};

// "-1.25e-3" as the generators write their values.
ExactDecimal DecimalFromText(const std::string& text);

// A plain stored number; zero has exponent 0.
ExactDecimal DecimalFromNumber(const fw::BcdNumber& number);

// The decimal's value, near enough for an error bound.
long double Approximate(const ExactDecimal& d);
// |actual - expected|, exact where the two line up within the 128-bit mantissa.
long double AbsoluteError(const fw::BcdNumber& actual, const std::string& expected_text);

}  // namespace dorvelle::test

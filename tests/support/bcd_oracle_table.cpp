/*
 * Reads the oracle tables and turns two kinds of value into one exact form, a whole-number
 * mantissa times a power of ten: the generators' decimal text and the 14-byte stored numbers.
 * AbsoluteError lines the two forms up and subtracts them. When either side is zero, or the
 * exponents lie far apart, it falls back to the long double value from Approximate.
 */
#include "tests/support/bcd_oracle_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dorvelle::test {

std::vector<OracleRow> ReadOracleTable(std::string_view name) {
  // DORVELLE_ORACLE_DIR is a string literal pasted in at compile time, and the table name is
  // joined to it after a slash.
  const std::string path = std::string(DORVELLE_ORACLE_DIR "/").append(name);
  std::ifstream file(path);
  if (!file.good()) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::vector<OracleRow> rows;
  for (std::string line; std::getline(file, line);) {
    // Only a '#' in the first column marks a comment. A line of nothing but spaces is kept and
    // gives a row with no fields.
    if (line.empty() || line[0] == '#') continue;
    OracleRow row{line, {}};
    std::istringstream fields(line);
    for (std::string field; fields >> field;) row.fields.push_back(field);
    rows.push_back(std::move(row));
  }
  return rows;
}

ExactDecimal DecimalFromText(const std::string& text) {
  ExactDecimal d;
  std::size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  int fraction_digits = 0;
  bool after_point = false;
  // Digits are gathered on both sides of the point, and each digit after it lowers the exponent by
  // one. For example, "-1.25e-3" gives mantissa 125 and exponent -3 - 2 = -5. Only a lower-case
  // 'e' ends the digits.
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      after_point = true;
      continue;
    }
    d.mantissa = d.mantissa * 10 + (text[i] - '0');
    if (after_point) ++fraction_digits;
  }
  d.exponent = (i < text.size() ? std::stoi(text.substr(i + 1)) : 0) - fraction_digits;
  return d;
}

ExactDecimal DecimalFromNumber(const fw::BcdNumber& n) {
  ExactDecimal d;
  // A low nibble of 5 or more in byte 13 marks the value as negative, and that nibble modulo 5
  // gives the exponent's hundreds.
  d.negative = (n[13] & 0x0F) >= 5;
  d.mantissa = n[0] & 0x0F;
  for (int i = 1; i <= 11; ++i) d.mantissa = d.mantissa * 100 + (n[i] >> 4) * 10 + (n[i] & 0x0F);
  const int hundreds = (n[13] & 0x0F) % 5;
  // The mantissa holds 23 digits, so 22 is taken off with the bias of 100. For example, byte 12 =
  // 0x00 with hundreds 1 gives 100 - 100 - 22 = -22, which puts a leading 1 at exactly 1.
  d.exponent = hundreds * 100 + (n[12] >> 4) * 10 + (n[12] & 0x0F) - 100 - 22;
  // Zero gets exponent 0 whatever its exponent bytes hold.
  if (d.mantissa == 0) d.exponent = 0;
  return d;
}

long double Approximate(const ExactDecimal& d) {
  const long double v = static_cast<long double>(d.mantissa) * std::pow(10.0L, d.exponent);
  return d.negative ? -v : v;
}

long double AbsoluteError(const fw::BcdNumber& actual, const std::string& expected_text) {
  ExactDecimal a = DecimalFromNumber(actual);
  ExactDecimal e = DecimalFromText(expected_text);
  // A gap of more than eight between the exponents, or a zero on either side, skips the exact
  // path.
  if (a.mantissa == 0 || e.mantissa == 0 || std::abs(a.exponent - e.exponent) > 8)
    return std::fabs(Approximate(a) - Approximate(e));
  // The side with the larger exponent is scaled up to the other's exponent. For example, a =
  // 125e-5 and e = 1e-3 make e 100e-5, and the difference is 25e-5.
  ExactDecimal& higher = a.exponent > e.exponent ? a : e;
  const int shift = std::abs(a.exponent - e.exponent);
  for (int i = 0; i < shift; ++i) higher.mantissa *= 10;
  higher.exponent -= shift;
  __int128 difference = (a.negative ? -a.mantissa : a.mantissa) - (e.negative ? -e.mantissa : e.mantissa);
  if (difference < 0) difference = -difference;
  // After the shift both exponents are equal, so a's exponent serves for either side.
  return static_cast<long double>(difference) * std::pow(10.0L, a.exponent);
}

}  // namespace dorvelle::test

#include "tests/support/bcd_oracle_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace dorvelle::test {

std::vector<OracleRow> ReadOracleTable(std::string_view name) {
  const std::string path = std::string(DORVELLE_ORACLE_DIR) + "/" + std::string(name);
  std::ifstream file(path);
  if (!file.good()) {
    ADD_FAILURE() << "cannot read " << path;
    return {};
  }
  std::vector<OracleRow> rows;
  for (std::string line; std::getline(file, line);) {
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
  d.negative = (n[13] & 0x0F) >= 5;
  d.mantissa = n[0] & 0x0F;
  for (int i = 1; i <= 11; ++i) d.mantissa = d.mantissa * 100 + (n[i] >> 4) * 10 + (n[i] & 0x0F);
  const int hundreds = (n[13] & 0x0F) % 5;
  d.exponent = hundreds * 100 + (n[12] >> 4) * 10 + (n[12] & 0x0F) - 100 - 22;
  if (d.mantissa == 0) d.exponent = 0;
  return d;
}

}  // namespace dorvelle::test

// Decimals on the result line, typed on the face: each decade from 10^-1 to 10^-9 and 10^9
// in both Norm forms, and results near 10^-99, against tests/oracle/shown_decimals.txt. The
// last digit shown is the value rounded at its place; a tiny value is a decimal with its sign.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::MachineHarness;

constexpr uint8_t kResultMarker = 0x22;
constexpr const char* kSecondNorm = "SETTINGS OK ↓ ↓ OK ↓ ↓ OK ↓ OK AC";

struct ShownRow {
  std::string name;
  int norm = 1;
  std::string keys;      // face names joined by commas
  std::string expected;  // the result's text, hexadecimal
};

void PrintTo(const ShownRow& row, std::ostream* out) {
  *out << row.name << " (Norm " << row.norm << ")";
}

std::vector<ShownRow> ShownRows() {
  std::vector<ShownRow> rows;
  for (const dorvelle::test::OracleRow& row : dorvelle::test::ReadOracleTable("shown_decimals.txt")) {
    const auto& f = row.fields;
    if (f.size() != 4) {
      ADD_FAILURE() << "not four fields: " << row.line;
      continue;
    }
    rows.push_back({f[0], std::stoi(f[1]), f[2], f[3]});
  }
  return rows;
}

std::string Hexed(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", c);
    out += pair;
  }
  return out;
}

class ShownDecimalTest : public ::testing::TestWithParam<ShownRow> {};

TEST_P(ShownDecimalTest, TheResultLineShowsTheRoundedDecimal) {
  const ShownRow& row = GetParam();
  MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  if (row.norm == 2) {
    dorvelle::test::TypeKeys(machine, kSecondNorm);
    ASSERT_EQ(machine.Variable("SETUP_DISP"), 4u);
  }
  dorvelle::test::TypeKeys(machine, row.keys, ',');
  EXPECT_EQ(machine.ReportMarker()[0], kResultMarker);
  EXPECT_EQ(Hexed(machine.ReportText()), row.expected) << machine.ScreenArt(40);
  // Drawn on the result row, ending at the right edge.
  EXPECT_GE(dorvelle::test::InkBetweenRows(machine, 40, 63).right, 185) << machine.ScreenArt(40);
}

INSTANTIATE_TEST_SUITE_P(Decades, ShownDecimalTest, ::testing::ValuesIn(ShownRows()),
                         [](const ::testing::TestParamInfo<ShownRow>& info) {
                           std::string name = info.param.name + "_Norm" + std::to_string(info.param.norm);
                           for (char& c : name)
                             if (c == '-') c = 'm';
                           return name;
                         });

}  // namespace

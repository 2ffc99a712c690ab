// Key scripts typed on the face after the mode menu's OK: the line they leave, the result
// drawn right-aligned below it and reported to the host, and the answer memory, against
// tests/oracle/road_scripts.txt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::MachineHarness;

struct ScriptRow {
  std::string name;
  std::string keys;  // face names joined by commas
  std::string line;  // hexadecimal
  std::string shown;
  std::string answer;
  int digits = 0;
  std::string waits;
};

void PrintTo(const ScriptRow& row, std::ostream* out) {
  *out << row.name;
}

std::vector<ScriptRow> ScriptRows() {
  std::vector<ScriptRow> rows;
  for (const dorvelle::test::OracleRow& row : dorvelle::test::ReadOracleTable("road_scripts.txt")) {
    const auto& f = row.fields;
    if (f.size() != 7) {
      ADD_FAILURE() << "not seven fields: " << row.line;
      continue;
    }
    rows.push_back({f[0], f[1], f[2], f[3], f[4], std::stoi(f[5]), f[6]});
  }
  return rows;
}

// A fraction's answer report: its digits ("+1a2"), blanks, and "B" where a decimal has its
// exponent sign.
::testing::AssertionResult IsFractionReport(const std::string& report, const std::string& digits) {
  if (report.size() == 30 && report.starts_with(digits) && report[digits.size()] == ' ' && report[25] == 'B')
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << report << "\" is no fraction report starting " << digits;
}

class CalculationScriptTest : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(CalculationScriptTest, ShowsTheLineTheResultAndTheAnswer) {
  const ScriptRow& row = GetParam();
  if (row.waits != "-") GTEST_SKIP() << "the machine cannot compute this row yet: " << row.waits;
  MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  dorvelle::test::TypeKeys(machine, row.keys, ',');

  EXPECT_EQ(machine.InputLine(), dorvelle::test::HexBytes(row.line));
  if (row.shown.starts_with("hex:")) {
    EXPECT_EQ(dorvelle::test::ReportBytes(machine), dorvelle::test::HexBytes(row.shown.substr(4)));
  } else {
    EXPECT_EQ(machine.ReportText(), row.shown);
  }
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
  // The line starts at the left edge of the first text row; the result ends in the last
  // cell further down (a linear result measures its narrow exponent digits as whole cells).
  const dorvelle::test::InkSpan line = dorvelle::test::InkBetweenRows(machine, 1, 15);
  EXPECT_GE(line.left, 0);
  EXPECT_LE(line.left, 4);
  const dorvelle::test::InkSpan result = dorvelle::test::InkBetweenRows(machine, 16, 63);
  EXPECT_GE(result.right, 184);
  EXPECT_LE(result.right, 191);

  const MachineHarness::AnsReport ans = machine.Ans();
  if (row.answer.starts_with("frac:")) {
    EXPECT_TRUE(IsFractionReport(ans.real, row.answer.substr(5)));
  } else {
    EXPECT_TRUE(dorvelle::test::SameLeadingDigits(ans.real, row.answer, row.digits));
  }
  EXPECT_TRUE(dorvelle::test::SameLeadingDigits(ans.imaginary, "0", 23));
}

INSTANTIATE_TEST_SUITE_P(Road, CalculationScriptTest, ::testing::ValuesIn(ScriptRows()),
                         [](const ::testing::TestParamInfo<ScriptRow>& info) { return info.param.name; });

}  // namespace

// The formatter against the independent decimal model of tests/oracle/number_format.py:
// every value of its table under every display setup it lists, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/modes.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Each byte becomes two uppercase hex digits up to the terminator. An empty text gives "-", so the
// table field is never empty.
std::string Hexed(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(text[i]));
    out += pair;
  }
  return out.empty() ? "-" : out;
}

// "dms:" reads the rest as a marked value. "special:n" sets the first byte to 0xF0 OR n, so
// "special:3" gives 0xF3 with zeros after. Anything else is a plain number.
fw::BcdNumber TableValue(const std::string& value) {
  if (value.rfind("dms:", 0) == 0) return Marked(value.substr(4));
  if (value.rfind("special:", 0) == 0) {
    fw::BcdNumber special{};
    special[0] = static_cast<uint8_t>(0xF0 | std::stoi(value.substr(8)));
    return special;
  }
  return Num(value);
}

class NumberFormatOracleTest : public BcdTest {};

// Fields in order: value, display setup, figures, point setting, grouping, token flag, shift, font
// size, expected hex text and code. The mode and StateConve are reset each row so an earlier row
// cannot steer the form.
TEST_F(NumberFormatOracleTest, EveryRowOfTheTable) {
  int rows = 0;
  for (const OracleRow& row : ReadOracleTable("number_format.txt")) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 10u) << row.line;
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateConve = 0;
    fw::SETUP_DISP = static_cast<uint8_t>(std::stoi(f[1]));
    fw::SETUP_FIG = static_cast<uint8_t>(std::stoi(f[2]));
    fw::IsSetupDOT = static_cast<uint8_t>(std::stoi(f[3]));
    const bool grouping = f[4] == "1";
    fw::IsSetupSeparationDisp = grouping ? 1 : 0;
    // Grouping needs both the separation setting and bSetDispType 0x02, so the one table field
    // sets both.
    fw::bSetDispType = grouping ? 0x02 : 0;
    fw::IsAddToInputCode = static_cast<uint8_t>(std::stoi(f[5]));
    fw::FcdShift = static_cast<uint8_t>(std::stoi(f[6]));
    fw::bFontSize = static_cast<uint8_t>(std::stoi(f[7]));

    std::array<char, 200> text{};
    const uint8_t code = fw::FormatNumberText(TableValue(f[0]), text, 0);
    EXPECT_EQ(Hexed(text.data()), f[8]) << row.line;
    EXPECT_EQ(code, std::stoi(f[9])) << row.line;
    ++rows;
  }
  // More than 1500 rows shows the whole table was read, not an empty or cut-off file.
  EXPECT_GT(rows, 1500);
}

}  // namespace

// Numbers in a short fixed width against the independent decimal model of
// tests/oracle/number_short.py, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

std::string Hexed(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(text[i]));
    out += pair;
  }
  return out.empty() ? "-" : out;
}

class NumberShortOracleTest : public BcdTest {};

TEST_F(NumberShortOracleTest, EveryRowOfTheTable) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsVerify = 0;
  fw::IsSetupDOT = 1;
  fw::IsAddToInputCode = 0;
  fw::FcdShift = 0;
  fw::bFontSize = 10;
  int rows = 0;
  for (const OracleRow& row : ReadOracleTable("number_short.txt")) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 5u) << row.line;
    fw::StateInputSub = f[2] == "1" ? fw::InputSubRemainder : fw::InputSubNone;
    std::array<char, 200> text{};
    fw::FormatNumberShort(Num(f[0]), text, static_cast<uint8_t>(std::stoi(f[1])),
                          static_cast<uint8_t>(std::stoi(f[3])));
    EXPECT_EQ(Hexed(text.data()), f[4]) << row.line;
    ++rows;
  }
  EXPECT_GT(rows, 1000);
}

}  // namespace

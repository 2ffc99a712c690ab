// Base-N calculation through the calculation entry, and the digits of its results, against
// the independent outcomes of tests/oracle/base_n.py (Python integers and format()).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/eval/values/base_n_digits.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Turns pairs of hex digits into bytes, for example "31FB1A" into {0x31, 0xFB, 0x1A}. A trailing
// odd digit is dropped, and std::stoi throws on a pair that is not hex.
std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// The result in slot 0 is the first BcdBytes of the record the calculation entry left.
BcdNumber Slot0(const ScanOutcome& outcome) {
  BcdNumber number{};
  std::copy_n(outcome.record.begin(), fw::BcdBytes, number.begin());
  return number;
}

// Formats the number with grouping argument 0 and spells the bytes up to the first zero as
// uppercase hex. For example, bytes 0x31 0x30 give "3130". When nothing is written it returns "-",
// the oracle's mark for no digits.
std::string Written(const BcdNumber& number) {
  std::array<uint8_t, emu::BaseNTextBytes> text{};
  emu::CallFormatBaseNDigits(fw::FormatBaseNDigits, number.data(), text.data(), 0);
  std::string hex;
  char byte[3];
  // Stops at the first zero byte, or at the end of the buffer if no zero is found.
  for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
    std::snprintf(byte, sizeof byte, "%02X", text[i]);
    hex += byte;
  }
  return hex.empty() ? "-" : hex;
}

class BaseNTest : public EvalTest {
 protected:
  // Every test here starts in Base-N mode with DispNone and Sikisyori2 cleared. Each test sets
  // MODE_sub itself.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeBaseN;
    fw::StateDisp = fw::DispNone;
    fw::Sikisyori2 = 0;
  }
  // Writes the real part and zeroes the imaginary part, so no imaginary part from an earlier case
  // stays with the variable.
  static void Put(fw::VariableSlot slot, const std::string& value) {
    const BcdNumber number = ExactValue(value);
    std::memcpy(fw::VariableSlotRe(slot).Data(), number.data(), fw::BcdBytes);
    std::memset(fw::VariableSlotIm(slot).Data(), 0, fw::BcdBytes);
  }
  // Reads the real part only.
  static BcdNumber Get(fw::VariableSlot slot) {
    BcdNumber number{};
    std::memcpy(number.data(), fw::VariableSlotRe(slot).Data(), fw::BcdBytes);
    return number;
  }
};

// Rows come in two kinds. "digits" rows (4 fields: kind, sub, value, expected hex) test the
// formatter alone. The others (6 fields) run a token line in hex and compare the hex status and,
// if one is given, the value in slot 0.
TEST_F(BaseNTest, LinesAndDigitsAgainstTheOracle) {
  const auto rows = ReadOracleTable("base_n.txt");
  ASSERT_GT(rows.size(), 400u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // MODE_sub comes from field 1 for both kinds of row, so it is set before the kind is looked
    // at.
    fw::MODE_sub = static_cast<uint8_t>(std::stoi(f[1]));
    if (f[0] == "digits") {
      ASSERT_EQ(f.size(), 4u) << row.line;
      EXPECT_EQ(Written(ExactValue(f[2])), f[3]) << row.line;
      continue;
    }
    ASSERT_EQ(f.size(), 6u) << row.line;
    const ScanOutcome outcome = RunCalcEntry(HexBytes(f[2]), row.line);
    // The expected status is written in hex in the table.
    EXPECT_EQ(outcome.status, std::stoi(f[3], nullptr, 16)) << row.line;
    // Slot 0 is compared only when the oracle gives a value and the line finished with status 0.
    if (f[4] != "-" && outcome.status == 0) { EXPECT_TRUE(SameNumber(Slot0(outcome), ExactValue(f[4]))) << row.line; }
  }
}

// Recalled values must fit the signed 32-bit range -2147483648 to 2147483647, with fractions cut
// toward zero. With M+ and M-, a stored or resulting value outside the range gives status 3 and
// leaves Ans as it was; 5 M+ 1 gives 6.
TEST_F(BaseNTest, RecalledValuesAreWholeAndInRange) {
  using enum fw::VariableSlot;
  struct Case {
    const char* what;
    fw::VariableSlot slot;
    const char* stored;
    std::vector<uint8_t> tokens;
    uint8_t status;
    const char* result;  // slot 0, or "-"
    const char* answer;  // Ans afterwards, or "-"
  };
  const Case cases[] = {
      {"A beyond the range", A, "2147483648", {0x41}, 3, "-", "-"},
      {"A at the bottom", A, "-2147483648", {0x41}, 0, "-2147483648", "-"},
      {"A cut toward zero", A, "5.7", {0x41}, 0, "5", "-"},
      {"negative A cut toward zero", A, "-5.7", {0x41}, 0, "-5", "-"},
      // M+ reads the answer memory into a frame of its own, not into the scan's slot 0.
      {"1 M+ on an answer beyond the range", Ans, "3000000000", {0x31, 0xFB, 0x1A}, 3, "-", "3000000000"},
      {"1 M+ leaving the range", Ans, "2147483647", {0x31, 0xFB, 0x1A}, 3, "-", "2147483647"},
      {"1 M+", Ans, "5", {0x31, 0xFB, 0x1A}, 0, "-", "6"},
      {"1 M- at the bottom", Ans, "-2147483647", {0x31, 0xFB, 0x1B}, 0, "-", "-2147483648"},
  };
  // One sub-mode for every case.
  fw::MODE_sub = 9;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ans is reset first. For the A cases it then holds 0; for the Ans cases the next Put
    // overwrites it with the stored value.
    Put(Ans, "0");
    Put(c.slot, c.stored);
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.what);
    EXPECT_EQ(outcome.status, c.status);
    // A "-" result skips the slot 0 check. For the M+ and M- cases, only Ans is checked
    // afterwards.
    if (std::string(c.result) != "-" && outcome.status == 0) {
      EXPECT_TRUE(SameNumber(Slot0(outcome), ExactValue(c.result)));
    }
    if (std::string(c.answer) != "-") { EXPECT_TRUE(SameNumber(Get(Ans), ExactValue(c.answer))); }
  }
}

TEST_F(BaseNTest, DigitsOfValuesThatAreNoPlainWholeNumber) {
  BcdNumber fraction = ExactValue("1/2");
  // The test relies on 1/2 being held with a leading byte of 0x10 or more, so that it is no plain
  // whole number.
  ASSERT_GE(fraction[0], 0x10);
  // In each of these sub-modes, neither the fraction nor the invalid value may be written as
  // digits.
  for (const uint8_t sub : {1, 7, 9, 15}) {
    fw::MODE_sub = sub;
    EXPECT_EQ(Written(fraction), "-") << int{sub};
    EXPECT_EQ(Written(fw::BcdInvalidValue), "-") << int{sub};
  }
  // Whatever grouping the caller asks for, base 2 is grouped by fours.
  fw::MODE_sub = 1;
  std::array<uint8_t, emu::BaseNTextBytes> text{};
  // Grouping argument 1, where every check before used 0.
  emu::CallFormatBaseNDigits(fw::FormatBaseNDigits, ExactValue("5").data(), text.data(), 1);
  // Two fixed positions are checked: byte 4 of the written text, and byte 19, which must end it.
  EXPECT_EQ(text[4], 0x01);
  EXPECT_EQ(text[19], 0x00);
}

}  // namespace

// Token lines of the evaluator's value families through the calculation entry, against
// the independent outcomes of tests/oracle/eval_families.py (mpmath, fractions, decimal and
// the layouts of the exact forms).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Turns pairs of hex digits into bytes; an odd final digit is dropped and an empty string gives no
// bytes, while a non-hex pair makes std::stoi throw.
std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Copies one BCD number out of a 28-byte result record: the real part at offset 0, the imaginary
// part at 14.
BcdNumber Part(const std::array<uint8_t, 28>& record, unsigned offset) {
  BcdNumber number{};
  std::copy_n(record.begin() + offset, fw::BcdBytes, number.begin());
  return number;
}

// "h:" and 28 hex digits: that very image; else a number or fraction as ExactValue reads
// it, "_" standing for the space of a mixed fraction ("1_1/2").
BcdNumber ExpectedBytes(const std::string& text) {
  if (text.rfind("h:", 0) != 0) {
    std::string spaced = text;
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    return ExactValue(spaced);
  }
  BcdNumber number{};
  const std::vector<uint8_t> bytes = HexBytes(text.substr(2));
  // A shorter image leaves the rest of the number zero; a longer one is cut at the number's size.
  std::copy_n(bytes.begin(), std::min(bytes.size(), number.size()), number.begin());
  return number;
}

__int128 Power10(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

// The value in units of 10^(unit - 2); nothing when it would not fit.
std::optional<__int128> InFineUnits(const ExactDecimal& d, int unit) {
  // Two digits finer than the unit, so a tolerance of one unit becomes 100 of these; e.g. unit -3
  // gives units of 1e-5, and mantissa 123456 at exponent -7 becomes 123456 / 10^2 = 1234.
  const int fine = unit - 2;
  __int128 m = d.mantissa;
  if (m == 0) return 0;
  if (d.exponent < fine) {
    // Scaling down truncates toward zero, and more than 37 decades down gives zero, keeping
    // Power10 within __int128.
    m = fine - d.exponent > 37 ? 0 : m / Power10(fine - d.exponent);
  } else {
    // More than 12 decades up yields nothing, so WithinUnit then fails instead of multiplying.
    if (d.exponent - fine > 12) return std::nullopt;
    m *= Power10(d.exponent - fine);
  }
  return d.negative ? -m : m;
}

// |actual - expected| <= units x 10^unit.
::testing::AssertionResult WithinUnit(const BcdNumber& actual, const std::string& expected, int unit,
                                      int units = 1) {
  const auto a = InFineUnits(DecimalFromNumber(actual), unit);
  const auto e = InFineUnits(DecimalFromText(expected), unit);
  // 100 x units fine units equal units x 10^unit; a value that did not fit on either side fails.
  if (a && e && (*a > *e ? *a - *e : *e - *a) <= 100 * units) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " (within " << units
                                       << "e" << unit << ") was expected";
}

// A variable A-F := "re|im", both parts as ExactValue reads them.
void PutVariable(char name, const std::string& value) {
  // Without a bar the imaginary part is zero; the slot number counts A as 1.
  const std::size_t bar = value.find('|');
  const auto slot = static_cast<fw::VariableSlot>(name - 'A' + 1);
  const BcdNumber real = ExactValue(value.substr(0, bar));
  const BcdNumber imaginary = bar == std::string::npos ? BcdNumber{} : ExactValue(value.substr(bar + 1));
  std::copy(real.begin(), real.end(), fw::VariableSlotRe(slot).Data());
  std::copy(imaginary.begin(), imaginary.end(), fw::VariableSlotIm(slot).Data());
}

// "disp=8,fig=2,A=3|4": the display format the line runs under and the variables it reads;
// "-" the normal format.
void ApplySettings(const std::string& settings) {
  // Reset before each row so a format or simplification setting from an earlier row does not carry
  // over; variables are not reset.
  fw::SETUP_DISP = 0;
  fw::SETUP_FIG = 0;
  fw::IsSetupSimpMAN = 0;
  if (settings == "-") return;
  std::size_t start = 0;
  while (start < settings.size()) {
    std::size_t end = settings.find(',', start);
    if (end == std::string::npos) end = settings.size();
    const std::string item = settings.substr(start, end - start);
    const std::size_t equals = item.find('=');
    const std::string name = item.substr(0, equals);
    const std::string value = item.substr(equals + 1);
    if (name == "disp")
      fw::SETUP_DISP = static_cast<uint8_t>(std::stoi(value));
    else if (name == "fig")
      fw::SETUP_FIG = static_cast<uint8_t>(std::stoi(value));
    else if (name == "simp")
      fw::IsSetupSimpMAN = static_cast<uint8_t>(std::stoi(value));
    else if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'F')
      PutVariable(name[0], value);
    else
      ADD_FAILURE() << "unknown setting " << name;
    // An empty item, as between two commas, has an empty name and is reported as unknown.
    start = end + 1;
  }
}

class FamilyOracleTest : public EvalTest {};

TEST_F(FamilyOracleTest, LinesThroughTheCalculationEntry) {
  const auto rows = ReadOracleTable("eval_families.txt");
  // A minimum row count catches a missing or truncated table, which would otherwise pass with no
  // checks.
  ASSERT_GT(rows.size(), 900u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // Fields: mode, angle, 2D flag and display state, settings, token bytes, expected status and
    // stop offset, the kind of result, real and imaginary expectations, and the unit of tolerance;
    // field 12 is not read here.
    ASSERT_EQ(f.size(), 13u) << row.line;
    fw::MODE_Main = static_cast<uint8_t>(std::stoi(f[0], nullptr, 16));
    fw::SETUP_ANGLE = static_cast<uint8_t>(std::stoi(f[1]));
    fw::IsSetup2D = static_cast<uint8_t>(std::stoi(f[2]));
    fw::StateDisp = static_cast<uint8_t>(std::stoi(f[3], nullptr, 16));
    ApplySettings(f[4]);
    const ScanOutcome outcome = RunCalcEntry(HexBytes(f[5]), row.line);
    const auto status = static_cast<uint8_t>(std::stoi(f[6], nullptr, 16));
    EXPECT_EQ(outcome.status, status) << row.line;
    EXPECT_EQ(outcome.offset, std::stoul(f[7])) << row.line;
    // Values are compared only when the status matched, so one wrong status yields one failure
    // rather than several.
    if (outcome.status != status) continue;
    const BcdNumber real = Part(outcome.record, 0);
    const BcdNumber imaginary = Part(outcome.record, 14);
    if (f[8] == "error") {
      // An error result is a number whose first byte is 0xF0 plus the status and whose other bytes
      // are zero.
      EXPECT_EQ(real, BcdNumber{static_cast<uint8_t>(0xF0 + status)}) << row.line;
    } else if (f[8] == "bytes") {
      EXPECT_TRUE(SameNumber(real, ExpectedBytes(f[9]))) << row.line;
      if (f[10] != "-") {
        EXPECT_TRUE(SameNumber(imaginary, ExpectedBytes(f[10]))) << row.line;
      }
    } else if (f[8] == "flagged") {
      // A flagged result carries 4 in the high nibble of its first byte; that nibble is cleared
      // and the rest is compared within two units.
      EXPECT_EQ(real[0] & 0xF0, 0x40) << row.line;
      BcdNumber plain = real;
      plain[0] &= 0x0F;
      EXPECT_TRUE(WithinUnit(plain, f[9], std::stoi(f[11]), 2)) << row.line;
    } else {
      EXPECT_TRUE(WithinUnit(real, f[9], std::stoi(f[11]))) << row.line;
      if (f[10] != "-") {
        EXPECT_TRUE(WithinUnit(imaginary, f[10], std::stoi(f[11]))) << row.line;
      }
    }
  }
}

}  // namespace

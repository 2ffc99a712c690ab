// Logarithms, exponentials, powers and roots against mpmath (tests/oracle/bcd_log_exp_power.py).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// |actual - expected| / |expected|; 1 when they are too far apart to align.
long double RelativeError(const BcdNumber& actual, const std::string& expected_text) {
  ExactDecimal a = DecimalFromNumber(actual);
  ExactDecimal e = DecimalFromText(expected_text);
  if (a.negative != e.negative) return 1;
  const int shift = std::abs(a.exponent - e.exponent);
  if (shift > 12) return 1;
  ExactDecimal& higher = a.exponent > e.exponent ? a : e;
  for (int i = 0; i < shift; ++i) higher.mantissa *= 10;
  higher.exponent -= shift;
  __int128 difference = a.mantissa - e.mantissa;
  if (difference < 0) difference = -difference;
  return static_cast<long double>(difference) / static_cast<long double>(e.mantissa);
}

class LogExpOracleTest : public BcdTest {
 protected:
  BcdNumber OneArgument(void (*entry)(), const std::string& x) {
    PutNumber(NumberAddressA, Num(x));
    CallEntry(entry, NumberAddressA);
    return NumberAt(NumberAddressA);
  }
  BcdNumber Power(const std::string& x, const std::string& y) {
    PutNumber(NumberAddressA, Num(x));
    PutNumber(NumberAddressB, Num(y));
    CallEntry(fw::BcdPairOpF, NumberAddressA, NumberAddressB);
    return NumberAt(NumberAddressA);
  }
  // The y-th root has no plain public entry of its own: the worker with code 0x0E.
  BcdNumber Root(const std::string& x, const std::string& y) {
    fw::SlotW0.Set(Num(y));
    fw::SlotW1.Set(Num(x));
    fw::BcdFunctionCode = 0x0E;
    fw::BcdResultSign = 0;
    fw::BcdPowerRootWorker();
    return fw::SlotW0.ToNumber();
  }
};

// Bounds on the relative error, from what the computation cuts off: the kernels work to
// 26 places and round their result at 23 digits, log10(e) is cut after 25 digits, and
// every product, quotient and sum truncates at 23 digits (one unit in the 23rd digit is a
// relative error of up to 1e-22). The logarithm of x adds its integer part exactly, so its
// error stays within a few units of the last digit; ln adds the division by log10(e).
// 10^x is exact in its argument; e^x and x^y scale the error of w = x log10(e),
// respectively y log10(x), by ln 10 x 10^-22 x |w| (|w| < 100).
// Measured worst cases stay at about half of these.
const std::map<std::string, long double> kTolerance = {
    {"log10", 2e-22L}, {"ln", 2e-22L}, {"pow10", 2e-22L}, {"exp", 3e-22L}, {"pow", 1e-21L}, {"root", 1e-21L},
};

TEST_F(LogExpOracleTest, AgreesWithMpmathAcrossTheDomains) {
  std::map<std::string, int> count;
  for (const OracleRow& row : ReadOracleTable("bcd_log_exp_power.txt")) {
    const std::string& line = row.line;
    const std::vector<std::string>& f = row.fields;
    const std::string& function = f[0];
    BcdNumber actual{};
    if (function == "log10") actual = OneArgument(fw::BcdLog10, f[1]);
    if (function == "ln") actual = OneArgument(fw::BcdLn, f[1]);
    if (function == "pow10") actual = OneArgument(fw::BcdPow10, f[1]);
    if (function == "exp") actual = OneArgument(fw::BcdExp, f[1]);
    if (function == "pow") actual = Power(f[1], f[2]);
    if (function == "root") actual = Root(f[1], f[2]);
    ++count[function];
    if (f.back() == "0") {
      EXPECT_EQ(actual, BcdNumber{}) << line << " gave " << BcdText(actual);
      continue;
    }
    const long double error = RelativeError(actual, f.back());
    EXPECT_LE(error, kTolerance.at(function)) << line << " gave " << BcdText(actual);
  }
  for (const auto& entry : kTolerance) EXPECT_GE(count[entry.first], 500) << entry.first;
}

}  // namespace

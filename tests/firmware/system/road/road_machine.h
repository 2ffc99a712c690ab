// The calculation as a person meets it: a fresh machine, the mode menu's OK, keys typed by
// their face names, and what the screen and the answer memory show afterwards.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "firmware/system/modes.h"
#include "runtime/machine_link.h"
#include "tests/support/machine_harness.h"

namespace dorvelle::test {

// Starts the machine from a cleared RAM and confirms the calculation on the mode menu.
inline void EnterCalculation(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  machine.Press("OK");
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
}

// Types the keys named in `keys`, separated by `separator`, then waits until the machine idles.
inline void TypeKeys(MachineHarness& machine, std::string_view keys, char separator = ' ') {
  while (!keys.empty()) {
    const std::size_t end = keys.find(separator);
    const std::string_view key = keys.substr(0, end);
    if (!key.empty()) machine.Press(key);
    keys = end == std::string_view::npos ? std::string_view{} : keys.substr(end + 1);
  }
  ASSERT_TRUE(machine.WaitUntilIdle());
}

// "31A632" as bytes.
inline std::vector<uint8_t> HexBytes(std::string_view hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// The report text as bytes: a natural result reports its tokens.
inline std::vector<uint8_t> ReportBytes(const MachineHarness& machine) {
  const std::string text = machine.ReportText();
  return std::vector<uint8_t>(text.begin(), text.end());
}

namespace road_detail {

struct Digits {
  bool negative = false;
  std::string digits;  // significant digits, the point dropped
  int exponent = 0;    // of the first digit
};

inline Digits Parse(const std::string& text) {
  Digits d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) d.negative = text[i++] == '-';
  int before_point = 0;
  bool after_point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      after_point = true;
      continue;
    }
    d.digits += text[i];
    if (!after_point) ++before_point;
  }
  d.exponent = before_point - 1 + (i < text.size() ? std::atoi(text.c_str() + i + 1) : 0);
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return {false, "0", 0};
  d.digits.erase(0, first);
  d.exponent -= static_cast<int>(first);
  return d;
}

inline __int128 Leading(const std::string& digits, int count) {
  __int128 value = 0;
  for (int i = 0; i < count; ++i)
    value = value * 10 + (i < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(i)] - '0' : 0);
  return value;
}

}  // namespace road_detail

// A number report text ("+8.4147098480789650665254E-001") agrees with a generator's decimal
// ("8.41470984807896506652502321630e-1") to one unit in its `digits`-th significant digit.
inline ::testing::AssertionResult SameLeadingDigits(const std::string& report, const std::string& expected,
                                                     int digits) {
  const road_detail::Digits a = road_detail::Parse(report);
  const road_detail::Digits e = road_detail::Parse(expected);
  const __int128 difference =
      road_detail::Leading(a.digits, digits) - road_detail::Leading(e.digits, digits);
  if (a.negative == e.negative && a.exponent == e.exponent && difference >= -1 && difference <= 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << report << " where " << expected << " was expected to " << digits
                                       << " digits";
}

// The leftmost and rightmost dark columns of pixel rows first..last; -1 when they are blank.
struct InkSpan {
  int left = -1;
  int right = -1;
};

inline InkSpan InkBetweenRows(const MachineHarness& machine, int first, int last) {
  const emu::PixelBuffer pixels = machine.Pixels();
  InkSpan span;
  for (int y = first; y <= last; ++y) {
    for (int x = 0; x < 192; ++x) {
      if ((pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) == 0) continue;
      if (span.left < 0 || x < span.left) span.left = x;
      if (x > span.right) span.right = x;
    }
  }
  return span;
}

}  // namespace dorvelle::test

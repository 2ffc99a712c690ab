// Running a token line through the calculation entry as the input line does, and checking
// what every exit of the scanner must leave behind.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/bcd_bridges.h"
#include "runtime/register_file.h"

namespace dorvelle::test {

struct ScanOutcome {
  uint8_t status = 0;
  std::size_t offset = 0;  // where the scan stopped, from the start of the line
  std::array<uint8_t, 28> record{};
};

// CalcEntry on the bytes (a terminator follows) through CallCalcWithText, with a pattern in
// R4-R15. Adds a failure when the exit leaves the scan-start word set, bit 0 of Sikisyori1
// set, or SP or R4-R15 changed; `context` names the line in that message.
inline ScanOutcome RunCalcEntry(const std::vector<uint8_t>& tokens, const std::string& context) {
  std::array<uint8_t, emu::CalcTextBytes> text{};
  std::copy_n(tokens.begin(), std::min(tokens.size(), text.size() - 1), text.begin());
  std::span<uint8_t> rest(text);
  for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0xA0 + r);
  const emu::RegisterFile before = emu::Regs;
  ScanOutcome outcome;
  outcome.status = emu::CallCalcWithText(fw::CalcEntry, rest, outcome.record.data());
  outcome.offset = static_cast<std::size_t>(rest.data() - text.data());
  EXPECT_EQ(fw::ScanStartWord, 0) << context;
  EXPECT_EQ(fw::Sikisyori1 & 1, 0) << context;
  EXPECT_EQ(emu::Regs.SP, before.SP) << context;
  for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r << " of " << context;
  return outcome;
}

}  // namespace dorvelle::test

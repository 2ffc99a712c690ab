// Random token lines through the calculation entry: whatever the line, the scan returns,
// with a status the callers know, the pointer inside the line and every exit's cleanup.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

// Lines are mostly well formed, so that scans get deep: after an operand come operators,
// postfix tokens, brackets, separators or more literal characters; elsewhere come operands
// and what opens one. Now and then any byte at all.
constexpr uint8_t kStartsOperand[] = {0x30, 0x31, 0x35, 0x39, 0x2E, 0x2D, 0x60, 0x60, 0xC0, 0xA7, 0xA6,
                                      0x77, 0x7D, 0x7E, 0x7F, 0x75, 0x74, 0x72, 0x6C, 0x68, 0x83, 0x93,
                                      0x87, 0x50, 0x51, 0x53, 0x58, 0x5C, 0x41, 0x21, 0xC1, 0xC9};
constexpr uint8_t kFollowsOperand[] = {0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xA5, 0xC8, 0xD0, 0xD0, 0xD0,
                                       0x2C, 0x2C, 0xD5, 0xD7, 0xD8, 0xD4, 0xDC, 0xE9, 0xD2, 0x23,
                                       0x30, 0x37, 0x2E, 0x2F, 0x2D, 0xC0, 0x60, 0x77, 0xDD, 0xFB};
constexpr uint8_t kModes[] = {fw::ModeCalculation, fw::ModeCalculation,  fw::ModeCalculation, fw::ModeComplex,
                              fw::ModeEquation,    fw::ModeTenVariables, fw::ModeSpreadsheet, fw::ModeBaseN};
constexpr uint8_t kStates[] = {fw::DispNone, fw::DispNone, fw::DispEquationBit, fw::DispAssignmentBit,
                               fw::DispCalculation};

bool KnownStatus(uint8_t status) {
  return status < 32 || (status >= 0x22 && status <= 0x26);
}

std::vector<uint8_t> RandomLine(std::mt19937& random) {
  std::vector<uint8_t> tokens(1 + random() % 30);
  bool operand = false;
  for (uint8_t& token : tokens) {
    if (random() % 30 == 0) {
      token = static_cast<uint8_t>(1 + random() % 255);
    } else if (operand) {
      token = kFollowsOperand[random() % std::size(kFollowsOperand)];
    } else {
      token = kStartsOperand[random() % std::size(kStartsOperand)];
    }
    operand = (token >= 0x30 && token <= 0x39) || token == 0xD0 || token >= 0xD4 || token == 0x41;
  }
  return tokens;
}

class ScanFuzzTest : public EvalTest {};

TEST_F(ScanFuzzTest, EveryLineReturnsCleanly) {
  std::mt19937 random(22);
  int values = 0;
  for (int line = 0; line < 100000; ++line) {
    fw::MODE_Main = kModes[random() % std::size(kModes)];
    fw::StateDisp = kStates[random() % std::size(kStates)];
    fw::IsVerify = random() % 8 == 0 ? 1 : 0;
    fw::SETUP_ANGLE = static_cast<uint8_t>(4 + random() % 3);
    const std::vector<uint8_t> tokens = RandomLine(random);
    const std::string context = "line " + std::to_string(line);
    const ScanOutcome outcome = RunCalcEntry(tokens, context);
    ASSERT_TRUE(KnownStatus(outcome.status)) << context << " status " << int{outcome.status};
    ASSERT_LE(outcome.offset, tokens.size() + 1) << context;
    if (outcome.status > 0 && outcome.status < 32) {
      ASSERT_EQ(outcome.record[0], outcome.status < 16 ? 0xF0 + outcome.status : 0xF3) << context;
    }
    if (outcome.status == 0) ++values;
    if (HasFailure()) break;
  }
  // The lines reach values often enough for the deep paths to have been walked.
  EXPECT_GT(values, 1000);
}

}  // namespace

#include <gtest/gtest.h>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/modes.h"
#include "tests/firmware/system/input/token_line_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::LineBytes;

struct PositionCase {
  LineBytes bytes;
  std::size_t at;
  bool expected;
};

TEST(OperandScannerTest, WhereAnOperandMayStart) {
  const PositionCase cases[] = {
      {{0x31}, 0, true},               // nothing before
      {{0xA6, 0x31}, 1, true},         // an operator
      {{0x31, 0x32}, 1, false},        // a digit
      {{0x60, 0x31}, 1, true},         // "("
      {{0x77, 0x31}, 1, true},         // a function's bracket
      {{0x1A, 0x31}, 1, true},         // a part opener
      {{0x1C, 0x31}, 1, true},         // a part separator
      {{0x1B, 0x31}, 1, false},        // a part close
      {{0x1D, 0x31}, 1, false},        // a template opener
      {{0x2C, 0x31}, 1, true},         // a comma
      {{0xC0, 0x31}, 1, true},         // the negative sign
      {{0xC1, 0x31}, 1, true},         // a base prefix
      {{0xD0, 0x31}, 1, false},        // ")"
      {{0x74, 0x31}, 1, true},         // a linear root
      {{0xC8, 0x31}, 1, false},        // a linear fraction mark
      {{0xC9, 0x1A, 0x31}, 1, false},  // right after a template token
  };
  for (const auto& c : cases) EXPECT_EQ(fw::IsAtOperandStart(c.bytes.Line(), c.at), c.expected) << c.at;
}

TEST(OperandScannerTest, WhetherAValueEndsBefore) {
  const PositionCase cases[] = {
      {{0x31}, 0, false},       {{0x31, 0xA6}, 1, true},        {{0xA6, 0x31}, 1, false},
      {{0x1A, 0x31}, 1, false}, {{0x1C, 0x31}, 1, false},       {{0x1B, 0x31}, 1, true},
      {{0x1E, 0x31}, 1, true},  {{0xD0, 0x31}, 1, true},        {{0xE9, 0x31}, 1, false},
      {{0x41, 0x31}, 1, true},  {{0x21, 0x31}, 1, true},        {{0xFB, 0x20, 0x31}, 2, true},
      {{0x77, 0x31}, 1, false}, {{0xFB, 0x01, 0x31}, 2, false}, {{0xFE, 0x13, 0x31}, 2, true},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::ValueEndsBefore(c.bytes.Line(), c.at), c.expected) << c.at;
}

TEST(OperandScannerTest, EmptySlotAtTheCursor) {
  const struct {
    LineBytes bytes;
    std::size_t cursor;
    std::size_t token;
    bool expected;
  } cases[] = {
      {{0xC9, 0x1A, 0x19, 0x1B}, 0, 0, true},         // a power where an operand may start
      {{0x31, 0xC9, 0x1A, 0x32, 0x1B}, 1, 1, false},  // a power with its base
      {{0x74, 0x1A, 0x1B}, 2, 2, true},               // between a part's opener and its end
      {{0x7D, 0x1A, 0x31, 0x1C, 0x1B}, 4, 4, true},   // between a separator and the end
      {{0x74, 0x1A, 0x31, 0x1B}, 3, 3, false},
      {{0x1B}, 0, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::IsEmptySlotAtCursor(c.bytes.Line(), c.cursor, c.token), c.expected) << c.cursor;
}

class MeasureOperandTest : public dorvelle::test::MachineTest {};

TEST_F(MeasureOperandTest, LengthsAndReports) {
  const struct {
    LineBytes bytes;
    std::size_t at;
    bool signs;
    bool joins;
    std::size_t length;
    uint8_t joinReport;
    uint8_t groupReport;
  } cases[] = {
      {{0x31, 0x32, 0xA6, 0x33}, 0, false, false, 2, 0, 0},
      {{0x31, 0x2D, 0xA7, 0x32, 0xA6, 0x33}, 0, false, false, 4, 0, 0},  // signs only after the mark
      {{0x19, 0x1B}, 0, true, true, 0, 0, 0},                            // a placeholder
      {{0xA7, 0x31, 0x32}, 0, false, false, 0, 0, 0},                    // signs not allowed
      {{0xA7, 0xC0, 0x31, 0x32}, 0, true, false, 4, 0, 0},
      {{0xA7, 0x41}, 0, true, false, 0, 0, 0},  // without joins a number must follow
      {{0xA7, 0x41}, 0, true, true, 2, 0, 0},
      {{0xA7, 0xA8, 0x31}, 0, true, true, 0, 0, 0},                      // an operator after the signs
      {{0x74, 0x1A, 0x31, 0x1B, 0xA6, 0x32}, 0, false, false, 4, 0, 0},  // a template whole
      {{0x60, 0x31, 0xA6, 0x32, 0xD0, 0xA8, 0x33}, 0, false, false, 5, 0, 1},
      {{0x60, 0x31, 0xA6, 0x32, 0x1B}, 0, false, false, 4, 0, 2},  // left open at the part's end
      {{0x7D, 0x31, 0x2C, 0x32, 0x2C, 0x33, 0xD0}, 0, false, false, 4, 2, 0},
      {{0xC1, 0xA7, 0x31}, 0, false, false, 3, 0, 0},                   // a sign after a base prefix
      {{0x31, 0xC8, 0xA7, 0x32}, 0, false, false, 4, 0, 0},             // and after a linear fraction mark
      {{0x32, 0x21, 0xA6}, 0, false, false, 2, 0, 0},                   // an implicit product goes on
      {{0xA9, 0x32, 0x21}, 1, false, true, 2, 1, 0},                    // and is reported
      {{0xA9, 0x32, 0xD5}, 1, false, true, 2, 0, 0},                    // a postfix operator binds
      {{0xA9, 0x32, 0xC9, 0x1A, 0x33, 0x1B}, 1, false, true, 5, 0, 0},  // so does a power
      {{0x32, 0xFB, 0x20, 0xD0}, 0, false, false, 3, 0, 0},             // a matrix name
      {{0x32, 0x2C}, 0, false, false, 1, 0, 0},
  };
  for (const auto& c : cases) {
    const fw::OperandMeasure measure = fw::MeasureOperand(c.bytes.Line(), c.at, c.signs, c.joins);
    const auto context = testing::PrintToString(c.length) + " at " + testing::PrintToString(c.at);
    EXPECT_EQ(measure.length, c.length) << context;
    EXPECT_EQ(measure.joinReport, c.joinReport) << context;
    EXPECT_EQ(measure.groupReport, c.groupReport) << context;
  }
}

TEST_F(MeasureOperandTest, SignedNumberLiterals) {
  const struct {
    LineBytes bytes;
    std::size_t length;
  } cases[] = {
      {{0xA7, 0x31, 0x2E, 0x35, 0xA6}, 4},
      {{0x41}, 0},
      {{0xA7, 0x41}, 0},
      {{0x31, 0x2D, 0xC0, 0x32}, 4},
      {{0x2E, 0x35, 0x2E}, 2},
      {{0x31, 0x01, 0x32}, 3},  // the narrow space belongs to it
  };
  for (const auto& c : cases) EXPECT_EQ(fw::SkipNumberToken(c.bytes.Line(), 0), c.length) << c.length;
}

TEST_F(MeasureOperandTest, HexadecimalDigitsOnlyInBaseN) {
  const LineBytes bytes{0x31, 0x3A, 0x3B};
  EXPECT_EQ(fw::SkipNumberToken(bytes.Line(), 0), 1u);
  fw::MODE_Main = fw::ModeBaseN;
  EXPECT_EQ(fw::SkipNumberToken(bytes.Line(), 0), 3u);
}

}  // namespace

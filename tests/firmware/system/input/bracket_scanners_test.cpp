#include <gtest/gtest.h>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/screen_states.h"
#include "tests/firmware/system/input/token_line_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::LineBytes;

class BracketScannerTest : public dorvelle::test::MachineTest {};

TEST_F(BracketScannerTest, GroupLengths) {
  const struct {
    LineBytes bytes;
    std::size_t length;
  } cases[] = {
      {{0x7D, 0x31, 0x2C, 0x32, 0x2C, 0x33, 0xD0}, 4},  // log takes one comma
      {{0x60, 0x31, 0x2C, 0x32, 0xD0}, 2},              // "(" takes none
      {{0x7E, 0x31, 0x2C, 0x32, 0xD0}, 5},
      {{0x51, 0x31, 0x2C, 0x32, 0x2C, 0x33, 0x2C, 0x34, 0xD0}, 9},  // three for 0x51
      {{0x7E, 0x60, 0x31, 0x2C, 0x32, 0xD0, 0x2C, 0x33, 0xD0}, 9},  // nested commas not counted
      {{0x60, 0x74, 0x1A, 0xD0, 0x1B, 0xD0}, 6},                    // a template passed whole
      {{0x60, 0x60, 0x31, 0xD0}, 4},                                // open to the terminator
      {{0x60, 0x31, 0x1C, 0xD0}, 2},                                // a part separator ends it
      {{0x60, 0x31, 0x23, 0x32, 0xD0}, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::BracketGroupLength(c.bytes.Line(), 0), c.length) << c.length;
}

TEST_F(BracketScannerTest, StatementSeparatorEndsAGroupWhenStatementsRunOneByOne) {
  const LineBytes bytes{0x60, 0x31, 0x23, 0x32, 0xD0};
  fw::StateInput = fw::InputTyping | fw::InputStatementsBit;
  EXPECT_EQ(fw::BracketGroupLength(bytes.Line(), 0), 2u);
}

TEST_F(BracketScannerTest, NestingCheck) {
  const struct {
    LineBytes bytes;
    uint8_t valid;
    uint8_t position;
  } cases[] = {
      {{0x74, 0x1A, 0x60, 0x31, 0x1B}, 0, 2},                    // a bracket left open in a root
      {{0x7D, 0x1A, 0x60, 0x31, 0x1C, 0x32, 0xD0, 0x1B}, 0, 2},  // a bracket across a separator
      {{0x31, 0xD0}, 0, 1},                                      // ")" with nothing open
      {{0x74, 0x1A, 0x31, 0xD0, 0x1B}, 0, 3},                    // ... in its part
      {{0x74, 0x1A, 0x31, 0x2C, 0x32, 0x1B}, 0, 3},              // a comma directly in a part
      {{0x74, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B}, 0, 3},        // a join no fraction owns
      {{0x31, 0x1D, 0x1A, 0x32, 0x1B, 0x1A, 0x33, 0x1B, 0x1E}, 0, 4},
      {{0xD0, 0x31}, 1, 0xEE},        // at the start it is the evaluator's
      {{0x31, 0x2C, 0x32}, 1, 0xEE},  // a comma outside templates too
      {{0x60, 0x31}, 1, 0xEE},        // left open at the end
      {{0x74, 0x1A, 0x7E, 0x31, 0x2C, 0x32, 0xD0, 0x1B}, 1, 0xEE},
      {{0xCA, 0x1D, 0x1A, 0x33, 0x1B, 0x1A, 0x38, 0x1B, 0x1E}, 1, 0xEE},
  };
  for (const auto& c : cases) {
    fw::bCursolPos = 0xEE;
    EXPECT_EQ(fw::CheckBracketNesting(c.bytes.Line()), c.valid) << int{c.position};
    EXPECT_EQ(fw::bCursolPos, c.position);
  }
}

TEST_F(BracketScannerTest, EnclosingOpenStaysInsideItsPart) {
  const LineBytes bytes{0x60, 0x74, 0x1A, 0x31, 0x1B, 0x32, 0xD0};
  EXPECT_EQ(fw::FindEnclosingOpen(bytes.Line(), 6), std::optional<std::size_t>(0));
  EXPECT_EQ(fw::FindEnclosingOpen(bytes.Line(), 3), std::nullopt);
  EXPECT_EQ(fw::FindEnclosingOpen(bytes.Line(), 0), std::nullopt);
}

}  // namespace

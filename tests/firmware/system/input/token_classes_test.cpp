#include "firmware/system/input/token_classes.h"

#include <gtest/gtest.h>

#include "tests/firmware/system/input/token_line_fixture.h"

namespace {

using dorvelle::test::LineBytes;

struct ClassCase {
  LineBytes bytes;
  uint8_t tokenClass;
  uint8_t group;
  uint8_t operand;
};

TEST(TokenClassTest, ClassesOfTheFirstToken) {
  const ClassCase cases[] = {
      {{0x74, 0x1A, 0x31, 0x1B}, 1, 1, 1},  // a template in template form
      {{0x74, 0x30}, 1, 10, 10},            // the same token in linear form opens a bracket
      {{0xC8, 0x30}, 1, 0, 17},             // the linear fraction mark is an operand
      {{0x18, 0x30}, 1, 13, 13},            // a linear mixed fraction mark is an operator
      {{0x18, 0x1F, 0x1D}, 1, 1, 1},
      {{0xC8, 0x1D, 0x1A}, 1, 1, 1},
      {{0x2C}, 12, 12, 12},  // the comma
      {{0x2D}, 0, 0, 0},     // the exponent mark
      {{0xC0}, 13, 13, 13},  // the negative sign
      {{0xC1}, 14, 14, 14},  // a base prefix
      {{0xFB, 0x01}, 12, 12, 12},
      {{0xFB, 0x20}, 0, 0, 0},     // a matrix name
      {{0xFB, 0x1A}, 12, 12, 12},  // "M+": its second byte is no part opener
      {{0xFE, 0x13}, 0, 0, 16},    // a unit conversion is postfix
      {{0xD5}, 0, 0, 16},
      {{0x00}, 11, 11, 11},
      {{0x1A}, 2, 2, 2},
      {{0x1B, 0x1A}, 3, 3, 3},
      {{0x1C}, 4, 4, 4},
      {{0x1D}, 5, 5, 5},
      {{0x1E}, 6, 6, 6},
      {{0x19}, 0, 0, 0},
      {{0x60}, 8, 8, 8},
      {{0xD0}, 9, 9, 9},
      {{0x77}, 10, 10, 10},
      {{0x58}, 10, 10, 10},  // a special function below 0xC0
      {{0xA5}, 12, 12, 12},
      {{0xE9}, 12, 12, 12},
      {{0x23}, 12, 12, 12},
      {{0xA6}, 13, 13, 13},
      {{0xCB}, 13, 13, 13},
      {{0x31}, 0, 0, 0},
      {{0x41}, 0, 0, 0},
      {{0xFD, 0x10}, 0, 0, 0},
  };
  for (const ClassCase& c : cases) {
    const fw::TokenLine line = c.bytes.Line();
    const auto hex = testing::PrintToString(std::vector<uint8_t>(line.Bytes().begin(), line.Bytes().end()));
    EXPECT_EQ(fw::TokenClass(line, 0), c.tokenClass) << hex;
    EXPECT_EQ(fw::TokenClassGroup(line, 0), c.group) << hex;
    EXPECT_EQ(fw::OperandTokenClass(line, 0), c.operand) << hex;
  }
}

TEST(TokenClassTest, OnlyAClosedPartFollowedByAnOpenerIsAJoin) {
  EXPECT_EQ(fw::PartJoinClass(LineBytes{0x1B, 0x1A}.Line(), 0), fw::ClassPartJoin);
  EXPECT_EQ(fw::PartJoinClass(LineBytes{0x1B, 0x1E}.Line(), 0), fw::ClassPartClose);
  EXPECT_EQ(fw::PartJoinClass(LineBytes{0x1B}.Line(), 0), fw::ClassPartClose);
}

TEST(TokenClassTest, ShapesOnlyInTemplateForm) {
  const struct {
    LineBytes bytes;
    uint8_t shapeOf;
    uint8_t formShape;
  } cases[] = {
      {{0x18, 0x1F}, 4, 4}, {{0x2F, 0x1A}, 0, 0}, {{0x50, 0x1A}, 3, 3}, {{0x52, 0x1A}, 1, 1},
      {{0x7D, 0x1A}, 1, 1}, {{0xC8, 0x1D}, 2, 2}, {{0xCA, 0x1D}, 2, 2}, {{0xC9, 0x1A}, 0, 0},
      {{0x74, 0x31}, 0, 5}, {{0xC8, 0x31}, 2, 5}, {{0x31, 0x1A}, 5, 5}, {{0x74}, 0, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fw::TemplateShapeOf(c.bytes.Line(), 0), c.shapeOf);
    EXPECT_EQ(fw::TemplateFormShape(c.bytes.Line(), 0), c.formShape);
  }
  EXPECT_EQ(fw::TemplateTokenIndex(0xCA), 13);
  EXPECT_EQ(fw::TemplateTokenIndex(0x75), fw::NoTemplate);
}

}  // namespace

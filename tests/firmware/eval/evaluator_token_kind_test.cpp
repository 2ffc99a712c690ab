#include "firmware/eval/evaluator_token_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(EvaluatorTokenKindTest, KindsByLeadAndLowByte) {
  const struct {
    uint16_t code;
    uint8_t kind;
  } cases[] = {
      {0x0000, 10},
      {0x0001, 15},
      {0x001F, 15},
      {0x0020, 6},
      {0x0022, 6},
      {0x0023, 10},
      {0x0024, 5},
      {0x0025, 15},
      {0x0026, 4},
      {0x002B, 4},
      {0x002C, 9},
      {0x002D, 4},
      {0x003F, 4},
      {0x0040, 5},
      {0x004F, 5},
      {0x0050, 0},
      {0x005F, 0},
      {0x0060, 1},
      {0x009F, 1},
      {0x00A0, 2},
      {0x00B7, 2},
      {0x00B8, 3},
      {0x00BF, 3},
      {0x00C0, 1},
      {0x00C7, 1},
      {0x00C8, 2},
      {0x00CF, 2},
      {0x00D0, 3},
      {0x00DC, 3},
      {0x00FF, 3},
      // Two-byte tokens with a lead of their own.
      {0xFB00, 10},
      {0xFB01, 10},
      {0xFB0F, 10},
      {0xFB10, 8},
      {0xFB1A, 8},
      {0xFB1F, 8},
      {0xFB20, 7},
      {0xFB24, 7},
      {0xFB2F, 7},
      {0xFB30, 15},
      {0xFBFF, 15},
      {0xFD00, 6},
      {0xFD10, 6},
      {0xFDFF, 6},
      {0xFE13, 3},
      {0xFA00, 3},
      // Any other lead: the low byte decides.
      {0xF060, 1},
      {0xFC2C, 9},
      {0xFF41, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(fw::EvaluatorTokenKind(c.code), c.kind) << std::hex << c.code;
}

}  // namespace

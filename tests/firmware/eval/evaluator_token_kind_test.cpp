/*
 * Checks how a two-byte token code maps to the evaluator's kind of token, and that each kind keeps
 * its number. Codes with a zero lead fall into kinds by ranges of the low byte. Leads 0xFB and
 * 0xFD choose kinds by ranges of their second byte, and the 0xFA and 0xFE codes shown come out
 * postfix. Any other lead is classified by its low byte alone, so 0xFC2C is a separator like 0x2C.
 */
#include "firmware/eval/evaluator_token_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(EvaluatorTokenKindTest, KindsByLeadAndLowByte) {
  using namespace fw;
  // Each entry sits on the edge of a range, so a shifted boundary fails at least one case; 0xC0 to
  // 0xCF repeats the prefix and infix kinds after the first postfix range.
  const struct {
    uint16_t code;
    uint8_t kind;
  } cases[] = {
      {0x0000, KindExpressionEnd},
      {0x0001, KindNotInExpression},
      {0x001F, KindNotInExpression},
      {0x0020, KindConstant},
      {0x0022, KindConstant},
      {0x0023, KindExpressionEnd},
      {0x0024, KindVariable},
      {0x0025, KindNotInExpression},
      {0x0026, KindNumberCharacter},
      {0x002B, KindNumberCharacter},
      {0x002C, KindSeparator},
      {0x002D, KindNumberCharacter},
      {0x003F, KindNumberCharacter},
      {0x0040, KindVariable},
      {0x004F, KindVariable},
      {0x0050, KindSpecialFunction},
      {0x005F, KindSpecialFunction},
      {0x0060, KindPrefixFunction},
      {0x009F, KindPrefixFunction},
      {0x00A0, KindInfixOperator},
      {0x00B7, KindInfixOperator},
      {0x00B8, KindPostfix},
      {0x00BF, KindPostfix},
      {0x00C0, KindPrefixFunction},
      {0x00C7, KindPrefixFunction},
      {0x00C8, KindInfixOperator},
      {0x00CF, KindInfixOperator},
      {0x00D0, KindPostfix},
      {0x00DC, KindPostfix},
      {0x00FF, KindPostfix},
      // Two-byte tokens with a lead of their own.
      {0xFB00, KindExpressionEnd},
      {0xFB01, KindExpressionEnd},
      {0xFB0F, KindExpressionEnd},
      {0xFB10, KindStore},
      {0xFB1A, KindStore},
      {0xFB1F, KindStore},
      {0xFB20, KindMatrixName},
      {0xFB24, KindMatrixName},
      {0xFB2F, KindMatrixName},
      {0xFB30, KindNotInExpression},
      {0xFBFF, KindNotInExpression},
      {0xFD00, KindConstant},
      {0xFD10, KindConstant},
      {0xFDFF, KindConstant},
      {0xFE13, KindPostfix},
      {0xFA00, KindPostfix},
      // Any other lead: the low byte decides.
      {0xF060, KindPrefixFunction},
      {0xFC2C, KindSeparator},
      {0xFF41, KindVariable},
  };
  // The code is printed in hex with a failure so the broken range can be found.
  for (const auto& c : cases) EXPECT_EQ(EvaluatorTokenKind(c.code), c.kind) << std::hex << c.code;
}

// The evaluator passes the kind on in a register and tests ranges of kinds (postfix to
// store: what may follow an operand), so each name keeps its number.
TEST(EvaluatorTokenKindTest, EachKindKeepsItsNumber) {
  using namespace fw;
  const struct {
    uint8_t kind;
    int number;
  } cases[] = {
      {KindSpecialFunction, 0}, {KindPrefixFunction, 1}, {KindInfixOperator, 2},  {KindPostfix, 3},
      {KindNumberCharacter, 4}, {KindVariable, 5},       {KindConstant, 6},       {KindMatrixName, 7},
      {KindStore, 8},           {KindSeparator, 9},      {KindExpressionEnd, 10}, {KindNotInExpression, 15},
  };
  // Not-in-expression is 15, not 11, so the numbering has a gap after expression end.
  for (const auto& c : cases) EXPECT_EQ(c.kind, c.number);
}

}  // namespace

#include "firmware/eval/evaluator_token_kind.h"

#include <array>

namespace fw {
namespace {

struct KindRange {
  uint8_t last;  // the range runs from the previous range's last + 1 to here
  uint8_t kind;
};

// Tokens without a lead of their own are judged by their low byte.
constexpr std::array<KindRange, 17> kKindByLowByte{{
    {0x00, KindExpressionEnd},
    {0x1F, KindNotInExpression},
    {0x22, KindConstant},
    {0x23, KindExpressionEnd},  // the statement separator
    {0x24, KindVariable},
    {0x25, KindNotInExpression},
    {0x2B, KindNumberCharacter},
    {0x2C, KindSeparator},
    {0x3F, KindNumberCharacter},
    {0x4F, KindVariable},
    {0x5F, KindSpecialFunction},
    {0x9F, KindPrefixFunction},
    {0xB7, KindInfixOperator},
    {0xBF, KindPostfix},
    {0xC7, KindPrefixFunction},
    {0xCF, KindInfixOperator},
    {0xFF, KindPostfix},
}};

}  // namespace

uint8_t EvaluatorTokenKind(uint16_t code) {
  const auto lead = static_cast<uint8_t>(code >> 8);
  const auto low = static_cast<uint8_t>(code);
  switch (lead) {
    case 0xFB:
      if (low < 0x10) return KindExpressionEnd;  // relations
      if (low < 0x20) return KindStore;
      if (low < 0x30) return KindMatrixName;
      return KindNotInExpression;
    case 0xFD:
      return KindConstant;
    case 0xFA:
    case 0xFE:
      return KindPostfix;  // unit conversions
    default:
      for (const KindRange& range : kKindByLowByte)
        if (low <= range.last) return range.kind;
      return KindNotInExpression;
  }
}

}  // namespace fw

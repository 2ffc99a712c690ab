/*
 * Classifies single tokens of a natural input line for the editor and layout code. Template tokens
 * are found by lookup in a fixed list, and a parallel array gives each one its shape; such a token
 * is in template form only when 0x1A, 0x1D or 0x1F follows it. TokenClass gives the base class,
 * and TokenClassGroup, PartJoinClass and OperandTokenClass each refine it in one way, so callers
 * choose the variant whose distinctions they need.
 */
#include "firmware/system/input/token_classes.h"

#include <array>

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

// The two arrays are parallel: the shape of kTemplateTokens[i] is kShapeByIndex[i], so index 0,
// token 0x18, has shape 4, the only skeleton that starts 18 1F.
constexpr std::array<uint8_t, 14> kTemplateTokens{0x18, 0x2F, 0x50, 0x51, 0x52, 0x53, 0x68,
                                                  0x72, 0x73, 0x74, 0x7D, 0xC8, 0xC9, 0xCA};
constexpr std::array<uint8_t, 14> kShapeByIndex{4, 0, 3, 3, 1, 3, 0, 0, 0, 0, 1, 2, 0, 2};

bool IsSeparatorLike(uint16_t code) {
  return code == TokenEquals || code == TokenShowRectangular || code == TokenShowPolar ||
         code == TokenSimplify;
}

}  // namespace

uint8_t TemplateTokenIndex(uint8_t token) {
  for (uint8_t index = 0; index < kTemplateTokens.size(); ++index)
    if (kTemplateTokens[index] == token) return index;
  return NoTemplate;
}

uint8_t TemplateShapeOf(const TokenLine& line, std::size_t at) {
  const uint8_t index = TemplateTokenIndex(line[at]);
  return index == NoTemplate ? NoShape : kShapeByIndex[index];
}

bool IsTemplateForm(const TokenLine& line, std::size_t at) {
  if (TemplateTokenIndex(line[at]) == NoTemplate) return false;
  const uint8_t next = line[at + 1];
  return next == PartOpen || next == TemplateOpen || next == MixedFractionMark;
}

uint8_t TemplateFormShape(const TokenLine& line, std::size_t at) {
  return IsTemplateForm(line, at) ? TemplateShapeOf(line, at) : NoShape;
}

uint8_t TokenClass(const TokenLine& line, std::size_t at) {
  // Template tokens are tested on their first byte before the two-byte code is read, so both forms
  // are ClassTemplate here; TokenClassGroup is what tells the linear form apart.
  if (TemplateTokenIndex(line[at]) != NoTemplate) return ClassTemplate;
  const uint16_t code = line.TokenAt(at);
  if (code == 0) return ClassEnd;
  // Bytes 0x1A to 0x1E map by subtraction onto classes 2 to 6; 0x1F and the placeholder 0x19 fall
  // outside this range and are classed below.
  if (code >= PartOpen && code <= TemplateClose) return static_cast<uint8_t>(code - 0x18);
  if (code == TokenOpenBracket) return ClassOpenBracket;
  if (code == TokenCloseBracket) return ClassCloseBracket;
  if (IsSeparatorLike(code)) return ClassSeparator;
  switch (EvaluatorTokenKind(code)) {
    case KindSpecialFunction:
    case KindPrefixFunction:
      // Function codes below the negative sign open a bracket, the negative sign itself acts as an
      // operator, and later codes are prefixes.
      if (code < TokenNegativeSign) return ClassBracketFunction;
      return code == TokenNegativeSign ? ClassOperator : ClassPrefix;
    case KindInfixOperator:
      return ClassOperator;
    case KindStore:
    case KindSeparator:
    case KindExpressionEnd:
      return ClassSeparator;
    default:
      return ClassOperand;
  }
}

uint8_t TokenClassGroup(const TokenLine& line, std::size_t at) {
  const uint8_t token = line[at];
  if (TemplateTokenIndex(token) == NoTemplate || IsTemplateForm(line, at)) return TokenClass(line, at);
  if (token == TokenMixedFraction) return ClassOperator;
  if (token == TokenFraction) return ClassOperand;
  return ClassBracketFunction;
}

uint8_t PartJoinClass(const TokenLine& line, std::size_t at) {
  if (line[at] == PartClose && line[at + 1] == PartOpen) return ClassPartJoin;
  return TokenClassGroup(line, at);
}

uint8_t OperandTokenClass(const TokenLine& line, std::size_t at) {
  const uint8_t group = TokenClassGroup(line, at);
  if (group != ClassOperand) return group;
  // A 0xC8 in template form was already ClassTemplate, so only its linear form reaches this test.
  if (line[at] == TokenFraction) return ClassLinearFraction;
  return EvaluatorTokenKind(line.TokenAt(at)) == KindPostfix ? ClassPostfixOperand : ClassOperand;
}

bool IsMultiPartTemplate(const TokenLine& line, std::size_t at) {
  // Only the token byte is checked, not whether the token is in template form.
  switch (line[at]) {
    case TokenMixedFraction:
    case 0x50:
    case 0x51:
    case 0x53:
    case TokenFraction:
      return true;
    default:
      return false;
  }
}

}  // namespace fw

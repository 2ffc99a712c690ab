/*
 * Measures operands in a natural input line and answers the position questions asked around them.
 * MeasureOperand steps through the elements of one operand by OperandTokenClass. It passes
 * templates in template form through TemplateEndOffset and bracket groups through
 * FindBracketGroupEnd, and it reads number literals and, in spreadsheet mode, cell references as
 * single runs. It stops on a part boundary, a close bracket, a separator, the line's end, or an
 * operator that no prefix or linear fraction allows, and on the way it records implicit products
 * and open groups. MODE_Main decides whether hexadecimal digits and cell references are read.
 */
#include "firmware/system/input/token_classes_operands.h"

#include "firmware/eval/evaluator_token_kind.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

bool IsSign(uint8_t byte) {
  return byte == TokenPlus || byte == TokenMinus || byte == TokenNegativeSign;
}

bool IsDigit(uint8_t byte) {
  return byte >= TokenDigitZero && byte <= TokenDigitNine;
}

bool IsNumberCharAt(const TokenLine& line, std::size_t at) {
  // The bounds check comes first because IsNumberToken is handed a raw pointer into the line.
  return at < line.Size() && IsNumberToken(line.Bytes().data() + at) != 0;
}

// Digits, the narrow space, one point and one exponent mark with the signs after it;
// base-N literals also take the hexadecimal digits.
std::size_t LiteralLength(const TokenLine& line, std::size_t at) {
  // Example: 1, the decimal point, 5, the times-ten mark, a minus and 3 form one literal of six
  // bytes; a second decimal point would end the literal instead.
  const bool hexadecimal = MODE_Main == ModeBaseN;
  bool point = false;
  bool exponent = false;
  std::size_t pos = at;
  while (true) {
    const uint8_t byte = line[pos];
    if (IsDigit(byte) || byte == kCharNarrowSpace || (hexadecimal && byte >= 0x3A && byte <= 0x3F)) {
      ++pos;
    } else if (byte == TokenDecimalPoint && !point) {
      point = true;
      ++pos;
    } else if (byte == TokenTimesTenMark && !exponent) {
      exponent = true;
      ++pos;
      while (IsSign(line[pos])) ++pos;
    } else {
      return pos - at;
    }
  }
}

// A spreadsheet cell reference: [$] column [$] digits.
std::size_t CellReferenceLength(const TokenLine& line, std::size_t at) {
  std::size_t pos = at;
  if (line[pos] == TokenCellAbsoluteMark) ++pos;
  const uint8_t column = line[pos];
  // Any other column byte means no reference and a length of 0. The row digits may be absent, so a
  // $ mark and a column alone measure 2.
  if (column != TokenOffSheet && (column < TokenAns || column > TokenVariableZ)) return 0;
  ++pos;
  if (line[pos] == TokenCellAbsoluteMark) ++pos;
  while (IsDigit(line[pos])) ++pos;
  return pos - at;
}

// Elements that bind to the value before them instead of multiplying it.
bool IsJoinExempt(const TokenLine& line, std::size_t at, uint8_t operandClass) {
  if (operandClass == ClassPostfixOperand || operandClass == ClassLinearFraction) return true;
  const uint8_t byte = line[at];
  if (byte == TokenRecurringMark || byte == TokenPower) return true;
  // An index root is exempt only in linear form, where no 0x1D follows it.
  if (byte == TokenIndexRoot && line[at + 1] != TemplateOpen) return true;
  const std::optional<std::size_t> before = line.Previous(at);
  const uint16_t previous = before ? line.TokenAt(*before) : 0;
  return previous == TokenEquals || previous == TokenAtomicWeight ||
         (IsDigit(byte) && previous == TokenSexagesimalMark);
}

bool EndsOperand(uint8_t operandClass) {
  switch (operandClass) {
    case ClassPartClose:
    case ClassPartSeparator:
    case ClassCloseBracket:
    case ClassEnd:
    case ClassSeparator:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool IsAtOperandStart(const TokenLine& line, std::size_t at) {
  const std::optional<std::size_t> before = line.Previous(at);
  // At the line's start any operand may begin.
  if (!before) return true;
  // When a template token comes right before, `at` is its opening byte if it is in template form,
  // which is not an operand start. In linear form, every template token except the fraction token
  // counts as a start.
  if (TemplateTokenIndex(line[*before]) != NoTemplate)
    return !IsTemplateForm(line, *before) && line[*before] != TokenFraction;
  switch (TokenClass(line, *before)) {
    case ClassPartOpen:
    case ClassPartSeparator:
    case ClassOpenBracket:
    case ClassBracketFunction:
      return true;
    default:
      // ClassSeparator, ClassOperator and ClassPrefix are the classes from 12 up, so this test
      // depends on that numbering; ClassEnd, 11, is left out.
      return TokenClass(line, *before) >= ClassSeparator;
  }
}

bool IsEmptySlotAtCursor(const TokenLine& line, std::size_t cursor, std::size_t token) {
  // A power template counts as an empty slot only where an operand could start.
  if (IsAtOperandStart(line, cursor) && line[token] == TokenPower && line[token + 1] == PartOpen) return true;
  const std::optional<std::size_t> before = line.Previous(cursor);
  if (!before) return false;
  const uint8_t left = TokenClassGroup(line, *before);
  const uint8_t right = TokenClassGroup(line, token);
  return (left == ClassPartOpen || left == ClassPartSeparator) &&
         (right == ClassPartClose || right == ClassPartSeparator);
}

bool ValueEndsBefore(const TokenLine& line, std::size_t at) {
  const std::optional<std::size_t> before = line.Previous(at);
  if (!before) return false;
  switch (TokenClass(line, *before)) {
    case ClassPartOpen:
    case ClassPartSeparator:
      return false;
    case ClassPartClose:
    case ClassTemplateClose:
      return true;
    default:
      break;
  }
  // Past the structure bytes, the evaluator kind decides: every kind whose value lies from
  // KindPostfix to KindStore counts as ending a value.
  const uint16_t code = line.TokenAt(*before);
  if (code == TokenSimplify) return false;
  const uint8_t kind = EvaluatorTokenKind(code);
  return kind >= KindPostfix && kind <= KindStore;
}

OperandMeasure MeasureOperand(const TokenLine& line, std::size_t at, bool allowSigns, bool checkJoins) {
  OperandMeasure measure;
  // A placeholder that alone fills a part is an empty operand and measures 0.
  if (IsSlotPlaceholderAtEnd(line, at)) return measure;
  std::size_t pos = at;
  uint8_t previousClass = ClassEnd;  // no element yet
  // A run of signs is skipped first. With checkJoins, the next token only has to neither end the
  // operand nor be an operator; without it, that token must start a number.
  if (IsSign(line[pos])) {
    if (!allowSigns) return measure;
    while (IsSign(line[pos])) ++pos;
    if (checkJoins) {
      const uint8_t first = OperandTokenClass(line, pos);
      if (EndsOperand(first) || first == ClassOperator) return measure;
    } else if (!IsNumberCharAt(line, pos)) {
      return measure;
    }
    previousClass = ClassOperator;
  }
  while (line[pos] != 0) {
    const uint8_t operandClass = OperandTokenClass(line, pos);
    if (EndsOperand(operandClass)) break;
    if (operandClass == ClassOperator) {
      // Only a base prefix or a linear fraction mark takes a sign after it.
      if (previousClass != ClassPrefix && previousClass != ClassLinearFraction) break;
      pos = line.Next(pos);
      previousClass = operandClass;
      continue;
    }
    // An element makes an implicit product when a value ends right before it and it does not bind
    // to that value. The report stays 1 until a bracket group that ends on a comma overwrites it
    // with 2.
    if (checkJoins && ValueEndsBefore(line, pos) && !IsJoinExempt(line, pos, operandClass))
      measure.joinReport = 1;
    previousClass = operandClass;
    // A template in template form is one element, passed through its close byte.
    if (operandClass == ClassTemplate) {
      pos += TemplateEndOffset(line, pos);
      if (line[pos] != 0) ++pos;
    } else if (operandClass == ClassOpenBracket || operandClass == ClassBracketFunction) {
      const BracketGroupEnd end = FindBracketGroupEnd(line, pos);
      pos += end.length;
      // A closed group is one element and measuring goes on. An open group ends the operand where
      // it stopped, reported as joinReport 2 when it stopped on a comma and as groupReport 2
      // otherwise.
      if (end.closed) {
        measure.groupReport = 1;
        continue;
      }
      if (end.stop == TokenComma) {
        measure.joinReport = 2;
      } else {
        measure.groupReport = 2;
      }
      break;
    } else if (IsNumberCharAt(line, pos)) {
      pos += LiteralLength(line, pos);
    } else if (const std::size_t cell = MODE_Main == ModeSpreadsheet ? CellReferenceLength(line, pos) : 0;
               cell != 0) {
      pos += cell;
    } else {
      pos = line.Next(pos);
    }
  }
  // The length is also set when the loop breaks, so it covers every element read before the stop.
  measure.length = pos - at;
  return measure;
}

std::size_t SkipNumberToken(const TokenLine& line, std::size_t at) {
  std::size_t pos = at;
  while (IsSign(line[pos])) ++pos;
  // Signs followed by no number give 0, not the length of the signs.
  if (!IsNumberCharAt(line, pos)) return 0;
  return pos + LiteralLength(line, pos) - at;
}

}  // namespace fw

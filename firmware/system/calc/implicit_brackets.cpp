/*
 * Adds the brackets in two passes: MarkImplicitBrackets records how many brackets go before each
 * byte of the line, and AddImplicitBrackets copies the line into a new buffer, writing those
 * brackets ahead of each byte up to the terminator. The new line replaces the input only if it
 * passes the natural layout check in math input.
 */
#include "firmware/system/calc/implicit_brackets.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// A mark is closes×2 plus opens, so a mark of 3 is one ")" and one "(".
constexpr uint8_t MarkOpen = 1;
constexpr uint8_t MarkClose = 2;
constexpr uint8_t JoinedToValue = 1;
constexpr uint8_t EndedOnComma = 2;
constexpr uint8_t GroupLeftOpen = 2;
constexpr std::size_t LineBytes = 200;

// For example, 5 decodes to two closes here and one open below.
std::size_t Closes(uint8_t mark) {
  return mark / MarkClose;
}
std::size_t Opens(uint8_t mark) {
  return mark % MarkClose;
}

void AddMark(std::span<uint8_t> marks, std::size_t at, uint8_t mark) {
  if (at < marks.size()) marks[at] = static_cast<uint8_t>(marks[at] + mark);
}

}  // namespace

bool MarkImplicitBrackets(const TokenLine& line, std::span<uint8_t> marks) {
  std::fill(marks.begin(), marks.end(), 0);
  const std::size_t stop = MaxInputLength() - 1u;
  bool marked = false;
  std::size_t at = 0;
  // Scanning stops one byte short of the input limit.
  for (; at < stop && line[at] != 0; at = line.Next(at)) {
    const uint8_t token = line[at];
    if (token == TokenDivide || token == TokenDivisionWithRemainder) {
      const std::size_t operand = at + 1;
      const OperandMeasure measure = MeasureOperand(line, operand, true, true);
      // A divisor that ends on a comma cancels all marking for the line.
      if (measure.joinReport == EndedOnComma) return false;
      if (measure.joinReport != JoinedToValue) continue;
      if (operand < marks.size()) marks[operand] = MarkOpen;
      // A group left open by the divisor gets no closing bracket.
      if (measure.groupReport != GroupLeftOpen) AddMark(marks, operand + measure.length, MarkClose);
      marked = true;
    } else if ((token == TokenFraction || token == TokenMixedFraction) && IsTemplateForm(line, at) &&
               ValueEndsBefore(line, at)) {
      // The fraction template is bracketed from its token to just past its end.
      AddMark(marks, at, MarkOpen);
      AddMark(marks, at + TemplateEndOffset(line, at) + 1, MarkClose);
      marked = true;
    }
  }
  while (line[at] != 0) at = line.Next(at);
  std::size_t length = at;
  // Each added bracket is one byte, so the bracketed length is the line's bytes plus every count
  // in the marks.
  for (std::size_t p = 0; p <= at && p < marks.size(); ++p) length += Closes(marks[p]) + Opens(marks[p]);
  return marked && length <= stop;
}

void AddImplicitBrackets() {
  const TokenLine line = InputTokenLine();
  // One more mark than line bytes so a ")" can go before the terminator.
  std::array<uint8_t, LineBytes + 1> marks{};
  if (!MarkImplicitBrackets(line, marks)) return;
  // The marked line fits within the limit, so it fits the buffer with its terminator.
  std::array<uint8_t, LineBytes> bracketed{};
  std::size_t out = 0;
  for (std::size_t p = 0; p < marks.size() && out < bracketed.size(); ++p) {
    for (std::size_t n = Closes(marks[p]); n > 0 && out < bracketed.size(); --n)
      bracketed[out++] = TokenCloseBracket;
    for (std::size_t n = Opens(marks[p]); n > 0 && out < bracketed.size(); --n)
      bracketed[out++] = TokenOpenBracket;
    if (out < bracketed.size()) bracketed[out++] = line[p];
    // The terminator is copied first, then copying stops.
    if (line[p] == 0) break;
  }
  if (IsMathInput() && !MeasureLayoutText(TokenLine(bracketed), false).fits) return;
  std::memcpy(emu::INPUTBUFTOP.Data(), bracketed.data(), bracketed.size());
}

}  // namespace fw

/*
 * Checks and measures bracket groups in a natural input line. FindBracketGroupEnd walks forward
 * from an opener, passing templates in template form whole and counting nested openers, until it
 * reaches its ")" or a boundary it may not cross. FindEnclosingOpen walks back to the opener of
 * the group around a position without leaving the current template part. CheckBracketNesting
 * applies both to every token and reports the first misfit by writing its offset to bCursolPos;
 * when the statements bit of StateInput is set, a statement separator also ends a group.
 */
#include "firmware/system/input/token_classes_brackets.h"

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/screen_states.h"

namespace fw {
namespace {

// While a line runs statement by statement, each 0x23 ends what the evaluator reads.

bool IsOpener(uint8_t group) {
  return group == ClassOpenBracket || group == ClassBracketFunction;
}

uint8_t FailAt(std::size_t at) {
  // bCursolPos is one byte, so offsets past 255 are clamped rather than wrapped; returning 0 lets
  // a caller fail with a single return.
  bCursolPos = static_cast<uint8_t>(std::min<std::size_t>(at, 0xFF));
  return 0;
}

}  // namespace

uint8_t CommaAllowance(uint16_t token) {
  switch (token) {
    case 0x50:
    case 0x52:
    case 0x53:
      return 2;
    case 0x51:
      return 3;
    case 0x7D:
    case 0x7E:
    case 0x7F:
    case 0x87:
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x93:
      return 1;
    default:
      return 0;
  }
}

BracketGroupEnd FindBracketGroupEnd(const TokenLine& line, std::size_t at) {
  const uint8_t allowance = CommaAllowance(line.TokenAt(at));
  // count is 1 for the opener at `at`. Commas are counted only while count is 1, because the
  // short-circuit skips the increment for commas in nested groups.
  const bool statementEnds = (StateInput & InputStatementsBit) != 0;
  unsigned count = 1;
  unsigned commas = 0;
  std::size_t pos = line.Next(at);
  while (true) {
    const uint8_t byte = line[pos];
    if (byte == 0 || (statementEnds && byte == TokenStatementSeparator)) return {pos - at, false, byte};
    // A template in template form is passed to just after its close, so brackets and commas inside
    // its parts never affect this group.
    if (IsTemplateForm(line, pos)) {
      pos += TemplateEndOffset(line, pos);
      if (line[pos] != 0) ++pos;
      continue;
    }
    const uint8_t group = TokenClassGroup(line, pos);
    if (IsOpener(group)) {
      ++count;
    } else if (group == ClassCloseBracket) {
      if (--count == 0) return {pos + 1 - at, true, TokenCloseBracket};
    } else if (group == ClassPartClose || group == ClassPartSeparator) {
      return {pos - at, false, byte};
    } else if (byte == TokenComma && count == 1 && ++commas > allowance) {
      return {pos - at, false, byte};
    }
    pos = line.Next(pos);
  }
}

std::size_t BracketGroupLength(const TokenLine& line, std::size_t at) {
  return FindBracketGroupEnd(line, at).length;
}

std::optional<std::size_t> FindEnclosingOpen(const TokenLine& line, std::size_t at) {
  int count = 0;
  // count is the ")" seen minus the openers seen. depth tracks template parts: each 0x1B raises it
  // and each 0x1A above depth 1 lowers it. A 0x1A or 0x1C at depth 1 is the edge of the part that
  // holds `at`, so no opener beyond it is returned.
  unsigned depth = 1;
  for (std::optional<std::size_t> pos = line.Previous(at); pos; pos = line.Previous(*pos)) {
    const uint8_t group = TokenClassGroup(line, *pos);
    if (group == ClassCloseBracket) {
      ++count;
    } else if (IsOpener(group)) {
      if (count == 0 && depth == 1) return pos;
      --count;
    } else if (group == ClassPartClose) {
      ++depth;
    } else if (group == ClassPartOpen || group == ClassPartSeparator) {
      if (depth == 1) return std::nullopt;
      if (group == ClassPartOpen) --depth;
    }
  }
  return std::nullopt;
}

uint8_t CheckBracketNesting(const TokenLine& line) {
  for (std::size_t pos = 0; line[pos] != 0; pos = line.Next(pos)) {
    const uint8_t byte = line[pos];
    const uint8_t group = TokenClassGroup(line, pos);
    if (IsOpener(group)) {
      const BracketGroupEnd end = FindBracketGroupEnd(line, pos);
      // A group may stay open at the end of the line, but not at the end of a template part.
      if (!end.closed && (end.stop == PartClose || end.stop == PartSeparator)) return FailAt(pos);
    } else if (group == ClassCloseBracket) {
      // A ")" at offset 0 is accepted; anywhere else it needs an opener in its own part.
      if (pos != 0 && !FindEnclosingOpen(line, pos)) return FailAt(pos);
    } else if (byte == TokenComma) {
      const std::optional<std::size_t> open = FindEnclosingOpen(line, pos);
      const bool takesCommas = open && CommaAllowance(line.TokenAt(*open)) != 0;
      // A comma outside every template part passes; inside one, it needs an enclosing function
      // that takes commas.
      if (!takesCommas && FindTemplatePartOwner(line, pos)) return FailAt(pos);
    } else if (byte == PartClose && line[pos + 1] == PartOpen) {
      // Every 1B 1A join must resolve to a fraction or index root joiner.
      if (TemplateJoinerToken(line, pos) == 0) return FailAt(pos);
    }
  }
  return 1;
}

}  // namespace fw

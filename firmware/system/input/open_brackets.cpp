/*
 * Counts the bracket groups left open in the typed line at INPUTBUFTOP and appends that many
 * close-bracket tokens, then writes the terminator again. The walk stops at the terminator or
 * after 200 bytes and steps over each template in template form whole, so brackets inside its
 * parts are not counted.
 */
#include "firmware/system/input/open_brackets.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_line.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

// No line of the input screen is longer; a line without its terminator ends here.
constexpr std::size_t WalkLimit = 200;

}  // namespace

void CloseOpenBrackets() {
  uint8_t* input = emu::INPUTBUFTOP.Data();
  const TokenLine line(std::span<const uint8_t>(input, WalkLimit));
  std::size_t at = 0;
  unsigned open = 0;
  while (at < WalkLimit && line[at] != 0) {
    if (IsTemplateForm(line, at)) {
      const std::size_t end = at + TemplateEndOffset(line, at);
      // A template whose end byte is the terminator ends the walk.
      if (line[end] == 0) break;
      at = end + 1;
      continue;
    }
    const uint8_t group = TokenClassGroup(line, at);
    if (group == ClassOpenBracket || group == ClassBracketFunction) {
      ++open;
    } else if (group == ClassCloseBracket && open > 0) {
      --open;
    }
    at = line.Next(at);
  }
  std::size_t length = 0;
  while (length < WalkLimit && input[length] != 0) ++length;
  const std::size_t limit = static_cast<std::size_t>(MaxInputLength()) - 1;
  // For example, three open groups with room for only two more bytes get two closers.
  for (; open > 0 && length < limit; --open) input[length++] = TokenCloseBracket;
  if (length < emu::INPUTBUFTOP.Size()) input[length] = 0;
}

}  // namespace fw

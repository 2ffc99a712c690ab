// The cursor of the input line: its glyph, the token steps and the operand scans the
// insertions and deletions rely on.
#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/modes.h"

namespace fw {
namespace {

constexpr uint8_t kInsertBit = 0x80;
constexpr uint8_t kShiftBit = 0x08;
constexpr uint8_t kGlyphBar = 0x7C;
constexpr uint8_t kGlyphOverwrite = 0xCF;
constexpr uint8_t kGlyphInsert = 0x9E;
constexpr uint8_t kGlyphNearLimit = 0xCC;
// The glyph warns this many bytes before the line is full.
constexpr std::size_t kNearLimitMargin = 11;

bool IsStructureByte(uint8_t byte) {
  return byte >= PartOpen && byte <= MixedFractionMark;
}

}  // namespace

// The natural cursor rests neither on an opener nor on the closer or separator that ends
// an empty part: an empty part has the one position on its placeholder.
bool CursorRestsAt(const TokenLine& line, std::size_t at) {
  const uint8_t byte = line[at];
  if (byte == PartOpen || byte == TemplateOpen || byte == TemplateClose || byte == MixedFractionMark)
    return false;
  if (byte == PartClose || byte == PartSeparator) {
    const std::optional<std::size_t> before = line.Previous(at);
    return !before || line[*before] != EmptyPartPlaceholder;
  }
  return true;
}

bool IsUndoMode() {
  return ModeKeepsLineCopy(MODE_Main) || TableCursor != 0 || gRclStrSW != 0;
}

void UpdateCursorShape() {
  const bool natural = IsMathInput();
  if (natural && (KEY_MODIFY & kInsertBit) != 0) {
    // No operand starts at a closer, a separator, ")" or the end: nothing to take in.
    const uint8_t group = TokenClassGroup(EditedLine(), ClampedCursor());
    if (group == ClassPartClose || group == ClassPartSeparator || group == ClassCloseBracket ||
        group == ClassEnd || group == ClassSeparator) {
      KEY_MODIFY = static_cast<uint8_t>(KEY_MODIFY & ~(kInsertBit | kShiftBit));
    }
  }
  const bool insert = (KEY_MODIFY & kInsertBit) != 0;
  uint8_t glyph = insert ? kGlyphOverwrite : kGlyphBar;
  if (InputLineLength() + kNearLimitMargin >= MaxInputLength()) glyph = kGlyphNearLimit;
  if (natural && insert) glyph = kGlyphInsert;
  cCursorCode = glyph;
}

bool IsShiftedArrowRefused() {
  // Only natural input gives the shifted arrows a manner of their own.
  return !IsMathInput();
}

std::size_t StepCursorToken(uint8_t direction) {
  const TokenLine line = EditedLine();
  const bool natural = IsMathInput();
  std::size_t at = ClampedCursor();
  bool full_layout = false;
  int cells = 0;
  int steps = 0;
  if (direction == StepRight) {
    while (line[at] != 0) {
      full_layout |= steps > 0 || IsStructureByte(line[at]) || NeedsFullLayout(line, static_cast<int>(at));
      cells += TokenCells(line, at);
      at = line.Next(at);
      ++steps;
      if (!natural || CursorRestsAt(line, at)) break;
    }
  } else {
    for (std::optional<std::size_t> before = line.Previous(at); before; before = line.Previous(at)) {
      at = *before;
      full_layout |= steps > 0 || IsStructureByte(line[at]);
      cells -= TokenCells(line, at);
      ++steps;
      if (!natural || CursorRestsAt(line, at)) break;
    }
  }
  if (steps == 0 || full_layout) {
    natCountMax = 0;
  } else if (natCountMax != 0) {
    EditByteDelta = 0;
    CursorCellShift = static_cast<uint16_t>(cells);
  }
  bCursolPos = static_cast<uint8_t>(at);
  return at;
}

std::size_t OperandStartBefore(std::size_t position) {
  const TokenLine line = EditedLine();
  std::size_t at = std::min(position, line.Size());
  // Back over whole elements: a template from its last closer, a bracket group from its
  // ")", any other token alone, until nothing before belongs to the operand.
  while (at > 0 && !IsAtOperandStart(line, at)) {
    const std::size_t before = *line.Previous(at);
    const uint8_t group = TokenClassGroup(line, before);
    std::size_t start = before;
    if (group == ClassPartClose || group == ClassTemplateClose) {
      const std::optional<PartOwner> owner = FindTemplatePartOwner(line, before);
      if (!owner) break;
      start = owner->at;
    } else if (group == ClassCloseBracket) {
      int depth = 0;
      for (std::optional<std::size_t> p = before; p; p = line.Previous(*p)) {
        const uint8_t inner = TokenClassGroup(line, *p);
        if (inner == ClassCloseBracket) ++depth;
        if (inner == ClassOpenBracket || inner == ClassBracketFunction) --depth;
        start = *p;
        if (depth == 0) break;
      }
    }
    if (start >= at) break;
    at = start;
  }
  return at;
}

bool IsPlaceholderBase(std::size_t position) {
  const TokenLine line = EditedLine();
  return line[position] == EmptyPartPlaceholder && line[position + 1] == TokenPower &&
         line[position + 2] == PartOpen;
}

}  // namespace fw

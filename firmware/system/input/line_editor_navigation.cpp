// Natural input: which part of a template the cursor keys go to, and where in it.
#include "firmware/system/input/line_editor_navigation.h"

#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/keys/key_reading.h"

namespace fw {
namespace {

// The parts of the three-part templates in the order they are drawn: the upper value,
// the lower value, then the expression.
constexpr uint8_t kExpression = 0;
constexpr uint8_t kLower = 1;
constexpr uint8_t kUpper = 2;

bool IsThreePartTemplate(uint8_t token) {
  return token == 0x50 || token == 0x51 || token == 0x53;
}

std::size_t PartStart(const TokenLine& line, std::size_t at, uint8_t part) {
  return at + TemplatePartOffset(line, at, part);
}

// The last cursor position of a part: its end, or its placeholder when it is empty.
std::size_t PartEndPosition(const TokenLine& line, std::size_t at, uint8_t part) {
  const std::size_t start = PartStart(line, at, part);
  const std::size_t end = FindPartEnd(line, start);
  return line[start] == EmptyPartPlaceholder && end == start + 1 ? start : end;
}

std::size_t TemplateEnd(const TokenLine& line, std::size_t at) {
  return at + TemplateEndOffset(line, at) + 1;
}

// The part above (up) or below the given one in a stacked template; none for the others.
std::optional<uint8_t> StackedTarget(uint8_t token, uint8_t part, bool up) {
  if (token == TokenFraction) {
    if (up && part == 1) return 0;
    if (!up && part == 0) return 1;
  } else if (token == TokenMixedFraction) {
    if (up && part == 2) return 1;
    if (!up && part == 1) return 2;
  } else if (IsThreePartTemplate(token)) {
    if (up && part == kLower) return kUpper;
    if (!up && part == kUpper) return kLower;
  }
  return std::nullopt;
}

// The cursor to the position of the part nearest the column it stands at now.
void MoveToPartAtColumn(const TokenLine& line, std::size_t at, uint8_t part) {
  const std::size_t start = PartStart(line, at, part);
  const LayoutPoint target = ElementPoint(line, static_cast<int>(start));
  const LayoutPoint here = ElementPoint(line, static_cast<int>(ClampedCursor()));
  std::size_t landing = start;
  if (target.found) {
    const int column = here.found ? here.x : target.x;
    landing = static_cast<std::size_t>(LocateNearest(
        line, static_cast<int>(start), static_cast<int>(FindPartEnd(line, start)), column, target.y));
  }
  if (!CursorRestsAt(line, landing)) landing = start;
  bCursolPos = static_cast<uint8_t>(landing);
  natCountMax = 0;
}

void PlaceCursor(std::size_t at) {
  bCursolPos = static_cast<uint8_t>(at);
  natCountMax = 0;
}

// The part a template entered from outside starts with, by the landed part-target table:
// its first part, or the upper value of a three-part template.
constexpr uint8_t kEnterFromBefore = 2;
constexpr uint8_t kEnterFromAfter = 1;

NavigateResult NavigateRight(const TokenLine& line, std::size_t cursor) {
  uint8_t kind = 0;
  uint8_t part = 0;
  if (TemplatePartTarget(kind, part, kEnterFromBefore)) {
    PlaceCursor(PartStart(line, cursor, part));
    return NavigateResult::Moved;
  }
  const std::optional<PartOwner> owner = FindTemplatePartOwner(line, cursor);
  if (!owner || !IsThreePartTemplate(line[owner->at]) ||
      cursor != PartEndPosition(line, owner->at, owner->part)) {
    return NavigateResult::StepRight;
  }
  switch (owner->part) {
    case kUpper:
      PlaceCursor(PartStart(line, owner->at, kLower));
      break;
    case kLower:
      PlaceCursor(PartStart(line, owner->at, kExpression));
      break;
    default:
      PlaceCursor(TemplateEnd(line, owner->at));
      break;
  }
  return NavigateResult::Moved;
}

NavigateResult NavigateLeft(const TokenLine& line, std::size_t cursor) {
  uint8_t kind = 0;
  uint8_t part = 0;
  const std::optional<std::size_t> before = line.Previous(cursor);
  if (before && TemplatePartTarget(kind, part, kEnterFromAfter)) {
    const std::optional<PartOwner> closed = FindTemplatePartOwner(line, *before);
    if (closed && TemplateEnd(line, closed->at) == cursor) {
      PlaceCursor(PartEndPosition(line, closed->at, part));
      return NavigateResult::Moved;
    }
  }
  const std::optional<PartOwner> owner = FindTemplatePartOwner(line, cursor);
  if (!owner || !IsThreePartTemplate(line[owner->at]) || cursor != PartStart(line, owner->at, owner->part)) {
    return NavigateResult::StepLeft;
  }
  switch (owner->part) {
    case kExpression:
      PlaceCursor(PartEndPosition(line, owner->at, kLower));
      break;
    case kLower:
      PlaceCursor(PartEndPosition(line, owner->at, kUpper));
      break;
    default:
      PlaceCursor(owner->at);
      break;
  }
  return NavigateResult::Moved;
}

// The shifted arrows pass a template whole.
NavigateResult NavigateOverTemplate(const TokenLine& line, std::size_t cursor, bool right) {
  if (right) {
    if (!IsTemplateForm(line, cursor)) return NavigateResult::StepRight;
    PlaceCursor(TemplateEnd(line, cursor));
    return NavigateResult::Moved;
  }
  const std::optional<std::size_t> before = line.Previous(cursor);
  if (before && (line[*before] == PartClose || line[*before] == TemplateClose)) {
    const std::optional<PartOwner> closed = FindTemplatePartOwner(line, *before);
    if (closed && TemplateEnd(line, closed->at) == cursor) {
      PlaceCursor(closed->at);
      return NavigateResult::Moved;
    }
  }
  return NavigateResult::StepLeft;
}

}  // namespace

NavigateResult NavigateMathCursor(uint16_t key) {
  const TokenLine line = EditedLine();
  const std::size_t cursor = ClampedCursor();
  switch (key) {
    case KeyCodeRight:
      return NavigateRight(line, cursor);
    case KeyCodeLeft:
      return NavigateLeft(line, cursor);
    case KeyCodeShiftedRight:
      return NavigateOverTemplate(line, cursor, true);
    case KeyCodeUp:
    case KeyCodeShiftedUp:
    case KeyCodeDown:
    case KeyCodeShiftedDown: {
      const bool up = key == KeyCodeUp || key == KeyCodeShiftedUp;
      std::optional<PartOwner> owner = FindTemplatePartOwner(line, cursor);
      while (owner) {
        const std::optional<uint8_t> target = StackedTarget(line[owner->at], owner->part, up);
        if (target) {
          MoveToPartAtColumn(line, owner->at, *target);
          return NavigateResult::Moved;
        }
        const std::optional<PartOwner> outer = FindTemplatePartOwner(line, owner->at);
        owner = outer && outer->at < owner->at ? outer : std::nullopt;
      }
      return NavigateResult::Stay;
    }
    default:
      return NavigateOverTemplate(line, cursor, false);
  }
}

}  // namespace fw

/*
 * Locates the parts of a template written in template form by walking the flat token line with
 * depth counters. Forward walks count 0x1A/0x1B, or 0x1D/0x1E for the enclosed shapes 2 and 4, to
 * find a part's end or the template's close; a backward walk finds the 0x1A that opens the first
 * part and the token that owns it. TemplatePartOffset reaches part n by chaining FindPartEnd, and
 * FindTemplatePartOwner compares a position's distance from the owner against those offsets to
 * name its part. TemplateJoinerToken reuses the backward walk to name a 1B 1A join, and
 * TemplatePartTarget reads bCursolPos on the input buffer to pick a part for the cursor keys.
 */
#include "firmware/system/input/template_parts.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/token_classes.h"

namespace fw {
namespace {

// Bytes from a template token to its first part: the token and its opening bytes.
std::size_t HeaderLength(uint8_t shape) {
  // The length is measured from the template token itself, so for shape 4 it covers 0x18, 0x1F,
  // 0x1D and 0x1A, and the value is the offset of the first part's first token.
  switch (shape) {
    case 2:
      return 3;  // T 1D 1A
    case 4:
      return 4;  // 18 1F 1D 1A
    default:
      return 2;  // T 1A
  }
}

// Part 0 exists for every shape, part 1 for shapes 1 to 4, and part 2 only for the three-part
// shapes 3 and 4; NoShape is filtered out before TemplatePartOffset asks.
bool HasPart(uint8_t shape, uint8_t n) {
  switch (n) {
    case 0:
      return true;
    case 1:
      return shape != 0;
    case 2:
      return shape == 3 || shape == 4;
    default:
      return false;
  }
}

// The sum-type and integral templates, whose bounds the cursor visits.
bool IsThreePartFunction(uint8_t token) {
  return token == 0x50 || token == 0x51 || token == 0x53;
}

}  // namespace

std::size_t TemplatePartOffset(const TokenLine& line, std::size_t at, uint8_t n) {
  const uint8_t shape = TemplateFormShape(line, at);
  // A nonzero result is unambiguous, because even part 0 lies at least two bytes past the token.
  if (shape == NoShape || !HasPart(shape, n)) return 0;
  std::size_t pos = at + HeaderLength(shape);
  // Each earlier part is skipped in turn: FindPartEnd lands on its 0x1B or 0x1C, and then that
  // byte and, for the 1B 1A joins of shapes 2 and 4, the next part's 0x1A are passed. Example: for
  // T 1A a 1C b 1B at 0 and part 1, pos starts at 2, the end is the 1C at 3, pos becomes 4, and 4
  // is returned.
  for (uint8_t part = 0; part < n; ++part) {
    pos = FindPartEnd(line, pos);
    // The terminator came before this part ended, so the later part is not in the line.
    if (line[pos] == 0) return 0;
    ++pos;  // the part's 0x1B or 0x1C
    if (line[pos] == PartOpen) ++pos;
  }
  return pos - at;
}

std::size_t TemplateEndOffset(const TokenLine& line, std::size_t at) {
  const uint8_t shape = TemplateFormShape(line, at);
  if (shape == NoShape) return 0;
  // Shapes 2 and 4 are wrapped in 0x1D...0x1E, so only those bytes count and their inner 1B 1A
  // joins are passed over; the other shapes end on the 0x1B that matches the first 0x1A, and their
  // 0x1C separators are ignored.
  const bool enclosed = shape == 2 || shape == 4;
  const uint8_t open = enclosed ? TemplateOpen : PartOpen;
  const uint8_t close = enclosed ? TemplateClose : PartClose;
  // The header already consumed the first opener, so depth starts at 1 and the first closer seen
  // at depth 1 is the template's own. Example: T 1A x 1B at 0 returns 3.
  unsigned depth = 1;
  std::size_t pos = at + HeaderLength(shape);
  for (; line[pos] != 0; pos = line.Next(pos)) {
    if (line[pos] == open) {
      ++depth;
    } else if (line[pos] == close) {
      if (depth == 1) break;
      --depth;
    }
  }
  return pos - at;
}

std::size_t FindPartEnd(const TokenLine& line, std::size_t at) {
  // A nested template raises the depth with its 0x1A, so its 0x1B and 0x1C are skipped; a 0x1C
  // only ends the part at depth 1.
  unsigned depth = 1;
  std::size_t pos = at;
  for (; line[pos] != 0; pos = line.Next(pos)) {
    const uint8_t byte = line[pos];
    if (byte == PartOpen) {
      ++depth;
    } else if (byte == PartClose) {
      if (depth == 1) break;
      --depth;
    } else if (byte == PartSeparator && depth == 1) {
      break;
    }
  }
  return pos;
}

std::size_t TemplatePartLength(const TokenLine& line, std::size_t at) {
  return FindPartEnd(line, at) - at;
}

std::optional<PartOwner> FindTemplatePartOwner(const TokenLine& line, std::size_t at) {
  std::optional<std::size_t> pos = at;
  // A 0x1B at the start of the walk would be counted as a nested part, so a 0x1E and then a 0x1B
  // at `at` are stepped over first.
  if (line[*pos] == TemplateClose) pos = line.Previous(*pos);
  if (pos && line[*pos] == PartClose) pos = line.Previous(*pos);
  // Back to the opening of the template's first part: the parts of shapes 1 and 3 are
  // split by 0x1C, those of shapes 2 and 4 by a join 0x1B 0x1A, both at depth 1.
  unsigned depth = 1;
  // Going back, each 0x1B ends a nested part and raises the depth, and each 0x1A above depth 1
  // lowers it. A 0x1A at depth 1 starts the current part, and the walk goes on only when a join's
  // 0x1B sits right before it.
  for (; pos; pos = line.Previous(*pos)) {
    const uint8_t byte = line[*pos];
    if (byte == PartClose) {
      ++depth;
    } else if (byte == PartOpen) {
      if (depth > 1) {
        --depth;
        continue;
      }
      // Only the first part's 0x1A has no 0x1B before it. Setting pos to the join's 0x1B lets the
      // loop step pass it without counting it as nesting.
      const std::optional<std::size_t> before = line.Previous(*pos);
      if (!before || line[*before] != PartClose) break;
      pos = before;  // a join: the previous part belongs to the same template
    }
  }
  if (!pos) return std::nullopt;
  // Back from the first part's 0x1A to the owner: shape 2 puts 0x1D before it, and shape 4 also
  // puts 0x1F before that, as in 18 1F 1D 1A.
  std::optional<std::size_t> owner = line.Previous(*pos);
  if (owner && line[*owner] == TemplateOpen) owner = line.Previous(*owner);
  if (owner && line[*owner] == MixedFractionMark) owner = line.Previous(*owner);
  if (!owner) return std::nullopt;

  PartOwner found{*owner, 0};
  const uint8_t shape = TemplateFormShape(line, *owner);
  if (shape == 0) return found;
  // The part found is the highest one whose offset is not past `at`. Example: for T 1A a 1C b 1B
  // at 0 and `at` 4, the distance is 4, part 1 starts at offset 4 and part 2 has offset 0, so part
  // 1 is found. An owner not in template form has no offsets and stays part 0.
  const std::size_t distance = at - *owner;
  for (uint8_t part : {uint8_t{1}, uint8_t{2}}) {
    const std::size_t offset = TemplatePartOffset(line, *owner, part);
    if (offset != 0 && distance >= offset) found.part = part;
  }
  return found;
}

uint8_t TemplateJoinerToken(const TokenLine& line, std::size_t at) {
  // Depth starts at 0, so the 0x1B at `at` raises it to 1, and the first 0x1A met at depth 1 or
  // below opens the part that this 0x1B closes.
  unsigned depth = 0;
  std::optional<std::size_t> pos = at;
  for (; pos; pos = line.Previous(*pos)) {
    if (line[*pos] == PartClose) {
      ++depth;
    } else if (line[*pos] == PartOpen) {
      if (depth <= 1) break;
      --depth;
    }
  }
  if (!pos) return 0;
  const std::optional<std::size_t> before = line.Previous(*pos);
  if (!before) return 0;
  if (line[*before] == PartClose) return TokenFraction;  // the second join of a mixed fraction
  // Otherwise the part must be the first of an enclosed template, so a 0x1D has to precede it, and
  // the owner precedes that.
  if (line[*before] != TemplateOpen) return 0;
  const std::optional<std::size_t> owner = line.Previous(*before);
  if (!owner) return 0;
  // A mixed fraction's first join is known by its 0x1F mark and yields the fraction token, as its
  // second join does; any other owner must itself be the fraction or index root token.
  if (line[*owner] == MixedFractionMark) {
    const std::optional<std::size_t> mixed = line.Previous(*owner);
    return mixed && line[*mixed] == TokenMixedFraction ? TokenFraction : 0;
  }
  return line[*owner] == TokenFraction || line[*owner] == TokenIndexRoot ? line[*owner] : 0;
}

bool IsSlotPlaceholderAtEnd(const TokenLine& line, std::size_t at) {
  return line[at] == EmptyPartPlaceholder && (line[at + 1] == PartClose || line[at + 1] == PartSeparator);
}

bool TemplatePartTarget(uint8_t& out1, uint8_t& out2, uint8_t direction) {
  const TokenLine line = InputTokenLine();
  // The cursor offset is clamped to the line's size before the token there is read.
  const std::size_t cursor = bCursolPos < line.Size() ? bCursolPos : line.Size();
  // Both out values are left unchanged whenever false is returned.
  if (direction == 2 && IsMultiPartTemplate(line, cursor) && IsTemplateForm(line, cursor)) {
    out1 = 5;
    out2 = IsThreePartFunction(line[cursor]) ? 2 : 0;
    return true;
  }
  if (direction != 1) return false;
  // Direction 1 looks at the token just before the cursor. It must be a part close, and the
  // template owning that part must be one of the three-part functions.
  const std::optional<std::size_t> before = line.Previous(cursor);
  if (!before || OperandTokenClass(line, *before) != ClassPartClose) return false;
  const std::optional<PartOwner> owner = FindTemplatePartOwner(line, *before);
  if (!owner || !IsThreePartFunction(line[owner->at])) return false;
  out1 = 4;
  out2 = 0;
  return true;
}

}  // namespace fw

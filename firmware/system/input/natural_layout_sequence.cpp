// LayoutSequence and what every pass does per element: records, cursor tracking, plain
// tokens and bracket groups.

#include <algorithm>
#include <array>
#include <cstdlib>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/natural_layout_drawing.h"
#include "firmware/system/input/natural_layout_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/charset.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {
namespace {


// Found by the measure pass for the highlight; the locate pass's tracked element.
HighlightRange cursor_part{};
// Each measure pass clears this in ResetLayoutState. A sequence that stepped on the cursor's
// position sets it when it finishes in a measure pass. Nested sequences finish before the one
// around them, so the last such sequence to finish gives the range.
bool cursor_part_found = false;
// Positions in a line are never negative, so -1 tracks nothing; LocateNearest uses it that way.
int tracked_at = -1;
// Only the first visit of the tracked position fills this, because found is true from then on.
LayoutPoint tracked_point{};

// After any of these three, a following TokenPower breaks the sequence loop with no end, so the
// whole sequence fails.
bool IsPowerTemplate(uint8_t token) {
  return token == TokenPower || token == TokenPowerOfE || token == TokenPowerOfTen;
}

// Records a pass after the measure may search: those the last measure left.
int RecordsInUse() {
  // The measure pass counts records as it takes them, starting from 1 because record 0 belongs to
  // the whole line.
  if (IsMeasurePass()) return std::min<int>(LayoutRecordCount, kLayoutRecordLimit);
  // Later passes use the count MeasureLine saved. A count above the limit gives no records, so
  // every TakeLayoutRecord and MeasurePart in that pass fails.
  return natCountMax > kLayoutRecordLimit ? 0 : static_cast<int>(natCountMax);
}

// Only a bracket group's contents set LayoutFlagEndAtCloseBracket, so a close bracket ends nothing
// else and otherwise falls to LayoutPlainToken. A statement separator ends the sequence only while
// StateInput has the statements bit.
bool SequenceEndsAt(uint8_t group, uint8_t lead, uint8_t flags) {
  switch (group) {
    case ClassPartClose:
    case ClassPartSeparator:
    case ClassTemplateClose:
    case ClassEnd:
      return true;
    case ClassCloseBracket:
      return (flags & LayoutFlagEndAtCloseBracket) != 0;
    default:
      return lead == TokenStatementSeparator && (StateInput & InputStatementsBit) != 0;
  }
}

// Unit conversions are refused in the small font outside the states that show units in
// exponents and bounds: the results, the typed input of such states and value entry.
bool UnitTokensAllowed() {
  return (StateDisp & DispEntryRowsBit) != 0 ||
         ((StateDisp & DispInputPendingBit) != 0 && StateInput == InputTyping) || IsValueEntryState();
}

// DrawLayoutText answers the width in every pass, so the measure pass gets its box from the same
// call the draw pass draws with. The answer is the position after the token's bytes.
int LayoutPlainToken(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                     uint8_t flags) {
  const uint16_t code = line.TokenAt(at);
  const bool unit = code >> 8 == 0xFE || code >> 8 == 0xFA;
  // Unit tokens are checked only in the small font.
  if (unit && bFontSize == kFontSmall9 && !UnitTokensAllowed()) return kLayoutFailed;
  std::array<char, 36> text{};
  if (code == EmptyPartPlaceholder) {
    // An empty part shows the empty-slot mark of the character set.
    text[0] = static_cast<char>(kCharScrollLeft);
  } else {
    CharCodeToText(code, text);
  }
  box = LayoutTextBox(DrawLayoutText(text.data(), x, y, LayoutLevel(at, highlight, flags)));
  return at + static_cast<int>(line.TokenLength(at));
}

}  // namespace

uint8_t LayoutLevel(int at, HighlightRange highlight, uint8_t flags) {
  if ((flags & LayoutFlagHighlight) == 0) return 3;
  return highlight.Holds(at) ? 3 : 2;
}

// A record is width and x as little-endian 16-bit values, then height, descent, start and end as
// single bytes, so start and end hold positions only up to 255.
LayoutRecord ReadLayoutRecord(int index) {
  const uint8_t* bytes = &emu::NATDISPWORK[kLayoutRecordBytes * static_cast<std::size_t>(index)];
  LayoutRecord record;
  record.box.width = bytes[0] | bytes[1] << 8;
  record.box.height = bytes[2];
  record.box.descent = bytes[3];
  record.x = bytes[4] | bytes[5] << 8;
  record.start = bytes[6];
  record.end = bytes[7];
  return record;
}

// Height and descent are clamped to 0-255, while width, x, start and end keep only their low bits.
void WriteLayoutRecord(int index, const LayoutRecord& record) {
  uint8_t* bytes = &emu::NATDISPWORK[kLayoutRecordBytes * static_cast<std::size_t>(index)];
  bytes[0] = static_cast<uint8_t>(record.box.width);
  bytes[1] = static_cast<uint8_t>(record.box.width >> 8);
  bytes[2] = static_cast<uint8_t>(std::clamp(record.box.height, 0, 255));
  bytes[3] = static_cast<uint8_t>(std::clamp(record.box.descent, 0, 255));
  bytes[4] = static_cast<uint8_t>(record.x);
  bytes[5] = static_cast<uint8_t>(record.x >> 8);
  bytes[6] = static_cast<uint8_t>(record.start);
  bytes[7] = static_cast<uint8_t>(record.end);
}

// In the measure pass the whole line (depth 0) always reuses record 0, and each nested element
// takes the next free index, failing at the limit. The record holds an empty box, with end equal
// to start, until FinishLayoutRecord fills it. Records are taken in walk order, so
// LayoutRecordIndex marks how far the later passes' search has come.
int TakeLayoutRecord(int at, int x) {
  const bool whole_line = LayoutDepth == 0;
  if (IsMeasurePass()) {
    int index = 0;
    if (!whole_line) {
      if (LayoutRecordCount >= kLayoutRecordLimit) return -1;
      index = LayoutRecordCount;
      LayoutRecordCount = static_cast<uint8_t>(index + 1);
    }
    WriteLayoutRecord(index, LayoutRecord{{}, x, at, at});
    LayoutRecordIndex = static_cast<uint8_t>(index);
    return index;
  }
  // The other passes walk the line in the measure's order, so the next record with this
  // start is the element's own.
  const int first = whole_line ? 0 : LayoutRecordIndex + 1;
  for (int index = first; index < RecordsInUse(); ++index) {
    if (ReadLayoutRecord(index).start != at) continue;
    LayoutRecordIndex = static_cast<uint8_t>(index);
    return index;
  }
  return -1;
}

void FinishLayoutRecord(int record, const LayoutBox& box, int end) {
  if (!IsMeasurePass()) return;
  LayoutRecord finished = ReadLayoutRecord(record);
  finished.box = box;
  finished.end = end;
  WriteLayoutRecord(record, finished);
}

// The measure pass lays the part out at column 0, row 0, so its records give sizes rather than
// page columns; the font is restored before returning. Every pass then searches forward from the
// template's record for the first record starting at `start`.
bool MeasurePart(const TokenLine& line, int record, int start, bool small_font, HighlightRange highlight,
                 uint8_t flags, LayoutRecord& part) {
  if (IsMeasurePass()) {
    const uint8_t font = bFontSize;
    if (small_font) bFontSize = kFontSmall9;
    LayoutBox box;
    const int end = LayoutSequence(line, box, start, 0, 0, highlight, flags);
    bFontSize = font;
    if (end == kLayoutFailed) return false;
  }
  for (int index = record + 1; index < RecordsInUse(); ++index) {
    part = ReadLayoutRecord(index);
    if (part.start == start) return true;
  }
  return false;
}

// The part is laid out again at its real point, so in the draw pass it is drawn, and its nested
// elements find their records through TakeLayoutRecord.
bool PlacePart(const TokenLine& line, const LayoutRecord& part, bool small_font, int x, int y,
               HighlightRange highlight, uint8_t flags) {
  if (IsMeasurePass()) return true;
  const uint8_t font = bFontSize;
  if (small_font) bFontSize = kFontSmall9;
  LayoutBox box;
  const int end = LayoutSequence(line, box, part.start, x, y, highlight, flags);
  bFontSize = font;
  return end != kLayoutFailed;
}

int NextPartStart(const TokenLine& line, int end) {
  const uint8_t closer = line[end];
  if (closer == PartSeparator) return end + 1;
  if (closer == PartClose && line[end + 1] == PartOpen) return end + 2;
  return -1;
}

bool CursorPartRange(HighlightRange& range) {
  range = cursor_part;
  return cursor_part_found;
}

// The old point is cleared, so a position never reached answers not found.
void TrackElement(int at) {
  tracked_at = at;
  tracked_point = LayoutPoint{};
}

LayoutPoint TrackedElementPoint() {
  return tracked_point;
}

void ResetLayoutState(uint8_t pass, bool result_font) {
  LayoutPass = pass;
  const bool linear_output_state =
      (StateDisp & DispEntryRowsBit) != 0 && (StateDispSub == 3 || StateDispSub == 0) && IsSetup2D == 0;
  // Only the two fonts of the layout exist: any other setting lays out in the large one.
  const bool small = (result_font || linear_output_state) && SETUP_MultiLineFontSize == kFontSmall9;
  bFontSize = small ? kFontSmall9 : kFontLarge;
  LayoutCursorSeen = 0;
  LayoutPlainOnly = 0;
  bWriteType = 0;
  LayoutDepth = 0;
  // Record 0 is kept for the whole line, so nested records begin at 1.
  LayoutRecordCount = 1;
  LayoutRecordIndex = 0;
  // Only the measure passes clear these; the locate and draw passes read what the last measure
  // left.
  if (pass == LayoutPassMeasure || pass == LayoutPassMeasureKeep) {
    natCountMax = 0;
    cursor_part_found = false;
  }
}

void ResetLayoutStateForInput() {
  uint8_t pass = LayoutPassMeasure;
  if (StateInput != InputTyping && ActivePart != 0) pass = LayoutPassMeasureKeep;
  ResetLayoutState(pass);
}

// In the draw pass, the first visit of bCursolPos sets the cursor's page box, whose top is the
// base row minus the descent minus the vertical scroll. Example: descent 7, height 14, y 40 and
// scroll 0 give rows 33-46 and height 14. A top of -5 gives bottom 8, shown rows 0-8 and height 9.
// A box wholly off the page gets height 0.
void TrackCursorInLayout(int at, int x, int y) {
  if (LayoutPass == LayoutPassDraw) {
    if (at != bCursolPos || LayoutCursorSeen != 0) return;
    const int top = y - LayoutTextDescent() - LayoutScrollY;
    const int bottom = top + LayoutTextHeight() - 1;
    const int shown_top = std::clamp(top, 0, 63);
    const int shown_bottom = std::clamp(bottom, 0, 63);
    bCursorX = static_cast<uint8_t>(std::clamp(x - static_cast<int>(LayoutScrollX), 0, 191));
    bCursorY = static_cast<uint8_t>(shown_top);
    bCursorYTop = static_cast<uint8_t>(shown_top);
    bCursorYHeight = static_cast<uint8_t>(bottom < 0 || top > 63 ? 0 : shown_bottom - shown_top + 1);
    LayoutCursorSeen = 1;
    return;
  }
  // In the locate pass, LayoutScrollY and LayoutScrollX hold the row and column distances of the
  // best position so far, not scrolls. A position wins on fewer rows, then on fewer columns, and a
  // tie keeps the earlier one. ElementPoint's range of 1 to 0 holds no position, so that pass only
  // tracks.
  if (LayoutPass != LayoutPassLocate) return;
  if (at == tracked_at && !tracked_point.found) tracked_point = LayoutPoint{true, x, y};
  if (at < static_cast<int>(LocateFrom) || at > static_cast<int>(LocateTo)) return;
  const int rows = std::abs(y - static_cast<int>(LocateTargetY));
  const int columns = std::abs(x - static_cast<int>(LocateTargetX));
  const bool first = LocateResult == LocateNone;
  if (!first && (rows > LayoutScrollY || (rows == LayoutScrollY && columns >= LayoutScrollX))) return;
  LocateResult = static_cast<uint32_t>(at);
  LayoutScrollY = static_cast<uint8_t>(std::min(rows, 255));
  LayoutScrollX = static_cast<uint16_t>(std::min(columns, 0xFFFF));
}

// The contents are measured first so both brackets can be sized to them. Then come the name, the
// opening bracket, the contents one cell further right, and the closing bracket. Example: a name
// 22 wide, cell 11, contents 30, closed: width 22+11+30+11 = 74.
int LayoutBracketGroup(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                       uint8_t flags, bool named) {
  const int record = TakeLayoutRecord(at, x);
  if (record < 0) return kLayoutFailed;
  const uint8_t level = LayoutLevel(at, highlight, flags);
  const uint16_t code = line.TokenAt(at);
  const int start = at + static_cast<int>(line.TokenLength(at));
  const uint8_t inner_flags = (flags & LayoutFlagHighlight) | LayoutFlagEndAtCloseBracket;
  LayoutRecord contents;
  if (!MeasurePart(line, record, start, false, highlight, inner_flags, contents)) return kLayoutFailed;
  const int name = named ? DrawTokenNameInLayout(code, x, y, level) : 0;
  const int cell = LayoutCellWidth();
  const bool closed = line[contents.end] == TokenCloseBracket;
  DrawSizedBracket(x + name, y, contents.box, true, level);
  if (!PlacePart(line, contents, false, x + name + cell, y, highlight, inner_flags)) return kLayoutFailed;
  if (closed) DrawSizedBracket(x + name + cell + contents.box.width, y, contents.box, false, level);
  box = LayoutTextBox(name + cell + contents.box.width + (closed ? cell : 0));
  MergeLayoutBox(box, contents.box);
  // An unclosed group ends at the closer that ended its contents, so the sequence around it then
  // meets that closer.
  const int end = closed ? contents.end + 1 : contents.end;
  FinishLayoutRecord(record, box, end);
  return end;
}

int LayoutSequence(const TokenLine& line, LayoutBox& box, int at, int x, int y, HighlightRange highlight,
                   uint8_t flags) {
  // Before going a level deeper, the guards check the record count, the nesting depth and the
  // emulated stack's room above StackFloor. Each refuses before the depth is raised.
  const int free_stack = static_cast<int>(emu::Regs.SP) - static_cast<int>(emu::StackFloor);
  if (LayoutRecordCount >= kLayoutRecordLimit || LayoutDepth + 1 > kLayoutMaxDepth ||
      free_stack < kLayoutStackMargin)
    return kLayoutFailed;
  const int record = TakeLayoutRecord(at, x);
  if (record < 0) return kLayoutFailed;
  LayoutDepth = static_cast<uint8_t>(LayoutDepth + 1);

  // Starting from a zero-width text box gives an empty sequence a text run's height and descent.
  box = LayoutTextBox(0);
  LayoutBox previous = box;
  bool previous_power = false;
  bool holds_cursor = false;
  int end = kLayoutFailed;
  for (int p = at, column = x;;) {
    // The end position is tracked as well, so a cursor on a part's closer is found.
    TrackCursorInLayout(p, column, y);
    holds_cursor = holds_cursor || p == bCursolPos;
    const uint8_t group = TokenClassGroup(line, p);
    const uint8_t lead = line[p];
    if (SequenceEndsAt(group, lead, flags)) {
      end = p;
      break;
    }
    // A handler is given the operand before it (a power raises its exponent above it) and
    // answers its own box.
    LayoutBox element = previous;
    int next = kLayoutFailed;
    const bool power = group == ClassTemplate && IsPowerTemplate(lead);
    if (group == ClassTemplate) {
      // A template fails the sequence while LayoutPlainOnly is set.
      if (LayoutPlainOnly != 0 || (lead == TokenPower && previous_power)) break;
      // Template handlers receive only the highlight flag, so a ")" inside a template's part does
      // not end that part.
      next = LayoutHandlerTable[TemplateTokenIndex(lead)](line, p, element, column, y, highlight,
                                                          flags & LayoutFlagHighlight);
    } else if (group == ClassOpenBracket || group == ClassBracketFunction) {
      next = LayoutBracketGroup(line, p, element, column, y, highlight, flags, group == ClassBracketFunction);
    } else if (group == ClassPartOpen || group == ClassTemplateOpen) {
      break;  // structure bytes outside a template: the line is malformed
    } else {
      next = LayoutPlainToken(line, p, element, column, y, highlight, flags);
    }
    // A failed element leaves end failed, and the depth is still lowered before the failure is
    // returned.
    if (next == kLayoutFailed) break;
    // Heights and descents merge, widths add, and the next element starts where this one ends.
    MergeLayoutBox(box, element);
    box.width += element.width;
    column += element.width;
    previous = element;
    previous_power = power;
    p = next;
  }
  LayoutDepth = static_cast<uint8_t>(LayoutDepth - 1);
  if (end == kLayoutFailed) return kLayoutFailed;
  // Only the measure pass records the cursor's range; the draw pass reads it through
  // CursorPartRange.
  if (holds_cursor && IsMeasurePass()) {
    cursor_part = HighlightRange{at, end};
    cursor_part_found = true;
  }
  FinishLayoutRecord(record, box, end);
  return end;
}

}  // namespace fw

// The editor's keys: cursor steps, deletion in both input styles and UNDO.
#include <algorithm>
#include <array>
#include <optional>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/line_editor_linear_rows.h"
#include "firmware/system/input/line_editor_navigation.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Insertions that DEL takes back whole: the prefilled powers and roots, the mixed
// fraction and ×10.
constexpr std::array<uint16_t, 6> kUndoneByDel{0xD5, 0xD6, 0xD4, 0x76, 0x18, 0x2D};

void SetCursor(std::size_t at) {
  // Every cursor set here is held to the line's current length.
  bCursolPos = static_cast<uint8_t>(std::min(at, InputLineLength()));
}

void StepRightKey(bool natural) {
  StartKeyRepeat();
  const std::size_t length = InputLineLength();
  // At the end, natural input wraps the cursor to the start; linear input stops the key repeat and
  // stays.
  if (ClampedCursor() >= length) {
    natCountMax = 0;
    if (natural) {
      SetCursor(0);
    } else {
      StopKeyRepeat();
    }
    return;
  }
  // Reaching the end stops the repeat, so a held key does not wrap around.
  if (StepCursorToken(StepRight) >= length) StopKeyRepeat();
}

void StepLeftKey(bool natural, bool typed) {
  StartKeyRepeat();
  if (ClampedCursor() == 0) {
    natCountMax = 0;
    if (natural) {
      SetCursor(InputLineLength());
    } else {
      StopKeyRepeat();
    }
    return;
  }
  const std::size_t at = StepCursorToken(StepLeft);
  // In linear input with the view scrolled, the view scrolls back once the cursor passes left of
  // its first shown position, but not while input is pending.
  if (!natural && !typed && TopPos != 0 && at < TopPos) LineScrollLeft();
  if (at == 0) StopKeyRepeat();
}

// The part that starts at `start` holds only its placeholder.
bool IsPlaceholderPart(const TokenLine& line, std::size_t start) {
  // The part ends directly after the placeholder, so it holds nothing else.
  return line[start] == EmptyPartPlaceholder && FindPartEnd(line, start) == start + 1;
}

bool IsTemplateEmptyAt(const TokenLine& line, std::size_t at) {
  bool any = false;
  for (uint8_t part = 0; part < 3; ++part) {
    const std::size_t offset = TemplatePartOffset(line, at, part);
    // An offset of 0 means the template has no such part. A template with no part at all does not
    // count as empty.
    if (offset == 0) continue;
    if (!IsPlaceholderPart(line, at + offset)) return false;
    any = true;
  }
  return any;
}

// Replaces the template at `at` by the contents of its parts that hold more than a
// placeholder; a power loses its placeholder base with it. The cursor goes where the
// template began.
void DissolveTemplate(const TokenLine& line, std::size_t at) {
  std::array<uint8_t, 200> kept{};
  std::size_t size = 0;
  for (uint8_t part = 0; part < 3; ++part) {
    const std::size_t offset = TemplatePartOffset(line, at, part);
    if (offset == 0 || IsPlaceholderPart(line, at + offset)) continue;
    const std::size_t start = at + offset;
    // Parts are joined in order. For example, a fraction with numerator "12" and a placeholder
    // denominator is replaced by "12".
    const std::size_t end = std::min(FindPartEnd(line, start), line.Size());
    const std::size_t count = std::min(end - start, kept.size() - size);
    std::copy_n(line.Bytes().begin() + start, count, kept.begin() + size);
    size += count;
  }
  std::size_t from = at;
  if (line[at] == TokenPower && at > 0 && line[at - 1] == EmptyPartPlaceholder) from = at - 1;
  // The end is one past the template's last byte, clamped to the line.
  const std::size_t end = std::min(at + TemplateEndOffset(line, at) + 1, line.Size());
  ReplaceLineBytes(from, end - from, std::span<const uint8_t>(kept.data(), size));
  // Removing an empty template can leave a part or a power's base without an operand, so a
  // placeholder goes back there.
  if (size == 0 && IsEmptySlotAtCursor(EditedLine(), from, from)) {
    const uint8_t placeholder = EmptyPartPlaceholder;
    ReplaceLineBytes(from, 0, std::span<const uint8_t>(&placeholder, 1));
  }
  SetCursor(from);
  natCountMax = 0;
}

void SetDeleteHints(int bytes, int width, int following_width) {
  if (natCountMax == 0) return;
  // Negative bytes and width shrink the line; the cursor shift also adds the width of what
  // follows.
  SetEditHints(-bytes, -width, -width + following_width);
}

// One ordinary token at `at`, the one before the cursor.
void DeleteOrdinaryToken(const TokenLine& line, std::size_t at) {
  const std::size_t bytes = line.TokenLength(at);
  const int width = TokenCells(line, at);
  // Decided before the deletion, while the token is still on the line.
  const bool full = NeedsFullLayout(line, static_cast<int>(at));
  ReplaceLineBytes(at, bytes, {});
  SetCursor(at);
  if (IsEmptySlotAtCursor(EditedLine(), at, at)) {
    // The part (or the power's base) still needs an operand.
    const uint8_t placeholder = EmptyPartPlaceholder;
    ReplaceLineBytes(at, 0, std::span<const uint8_t>(&placeholder, 1));
    natCountMax = 0;
  } else if (full) {
    natCountMax = 0;
  } else {
    SetDeleteHints(static_cast<int>(bytes), width, 0);
  }
}

void NaturalDelete() {
  const TokenLine line = EditedLine();
  const std::size_t cursor = ClampedCursor();
  const std::optional<std::size_t> before = line.Previous(cursor);
  // At the start of the line there is nothing to delete.
  if (!before) {
    natCountMax = 0;
    return;
  }
  const uint8_t previous = line[*before];
  const bool part_start = previous == PartOpen || previous == PartSeparator || previous == TemplateOpen ||
                          previous == MixedFractionMark;
  if (part_start) {
    const std::optional<PartOwner> owner = FindTemplatePartOwner(line, cursor);
    // At the start of the first part, or in a template whose parts all hold placeholders, DEL
    // dissolves the template and keeps any contents. At a later part's start the template still
    // holds something and DEL does nothing.
    if (owner && (IsTemplateEmptyAt(line, owner->at) || owner->part == 0)) {
      DissolveTemplate(line, owner->at);
    } else {
      natCountMax = 0;  // a later part's start: the template still holds something
    }
    return;
  }
  if (previous == PartClose || previous == TemplateClose) {
    // Just after a template: the cursor goes into its last part; nothing is deleted.
    StepCursorToken(StepLeft);
    natCountMax = 0;
    return;
  }
  DeleteOrdinaryToken(line, *before);
}

void LinearDelete(bool typed) {
  // The view scrolls back when the cursor stands at or before its first shown position and no
  // input is pending.
  if (!typed && TopPos != 0 && bCursolPos <= TopPos) LineScrollLeft();
  const TokenLine line = EditedLine();
  const std::size_t length = line.Size();
  const std::size_t cursor = ClampedCursor();
  if (length == 0) return;
  if (cursor >= length) {
    const bool pair =
        length >= 2 && line[length - 1] < TwoByteTokenLead && line[length - 2] >= TwoByteTokenLead;
    const std::size_t bytes = pair ? 2 : 1;
    ReplaceLineBytes(length - bytes, bytes, {});
    SetCursor(length - bytes);
    return;
  }
  if ((KEY_MODIFY & 0x80) != 0) {
    // In the insert state DEL removes the token under the cursor, and the cursor stays where it
    // is.
    ReplaceLineBytes(cursor, line.TokenLength(cursor), {});
    return;
  }
  const std::optional<std::size_t> before = line.Previous(cursor);
  if (!before) return;  // nothing stands before the cursor
  ReplaceLineBytes(*before, line.TokenLength(*before), {});
  SetCursor(*before);
}

void Undo() {
  std::array<uint8_t, 200> aside{};
  const std::size_t length = InputLineLength();
  std::copy_n(emu::INPUTBUFTOP.Data(), length, aside.begin());
  uint8_t* line = emu::INPUTBUFTOP.Data();
  // Outside the undo modes the line is simply cleared.
  std::fill_n(line, emu::INPUTBUFTOP.Size(), 0);
  if (IsUndoMode()) {
    const uint8_t* copy = emu::EXECODEBUFTOP.Data();
    std::copy(copy, std::find(copy, copy + kInputLineCapacity, 0), line);
    // The line and the copy trade places, so a second UNDO restores the edited line.
    std::copy(aside.begin(), aside.end(), emu::EXECODEBUFTOP.Data());
  }
  const uint8_t cursor = bCursolPos;
  SetCursor(bCursolPosLast);
  // The cursor positions swap as well, for the same reason.
  bCursolPosLast = cursor;
  natCountMax = 0;
}

}  // namespace

void HandleEditKey(uint16_t key) {
  ClearEditHints();
  const bool natural = IsMathInput();
  const bool typed = IsInputPending();
  if (!natural && !typed) natCountMax = 0;
  // The incremental layout hints survive only DEL and the plain left and right arrows; any other
  // key forces a full layout.
  if (key != KeyCodeDel && key != KeyCodeRight && key != KeyCodeLeft) natCountMax = 0;
  if (natural) {
    // DEL straight after a listed insertion, or on a power's placeholder base, undoes the whole
    // insertion instead of deleting one token.
    if (key == KeyCodeDel && (std::ranges::find(kUndoneByDel, LastCode) != kUndoneByDel.end() ||
                           IsPlaceholderBase(ClampedCursor()))) {
      key = KeyCodeUndo;
      natCountMax = 0;
    }
    // Cleared so that only the DEL immediately after an insertion turns into UNDO.
    LastCode = 0;
    if (key != KeyCodeUndo) {
      SaveUndoCopy();
      bCursolPosLast = static_cast<uint8_t>(ClampedCursor());
    }
  }
  switch (key) {
    case KeyCodeRight:
    case KeyCodeShiftedRight:
    case KeyCodeLeft:
    case KeyCodeShiftedLeft:
    case KeyCodeUp:
    case KeyCodeShiftedUp:
    case KeyCodeDown:
    case KeyCodeShiftedDown: {
      const bool right = key == KeyCodeRight || key == KeyCodeShiftedRight;
      const bool left = key == KeyCodeLeft || key == KeyCodeShiftedLeft;
      if (natural) {
        switch (NavigateMathCursor(key)) {
          case NavigateResult::StepRight:
            StepRightKey(true);
            break;
          case NavigateResult::StepLeft:
            StepLeftKey(true, typed);
            break;
          case NavigateResult::Stay:
            StopKeyRepeat();
            break;
          case NavigateResult::Moved:
            break;
        }
      } else if (right) {
        StepRightKey(false);
      } else if (left) {
        StepLeftKey(false, typed);
      } else if (key == KeyCodeUp || key == KeyCodeShiftedUp) {
        // Linear up or down moves to the start or end when input is pending, or when the line
        // cursor cannot move any further.
        if (typed || LineCursorUp() != 0) SetCursor(0);
      } else if (typed || LineCursorDown() != 0) {
        SetCursor(InputLineLength());
      }
      break;
    }
    case KeyCodeDel:
      if (natural) {
        NaturalDelete();
      } else {
        LinearDelete(typed);
      }
      break;
    case KeyCodeUndo:
      if (natural) Undo();
      break;
    case KeyCodePageUp:
      SetCursor(0);
      break;
    case KeyCodePageDown:
      SetCursor(InputLineLength());
      break;
    default:
      // Other keys return here, before the repeat check, and change nothing.
      return;
  }
  // On an empty line a cursor key has nowhere to go, so its repeat stops.
  if (IsCursorKey(key) && InputLineLength() == 0) StopKeyRepeat();
}

}  // namespace fw

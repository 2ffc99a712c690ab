/*
 * Keeps the input line in INPUTBUFTOP as a zero-terminated token string of at most 199 bytes. The
 * length is found by scanning for the first zero. Each edit rebuilds the whole buffer, so the
 * terminator and any stale tail are rewritten. The undo copy and the layout hints are kept beside
 * the line.
 */
#include "firmware/system/input/line_editor_buffer.h"

#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/natural_layout_state.h"
#include "runtime/ram_areas.h"

namespace fw {

std::size_t InputLineLength() {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  // With no zero among the first 199 bytes the length is 199, so even a buffer without a
  // terminator reads as a bounded line.
  return static_cast<std::size_t>(std::find(line, line + kInputLineCapacity, 0) - line);
}

TokenLine EditedLine() {
  return TokenLine(std::span<const uint8_t>(emu::INPUTBUFTOP.Data(), InputLineLength()),
                   emu::INPUTBUFTOP.Address());
}

std::size_t ClampedCursor() {
  return std::min<std::size_t>(bCursolPos, InputLineLength());
}

void ReplaceLineBytes(std::size_t at, std::size_t removed, std::span<const uint8_t> inserted) {
  uint8_t* line = emu::INPUTBUFTOP.Data();
  const std::size_t length = InputLineLength();
  at = std::min(at, length);
  removed = std::min(removed, length - at);
  std::array<uint8_t, 200> edited{};
  std::size_t size = 0;
  const auto append = [&](const uint8_t* from, std::size_t count) {
    count = std::min(count, kInputLineCapacity - size);
    std::copy_n(from, count, edited.begin() + size);
    size += count;
  };
  append(line, at);
  append(inserted.data(), inserted.size());
  append(line + at + removed, length - at - removed);
  // Every piece was cut to fit 199 bytes, so edited[199] is still zero; copying all 200 bytes
  // writes the terminator and clears whatever lay past the old end.
  std::copy(edited.begin(), edited.end(), line);
}

void SaveUndoCopy() {
  if (!IsUndoMode()) return;
  const std::size_t length = InputLineLength();
  std::copy_n(emu::INPUTBUFTOP.Data(), length, emu::EXECODEBUFTOP.Data());
  std::fill(emu::EXECODEBUFTOP.Data() + length, emu::EXECODEBUFTOP.Data() + emu::EXECODEBUFTOP.Size(), 0);
}

void ClearEditHints() {
  SetEditHints(0, 0, 0);
}

void SetEditHints(int byte_delta, int width_delta, int cursor_shift) {
  // Negative deltas are stored as their 16-bit two's complement, e.g. -3 is stored as 0xFFFD.
  EditByteDelta = static_cast<uint16_t>(byte_delta);
  EditWidthDelta = static_cast<uint16_t>(width_delta);
  CursorCellShift = static_cast<uint16_t>(cursor_shift);
}

int TokenCells(const TokenLine& line, std::size_t at) {
  if (line[at] == 0) return 0;
  return TokenCellCount(line.From(at));
}

}  // namespace fw

// The natural display's state: the layout variables, the boxes and the records.
//
// The variables overlay the start of CALBIOSWORKTOP (the engine's W0 and W1): the layout
// calls no engine routine, so the engine's slots are free while a line is laid out.
// Several of them change meaning with the pass: the scroll words hold the best distances
// found while a locate pass runs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {

// X(type, name, emulated address), in address order.
#define FW_NATURAL_LAYOUT_VARIABLES(X)     \
  X(emu::RamU32, LocateFrom, 0x9000)       \
  X(emu::RamU32, LocateTo, 0x9004)         \
  X(emu::RamU32, LocateResult, 0x9008)     \
  X(emu::RamU16, EditByteDelta, 0x900C)    \
  X(emu::RamU16, EditWidthDelta, 0x900E)   \
  X(emu::RamU16, CursorCellShift, 0x9010)  \
  X(emu::RamU16, LayoutScrollX, 0x9012)    \
  X(emu::RamU16, LocateTargetX, 0x9014)    \
  X(emu::RamU8, LocateTargetY, 0x9016)     \
  X(emu::RamU8, LayoutScrollY, 0x9017)     \
  X(emu::RamU8, LayoutDepth, 0x9018)       \
  X(emu::RamU8, LayoutRecordCount, 0x9019) \
  X(emu::RamU8, LayoutRecordIndex, 0x901A) \
  X(emu::RamU8, LayoutPass, 0x901B)        \
  X(emu::RamU8, LayoutCursorSeen, 0x901C)  \
  X(emu::RamU8, LayoutPlainOnly, 0x901D)

#define FW_DECLARE_LAYOUT_VARIABLE(type, name, address) inline constexpr type name{address};
FW_NATURAL_LAYOUT_VARIABLES(FW_DECLARE_LAYOUT_VARIABLE)
#undef FW_DECLARE_LAYOUT_VARIABLE

#define FW_LIST_LAYOUT_VARIABLE(type, name, address) emu::RamVariableInfo{#name, address, type::Width()},
inline constexpr std::array NaturalLayoutVariables{FW_NATURAL_LAYOUT_VARIABLES(FW_LIST_LAYOUT_VARIABLE)};
#undef FW_LIST_LAYOUT_VARIABLE

// LocateResult before a locate pass has found anything.
inline constexpr uint32_t LocateNone = 0xFFFFFFFF;

// LayoutPass values. The update pass of a cached layout is not run: every layout measures
// in full, which gives the same picture.
inline constexpr uint8_t LayoutPassMeasure = 0;
inline constexpr uint8_t LayoutPassDraw = 1;
inline constexpr uint8_t LayoutPassMeasureKeep = 2;
inline constexpr uint8_t LayoutPassLocate = 3;

inline bool IsMeasurePass() {
  return LayoutPass == LayoutPassMeasure || LayoutPass == LayoutPassMeasureKeep;
}

// Width and rows of an element. A box of height h and descent d on base row b covers rows
// b - (h - d) to b + d - 1. Heights are ints here: nested parts can pass 255 rows before
// the line is refused for its height.
struct LayoutBox {
  int width = 0;
  int height = 0;
  int descent = 0;

  int Ascent() const { return height - descent; }
  int Top(int base_row) const { return base_row - Ascent(); }
  int Bottom(int base_row) const { return base_row + descent - 1; }
};

// Grows the line box L by an element E on the same base row; returns E's ascent.
inline int MergeLayoutBox(LayoutBox& line, const LayoutBox& element) {
  const int ascent = std::max(line.Ascent(), element.Ascent());
  line.descent = std::max(line.descent, element.descent);
  line.height = line.descent + ascent;
  return element.Ascent();
}

// One measured element in NATDISPWORK, 8 bytes: box width (16 bits), height, descent, x
// (16 bits), and the offsets of its first token and of its end in the line.
inline constexpr int kLayoutRecordBytes = 8;
inline constexpr int kLayoutRecordLimit = emu::NATDISPWORK.Size() / kLayoutRecordBytes;  // 62

struct LayoutRecord {
  LayoutBox box;
  int x = 0;
  int start = 0;
  int end = 0;
};

// Record `index` (0-61) of NATDISPWORK.
LayoutRecord ReadLayoutRecord(int index);
// Heights and descents above 255 are kept as 255: a line that tall is refused anyway.
void WriteLayoutRecord(int index, const LayoutRecord& record);

}  // namespace fw

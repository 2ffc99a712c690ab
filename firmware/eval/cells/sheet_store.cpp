/*
 * Keeps the data area packed as all values (BcdBytes each, in cell order) followed by all formula
 * texts (in cell order), with SheetValueBytes, SheetFormulaBytes and SheetUsedBytes giving the two
 * blocks and their sum. Each insert, replace or removal moves the bytes behind the cell, so the
 * offsets that sheet::ValuesBefore and FormulaBytesBefore derive from the records stay right, then
 * updates the words and the cell's record. Moves of packed bytes go through MoveData, which
 * refuses any range leaving the area.
 */
#include "firmware/eval/cells/sheet_store.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_records.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using sheet::DataAt;
using sheet::FormulaBytesBefore;
using sheet::IndexOf;
using sheet::InSheet;
using sheet::RecordOf;
using sheet::ValuesBefore;

constexpr unsigned kLongestText = 255;  // with its terminator: what a length byte holds
// ClearCell holds SheetStoreState at kStoreBusy while it changes the store and sets kStoreSteady
// when done.
constexpr uint8_t kStoreBusy = 2;
constexpr uint8_t kStoreSteady = 1;

// Length with terminator of a text of at most 255 bytes, else 0. A text in RAM is read no
// further than the end of RAM.
unsigned TextBytes(const uint8_t* text) {
  // Text outside emulated RAM is scanned up to 255 bytes; text inside it stops at the end of RAM.
  // Example: three bytes and a zero give 4; no zero within the limit gives 0.
  unsigned limit = kLongestText;
  const uint8_t* ram = emu::EmuRam.data();
  if (text >= ram && text < ram + emu::EmuRam.size())
    limit = std::min<unsigned>(limit, static_cast<unsigned>(ram + emu::EmuRam.size() - text));
  for (unsigned n = 0; n < limit; ++n)
    if (text[n] == 0) return n + 1;
  return 0;
}

// Moves `bytes` bytes inside the data area from `from` to `to`; false, nothing moved, when
// either end leaves it.
bool MoveData(unsigned from, unsigned to, unsigned bytes) {
  uint8_t* source = DataAt(from, bytes);
  uint8_t* target = DataAt(to, bytes);
  // Both ranges are checked before anything moves, so a refused move changes neither.
  if (source == nullptr || target == nullptr) return false;
  std::memmove(target, source, bytes);
  return true;
}

void RemoveValue(unsigned index) {
  uint8_t* record = RecordOf(index);
  // Everything from the next value to the end of the used bytes, formula texts included, slides
  // down over this value, which keeps formula offsets right as SheetValueBytes drops by the same
  // amount.
  const unsigned at = BcdBytes * ValuesBefore(index);
  const unsigned used = SheetUsedBytes;
  if (used > SheetDataBytes || used < at + BcdBytes || SheetValueBytes < BcdBytes) return;
  const unsigned rest = used - at - BcdBytes;
  // When the value is the last thing in the used bytes, nothing follows it, so its bytes are
  // zeroed instead.
  if (rest == 0)
    std::memset(DataAt(at, BcdBytes), 0, BcdBytes);
  else
    MoveData(at + BcdBytes, at, rest);
  SheetValueBytes = static_cast<uint16_t>(SheetValueBytes - BcdBytes);
  SheetUsedBytes = static_cast<uint16_t>(used - BcdBytes);
  // The evaluating mark goes with the value; the evaluated mark stays.
  record[1] = static_cast<uint8_t>(record[1] & ~(CellHasValue | CellEvaluating));
}

}  // namespace

bool StoreCellValue(uint8_t row, uint8_t column, const uint8_t* value) {
  if (!InSheet(row, column)) return false;
  // The value is copied first because it may point into the data area, which the moves below
  // shift.
  std::array<uint8_t, BcdBytes> copy{};
  std::memcpy(copy.data(), value, BcdBytes);
  const unsigned index = IndexOf(row, column);
  uint8_t* record = RecordOf(index);
  const unsigned before = ValuesBefore(index);
  const unsigned at = BcdBytes * before;
  // A cell that already has a value is overwritten in place and no count changes.
  if ((record[1] & CellHasValue) != 0) {
    uint8_t* place = DataAt(at, BcdBytes);
    if (place == nullptr) return false;
    std::memcpy(place, copy.data(), BcdBytes);
    return true;
  }
  const unsigned values = SheetValueBytes;
  const unsigned formulas = SheetFormulaBytes;
  const unsigned count = values / BcdBytes;
  if (SheetUsedBytes + BcdBytes > SheetDataBytes || values + formulas + BcdBytes > SheetDataBytes ||
      BcdBytes * (count + 1) > SheetDataBytes || before > count)
    return false;
  // The formula block moves up first, since the values shifted next land on its first BcdBytes.
  // Example: three values, new one in front of two of them (before 1): formulas move from 3 to 4
  // BcdBytes, values 1-2 move to 2-3, the new one goes at BcdBytes.
  MoveData(values, values + BcdBytes, formulas);
  if (before < count) MoveData(at, at + BcdBytes, BcdBytes * (count - before));
  std::memcpy(DataAt(at, BcdBytes), copy.data(), BcdBytes);
  record[1] |= CellHasValue;
  SheetUsedBytes = static_cast<uint16_t>(SheetUsedBytes + BcdBytes);
  // SheetValueBytes is rebuilt from the count, so it stays a whole number of values.
  SheetValueBytes = static_cast<uint16_t>(BcdBytes * (count + 1));
  return true;
}

bool StoreCellFormula(uint8_t row, uint8_t column, const uint8_t* text) {
  if (!InSheet(row, column)) return false;
  const unsigned length = TextBytes(text);
  if (length == 0) return false;
  // Copied for the same reason as a value: the text may lie inside the data area.
  std::array<uint8_t, kLongestText> copy{};
  std::memcpy(copy.data(), text, length);
  const unsigned index = IndexOf(row, column);
  uint8_t* record = RecordOf(index);
  const bool had = (record[1] & CellHasFormula) != 0;
  const unsigned old = had ? record[0] : 0;
  const unsigned base = SheetValueBytes;
  const unsigned formulas = SheetFormulaBytes;
  const unsigned used = SheetUsedBytes;
  const unsigned before = FormulaBytesBefore(index);
  // These tests keep every move below inside the area and the old formula inside the formula
  // block.
  if (before + old > formulas || used < old || used - old + length > SheetDataBytes ||
      used - old + length < base || base + formulas - old + length > SheetDataBytes)
    return false;
  // tail counts the formula bytes from this cell's slot to the block's end, the old text included.
  const unsigned tail = formulas - before;
  const unsigned at = base + before;
  if (tail > 0 && !had) MoveData(at, at + length, tail);
  // Replacing a formula moves only the bytes after the old text. Example: old 5, new 8, tail 20:
  // 15 bytes go from at+5 to at+8.
  if (tail > 0 && had && length != old) MoveData(at + old, at + length, tail - old);
  std::memcpy(DataAt(at, length), copy.data(), length);
  record[1] |= CellHasFormula;
  record[0] = static_cast<uint8_t>(length);
  SheetUsedBytes = static_cast<uint16_t>(used - old + length);
  // Formula bytes are taken as all used bytes past the values.
  SheetFormulaBytes = static_cast<uint16_t>(SheetUsedBytes - base);
  return true;
}

void DeleteCellFormula(uint8_t row, uint8_t column) {
  if (!InSheet(row, column)) return;
  const unsigned index = IndexOf(row, column);
  uint8_t* record = RecordOf(index);
  if ((record[1] & CellHasFormula) == 0) return;
  const unsigned length = record[0];
  const unsigned at = SheetValueBytes + FormulaBytesBefore(index);
  const unsigned used = SheetUsedBytes;
  // Words that do not place the text inside the used bytes leave the store unchanged.
  if (used > SheetDataBytes || used < at + length || SheetFormulaBytes < length) return;
  const unsigned rest = used - at - length;
  if (rest == 0)
    std::memset(DataAt(at, length), 0, length);
  else
    MoveData(at + length, at, rest);
  SheetFormulaBytes = static_cast<uint16_t>(SheetFormulaBytes - length);
  SheetUsedBytes = static_cast<uint16_t>(used - length);
  record[1] = static_cast<uint8_t>(record[1] & ~CellHasFormula);
  // Length 0 keeps FormulaBytesBefore from counting the removed text for the cells after it.
  record[0] = 0;
}

void ClearCell(uint8_t row, uint8_t column) {
  SheetStoreState = kStoreBusy;
  if (InSheet(row, column)) {
    DeleteCellFormula(row, column);
    const unsigned index = IndexOf(row, column);
    if ((RecordOf(index)[1] & CellHasValue) != 0) RemoveValue(index);
  }
  SheetStoreState = kStoreSteady;
}

bool CellFitsInStore(uint8_t row, uint8_t column, const uint8_t* text) {
  if (!InSheet(row, column)) return false;
  const uint8_t* record = RecordOf(IndexOf(row, column));
  // Example: 100 bytes used and the cell already has a value: need stays 100; a 10-byte formula
  // replacing one of 6 makes it 104, then tested against SheetDataBytes.
  long need = long{SheetUsedBytes} + BcdBytes - ((record[1] & CellHasValue) != 0 ? BcdBytes : 0);
  // A text not beginning with TokenEquals counts as a value alone.
  if (text != nullptr && text[0] == TokenEquals) {
    const unsigned length = TextBytes(text);
    if (length == 0) return false;
    need += length - ((record[1] & CellHasFormula) != 0 ? record[0] : 0);
  }
  return need <= long{SheetDataBytes};
}

bool IsRangeText() {
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  unsigned at = 0;
  const auto reference = [&]() {
    // A name is a byte 0x41-0x45, then 0x31-0x39 and optionally one 0x30-0x39, whose low nibbles
    // give the row: 0x31 0x32 gives 12. Row 0 and rows above 45 fail, and a third digit fails at
    // the separator or terminator test.
    if (line[at] < 0x41 || line[at] > 0x45) return false;
    ++at;
    if (line[at] < 0x31 || line[at] > 0x39) return false;
    unsigned number = line[at++] & 0x0F;
    if (line[at] >= 0x30 && line[at] <= 0x39) number = 10 * number + (line[at++] & 0x0F);
    return number <= SheetRows;
  };
  if (!reference() || line[at++] != 0x23 || !reference()) return false;
  return line[at] == 0;
}

void ClearEvaluationMarks() {
  // All 225 records lose both marks; the data area is untouched.
  for (unsigned k = 0; k < unsigned{SheetRows} * SheetColumns; ++k)
    RecordOf(k)[1] = static_cast<uint8_t>(RecordOf(k)[1] & ~(CellEvaluating | CellEvaluated));
}

}  // namespace fw

// The cell store's writes against a model that packs the sheet afresh after every step:
// values in cell order, then the formula texts, the records and the three words.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/cells/sheet_store.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The byte range the guards enclose and Snapshot copies, starting at SheetData.
constexpr uint16_t kAreaStart = fw::SheetData;
constexpr unsigned kAreaBytes = 2922;

uint8_t& Ram(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

// A cell as the model expects it. The value is 14 bytes, and the formula holds 0xA5 first and the
// terminator last.
struct ModelCell {
  std::optional<Bytes> value;    // 14 bytes
  std::optional<Bytes> formula;  // with 0xA5 in front and the terminator
  uint8_t marks = 0;             // 0x10, 0x20
};

// The sheet as the store must hold it.
class Model {
 public:
  std::map<unsigned, ModelCell> cells;  // by cell index

  // The used part of the data area, the records and the words.
  void Expect(const std::string& step) const {
    // The std::map runs in index order, which is the store's column-major order. So values, then
    // texts, come out as the store must pack them.
    Bytes data;
    Bytes texts;
    // 225 records of two bytes each.
    std::array<uint8_t, 450> records{};
    for (const auto& [index, cell] : cells) {
      uint8_t flags = cell.marks;
      if (cell.value) {
        data.insert(data.end(), cell.value->begin(), cell.value->end());
        flags |= fw::CellHasValue;
      }
      if (cell.formula) {
        texts.insert(texts.end(), cell.formula->begin(), cell.formula->end());
        flags |= fw::CellHasFormula;
        // The length byte is the whole text, counting the 0xA5 and the terminator.
        records[2 * index] = static_cast<uint8_t>(cell.formula->size());
      }
      // A cell with marks but nothing stored still has its flag byte written.
      records[2 * index + 1] = flags;
    }
    const unsigned values = static_cast<unsigned>(data.size());
    data.insert(data.end(), texts.begin(), texts.end());
    ASSERT_EQ(fw::SheetValueBytes, values) << step;
    ASSERT_EQ(fw::SheetFormulaBytes, texts.size()) << step;
    ASSERT_EQ(fw::SheetUsedBytes, data.size()) << step;
    // Only the used part of the data area is compared. The bytes past it are not checked here.
    ASSERT_TRUE(std::equal(data.begin(), data.end(), &Ram(fw::SheetData))) << step;
    ASSERT_TRUE(std::equal(records.begin(), records.end(), &Ram(fw::SheetCellTable))) << step;
  }

  // The model's count of used bytes, 14 per value plus each formula's length, to match
  // SheetUsedBytes.
  unsigned Used() const {
    unsigned used = 0;
    for (const auto& [index, cell] : cells)
      used += (cell.value ? 14 : 0) + (cell.formula ? static_cast<unsigned>(cell.formula->size()) : 0);
    return used;
  }
};

// Any 14 bytes that depend on the seed, with the first byte kept between 0 and 0x4F.
Bytes Value(unsigned seed) {
  Bytes value(14);
  for (unsigned i = 0; i < 14; ++i) value[i] = static_cast<uint8_t>(seed * 31 + i * 7 + 1);
  value[0] = static_cast<uint8_t>(seed % 0x50);
  return value;
}

// 0xA5 first, zero last, and filler bytes from 0x30 to 0x6F between them. Length 2 gives {0xA5,
// 0}.
Bytes Formula(unsigned length, unsigned seed) {  // length with the terminator, at least 2
  Bytes text(length, 0);
  text[0] = 0xA5;
  for (unsigned i = 1; i + 1 < length; ++i) text[i] = static_cast<uint8_t>(0x30 + (seed + i) % 0x40);
  return text;
}

// From a cell index to (row, column) in column-major order, for example 45 to (1, 2) and 224 to
// (45, 5).
std::pair<uint8_t, uint8_t> Cell(unsigned index) {
  return {static_cast<uint8_t>(index % 45 + 1), static_cast<uint8_t>(index / 45 + 1)};
}

class SheetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Guards around the sheet and an empty sheet inside them.
    std::memset(&Ram(kAreaStart - 16), 0xC7, kAreaBytes + 32);
    std::memset(&Ram(kAreaStart), 0, kAreaBytes);
    fw::SheetStoreState = 1;
  }
  void TearDown() override {
    // Every test ends by checking that both guards are unchanged.
    for (unsigned i = 1; i <= 16; ++i) {
      EXPECT_EQ(Ram(static_cast<uint16_t>(kAreaStart - i)), 0xC7) << "guard below, byte " << i;
      EXPECT_EQ(Ram(static_cast<uint16_t>(kAreaStart + kAreaBytes + i - 1)), 0xC7) << "guard above, byte " << i;
    }
  }
  std::array<uint8_t, kAreaBytes> Snapshot() const {
    std::array<uint8_t, kAreaBytes> bytes{};
    std::memcpy(bytes.data(), &Ram(kAreaStart), kAreaBytes);
    return bytes;
  }
};

TEST_F(SheetStoreTest, RandomStoresReplacesDeletesAndClearsPackAsTheModel) {
  // A fixed seed keeps the 4000 steps the same on every run.
  std::mt19937 random(43);
  Model model;
  for (unsigned step = 0; step < 4000; ++step) {
    // Two times in three any of the 225 cells is picked. Otherwise one of 12 cells (0, 19, ...,
    // 209) is picked, so those cells are often replaced and cleared.
    const unsigned index = random() % 60 < 40 ? random() % 225 : random() % 12 * 19;
    const auto [row, column] = Cell(index);
    const std::string name = "step " + std::to_string(step) + " cell " + std::to_string(index);
    // operator[] may add an empty cell to the model. Expect then writes a zero flag byte for it,
    // which the store's records must match.
    ModelCell& cell = model.cells[index];
    switch (random() % 6) {
      case 0:
      case 1: {
        const Bytes value = Value(static_cast<unsigned>(random()));
        // A new value needs 14 more bytes within 2380; replacing a value needs none.
        // CellFitsInStore with no text must also say yes whenever the cell already holds a value.
        const bool fits = model.Used() + (cell.value ? 0 : 14) <= 2380;
        ASSERT_EQ(fw::CellFitsInStore(row, column, nullptr), fits || cell.value.has_value()) << name;
        // A store that would not fit is not tried, and the model stays as it was.
        if (!fits) break;
        ASSERT_TRUE(fw::StoreCellValue(row, column, value.data())) << name;
        cell.value = value;
        break;
      }
      case 2:
      case 3: {
        // Texts are usually 2 to 13 bytes long; one time in four they are 2 to 201 bytes.
        const Bytes text = Formula(2 + random() % (random() % 4 == 0 ? 200 : 12), static_cast<unsigned>(random()));
        const unsigned old = cell.formula ? static_cast<unsigned>(cell.formula->size()) : 0;
        // A replaced formula gives back its old bytes before the new text is counted.
        const bool fits = model.Used() - old + text.size() <= 2380;
        if (!fits) break;
        ASSERT_TRUE(fw::StoreCellFormula(row, column, text.data())) << name;
        cell.formula = text;
        break;
      }
      case 4:
        fw::DeleteCellFormula(row, column);
        cell.formula.reset();
        break;
      default:
        fw::ClearCell(row, column);
        // Clearing a cell always leaves the store state at 1.
        ASSERT_EQ(fw::SheetStoreState, 1) << name;
        cell.formula.reset();
        // When the cell had no value, its marks stay as they were.
        if (cell.value) cell.marks &= fw::CellEvaluated;  // the in-evaluation mark goes with a value
        cell.value.reset();
        break;
    }
    // Every 97 steps one random cell is given both marks. That cell may have nothing stored.
    if (step % 97 == 0) {  // marks as a recalculation leaves them
      const unsigned marked = random() % 225;
      fw::MarkCellEvaluated(Cell(marked).first, Cell(marked).second);
      model.cells[marked].marks |= fw::CellEvaluated;
      fw::MarkCellEvaluating(Cell(marked).first, Cell(marked).second);
      model.cells[marked].marks |= fw::CellEvaluating;
    }
    // Every 1000 steps all marks are cleared at once, in the store and in the model.
    if (step % 1000 == 999) {
      fw::ClearEvaluationMarks();
      for (auto& [k, c] : model.cells) c.marks = 0;
    }
    model.Expect(name);
    // Stops at the first mismatch, so the later steps do not bury it in failures that follow from
    // it.
    if (HasFatalFailure()) return;
  }
  // The lookups find every cell's bytes where the model has them.
  for (const auto& [index, cell] : model.cells) {
    const auto [row, column] = Cell(index);
    const uint8_t* value = fw::GetCellValue(row, column);
    const uint8_t* formula = fw::GetCellFormula(row, column);
    ASSERT_EQ(value != nullptr, cell.value.has_value());
    ASSERT_EQ(formula != nullptr, cell.formula.has_value());
    if (value != nullptr) {
      EXPECT_TRUE(std::equal(cell.value->begin(), cell.value->end(), value));
    }
    if (formula != nullptr) {
      EXPECT_TRUE(std::equal(cell.formula->begin(), cell.formula->end(), formula));
    }
  }
}

TEST_F(SheetStoreTest, PlacesMovesAndZeroFills) {
  const Bytes one = Value(1);
  const Bytes two = Value(2);
  // E45 is stored first, yet A1 takes the front of the data area because its index is lower, and
  // E45's value is moved to offset 14.
  ASSERT_TRUE(fw::StoreCellValue(45, 5, two.data()));
  ASSERT_TRUE(fw::StoreCellValue(1, 1, one.data()));
  EXPECT_EQ(fw::GetCellValue(1, 1), &Ram(fw::SheetData));
  EXPECT_EQ(fw::GetCellValue(45, 5), &Ram(fw::SheetData + 14));
  EXPECT_EQ(fw::SheetValueBytes, 28);

  // A replaced value moves nothing and the words stay.
  const auto before = Snapshot();
  const Bytes three = Value(3);
  ASSERT_TRUE(fw::StoreCellValue(45, 5, three.data()));
  auto after = Snapshot();
  std::copy(three.begin(), three.end(), after.begin() + 14);
  auto expected = before;
  std::copy(three.begin(), three.end(), expected.begin() + 14);
  // Only E45's 14 bytes may differ from the snapshot taken before the replacement.
  EXPECT_EQ(Snapshot(), expected);

  // Removing the last value without formulas zero-fills it; removing another shifts.
  fw::ClearCell(45, 5);
  // Clearing E45, the last value with no formulas after it, leaves its 14 bytes zero.
  EXPECT_TRUE(std::all_of(&Ram(fw::SheetData + 14), &Ram(fw::SheetData + 28), [](uint8_t b) { return b == 0; }));
  ASSERT_TRUE(fw::StoreCellValue(2, 1, two.data()));
  // A2 went in after A1. Clearing A1 moves A2's value to the front of the data area.
  fw::ClearCell(1, 1);
  EXPECT_TRUE(std::equal(two.begin(), two.end(), &Ram(fw::SheetData)));

  // The last formula removed zero-fills its bytes.
  const Bytes text = Formula(6, 9);
  ASSERT_TRUE(fw::StoreCellFormula(3, 3, text.data()));
  fw::DeleteCellFormula(3, 3);
  // The 6-byte text sat after the single value, at offsets 14 to 20, and those bytes are zeroed
  // after the delete.
  EXPECT_TRUE(std::all_of(&Ram(fw::SheetData + 14), &Ram(fw::SheetData + 20), [](uint8_t b) { return b == 0; }));
}

// Fills the store with values to `used` bytes (one formula makes up the odd bytes).
void FillTo(unsigned used) {
  unsigned index = 0;
  // Room is kept for one formula of 14 + used%14 bytes unless used is a multiple of 14. For 2367
  // that is 15 bytes, so 168 values fill 2352 bytes and E45 gets a 15-byte formula. For 2366 the
  // store gets 169 values and no formula.
  while (fw::SheetUsedBytes + 14U <= used - (used % 14 == 0 ? 0 : 14 + used % 14)) {
    const Bytes value = Value(index);
    ASSERT_TRUE(fw::StoreCellValue(Cell(index).first, Cell(index).second, value.data()));
    ++index;
  }
  const unsigned rest = used - fw::SheetUsedBytes;
  if (rest > 0) {
    ASSERT_GE(rest, 2U);
    ASSERT_LE(rest, 255U);
    const Bytes text = Formula(rest, 5);
    // E45 (index 224) is never among the filled value cells, so the formula gets a cell of its
    // own.
    ASSERT_TRUE(fw::StoreCellFormula(45, 5, text.data()));
  }
  ASSERT_EQ(fw::SheetUsedBytes, used);
}

TEST_F(SheetStoreTest, SpaceTestAndRefusedStoresChangeNothing) {
  const Bytes value = Value(7);
  // 2366 plus one 14-byte value is exactly 2380, so the store must take it.
  FillTo(2366);
  EXPECT_TRUE(fw::CellFitsInStore(44, 5, nullptr));
  ASSERT_TRUE(fw::StoreCellValue(44, 5, value.data()));
  EXPECT_EQ(fw::SheetUsedBytes, 2380);

  std::memset(&Ram(kAreaStart), 0, kAreaBytes);
  FillTo(2367);
  // 2367 plus 14 would be 2381, one past the limit. A2 already holds a value, so replacing it
  // still fits.
  EXPECT_FALSE(fw::CellFitsInStore(44, 5, nullptr));
  EXPECT_TRUE(fw::CellFitsInStore(2, 1, nullptr));  // holds a value already

  // A store past the data area is refused whole.
  std::memset(&Ram(kAreaStart), 0, kAreaBytes);
  // 2370 bytes: 168 values and an 18-byte formula at E45. A new value (2384) and a 12-byte formula
  // (2382) both go past 2380.
  FillTo(2370);
  const auto before = Snapshot();
  EXPECT_FALSE(fw::StoreCellValue(40, 5, value.data()));
  EXPECT_FALSE(fw::StoreCellFormula(40, 5, Formula(12, 1).data()));
  EXPECT_FALSE(fw::StoreCellFormula(1, 1, Formula(12, 1).data()));
  EXPECT_EQ(Snapshot(), before);
  // A 10-byte formula brings the total to exactly 2380 and is taken.
  EXPECT_TRUE(fw::StoreCellFormula(1, 1, Formula(10, 1).data()));  // exactly 2380
  EXPECT_EQ(fw::SheetUsedBytes, 2380);

  // A text longer than a length byte can tell.
  std::memset(&Ram(kAreaStart), 0, kAreaBytes);
  // 256 bytes, one more than the record's length byte can hold. 255 bytes still fit.
  Bytes longest = Formula(256, 2);
  const auto empty = Snapshot();
  EXPECT_FALSE(fw::CellFitsInStore(1, 1, longest.data()));
  EXPECT_FALSE(fw::StoreCellFormula(1, 1, longest.data()));
  EXPECT_EQ(Snapshot(), empty);
  EXPECT_TRUE(fw::StoreCellFormula(1, 1, Formula(255, 2).data()));
}

TEST_F(SheetStoreTest, SameLengthFormulaNeedsTheBytesInUse) {
  // 170 values fill exactly 2380. Clearing A1 frees 14 bytes, and the 12-byte formula at A2 brings
  // the total to 2378.
  FillTo(2380);
  fw::ClearCell(1, 1);
  const Bytes text = Formula(12, 1);
  ASSERT_TRUE(fw::StoreCellFormula(2, 1, text.data()));
  ASSERT_EQ(fw::SheetUsedBytes, 2378);
  // Replacing A2's 12-byte formula counts as freeing its 12 bytes, so 12 and 14 bytes fit,
  // reaching 2380 at most, and 15 would make 2381.
  EXPECT_TRUE(fw::CellFitsInStore(2, 1, Formula(12, 8).data()));
  EXPECT_TRUE(fw::CellFitsInStore(2, 1, Formula(14, 8).data()));
  EXPECT_FALSE(fw::CellFitsInStore(2, 1, Formula(15, 8).data()));
  // Text that is no formula counts as a value alone.
  Bytes plain = Formula(200, 8);
  plain[0] = 0x31;
  EXPECT_TRUE(fw::CellFitsInStore(2, 1, plain.data()));
  // Cells outside the sheet never fit.
  EXPECT_FALSE(fw::CellFitsInStore(0, 1, nullptr));
  EXPECT_FALSE(fw::CellFitsInStore(1, 6, nullptr));
}

// Records and words a memory file may have written: lookups none, stores refused, nothing
// outside the data area touched (the guards of the fixture).
TEST_F(SheetStoreTest, TablesFromRamStayInsideTheDataArea) {
  // Each case spoils the records or words as a memory file might leave them, on top of an empty
  // area.
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case cases[] = {
      {"171 value flags",
       [] {
         // 171 value records would need 2394 value bytes, more than the 2380 the words give.
         for (unsigned k = 0; k < 171; ++k) Ram(static_cast<uint16_t>(fw::SheetCellTable + 2 * k + 1)) = 0x80;
         fw::SheetValueBytes = 2380;
         fw::SheetUsedBytes = 2380;
       }},
      {"lengths past the data area",
       [] {
         // Twenty 200-byte formula lengths add up to 4000 bytes, past the data area.
         for (unsigned k = 0; k < 20; ++k) {
           Ram(static_cast<uint16_t>(fw::SheetCellTable + 2 * k)) = 200;
           Ram(static_cast<uint16_t>(fw::SheetCellTable + 2 * k + 1)) = 0x40;
         }
         fw::SheetFormulaBytes = 4000;
         fw::SheetUsedBytes = 4000;
       }},
      {"words past the data area",
       [] {
         // Words that do not add up: the used total is smaller than the value and formula counts
         // put together.
         fw::SheetValueBytes = 0xFFF0;
         fw::SheetFormulaBytes = 0x2000;
         fw::SheetUsedBytes = 0x1000;
         Ram(fw::SheetCellTable + 2 * 224) = 9;
         Ram(fw::SheetCellTable + 2 * 224 + 1) = 0x40;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(&Ram(kAreaStart), 0, kAreaBytes);
    c.spoil();
    const auto before = Snapshot();
    EXPECT_EQ(fw::GetCellValue(45, 5), nullptr);
    EXPECT_EQ(fw::GetCellFormula(45, 5), nullptr);
    EXPECT_FALSE(fw::TestCellValue(45, 5));
    const Bytes value = Value(1);
    const Bytes text = Formula(30, 1);
    EXPECT_FALSE(fw::StoreCellValue(45, 5, value.data()));
    EXPECT_FALSE(fw::StoreCellFormula(45, 5, text.data()));
    EXPECT_FALSE(fw::CellFitsInStore(45, 5, text.data()));
    // The lookups and the refused stores must not have changed a byte of the area.
    EXPECT_EQ(Snapshot(), before);
    // Removals either stay inside the area or do nothing; the guards tell.
    for (unsigned k = 0; k < 225; k += 7) fw::ClearCell(Cell(k).first, Cell(k).second);
    fw::ClearCell(45, 5);
  }
}

TEST_F(SheetStoreTest, OutsideTheSheetNothingChanges) {
  const Bytes value = Value(1);
  const Bytes text = Formula(5, 1);
  const auto before = Snapshot();
  // At each point outside the sheet, stores are refused and deleting a formula does nothing.
  // ClearCell still sets the store state back to 1 from 7.
  for (const auto& [row, column] : std::vector<std::pair<uint8_t, uint8_t>>{{0, 1}, {46, 1}, {1, 0}, {1, 6}, {255, 255}}) {
    EXPECT_FALSE(fw::StoreCellValue(row, column, value.data()));
    EXPECT_FALSE(fw::StoreCellFormula(row, column, text.data()));
    fw::DeleteCellFormula(row, column);
    fw::SheetStoreState = 7;
    fw::ClearCell(row, column);
    EXPECT_EQ(fw::SheetStoreState, 1);
    fw::SheetStoreState = 1;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(SheetStoreTest, RangeTexts) {
  // A range is two cells joined by one 0x23, in either order, with rows 1 to 45 and columns A to
  // E, and nothing after it. It is seven bytes at most, as C10#C10 shows.
  const std::vector<std::pair<Bytes, bool>> cases = {
      {{0x41, 0x31, 0x23, 0x42, 0x32}, true},
      {{0x41, 0x31, 0x23, 0x45, 0x34, 0x35}, true},
      {{0x45, 0x34, 0x35, 0x23, 0x41, 0x31}, true},
      {{0x43, 0x31, 0x30, 0x23, 0x43, 0x31, 0x30}, true},  // seven bytes
      {{0x41, 0x31}, false},
      {{}, false},
      {{0x41, 0x30, 0x23, 0x42, 0x32}, false},
      {{0x41, 0x34, 0x36, 0x23, 0x42, 0x32}, false},
      {{0x46, 0x31, 0x23, 0x42, 0x32}, false},
      {{0x41, 0x31, 0x23, 0x42, 0x32, 0x23, 0x43}, false},
      {{0x41, 0x31, 0x23, 0x42, 0x34, 0x35, 0x31}, false},
      {{0x41, 0x31, 0x23, 0x23, 0x42, 0x32}, false},
      {{0x41, 0x31, 0x32, 0x33, 0x23, 0x42, 0x32}, false},
      {{0x41, 0x31, 0x42, 0x32}, false},
      {{0x41, 0x31, 0x23, 0x42, 0x32, 0x2B}, false},
      {{0x41, 0x31, 0x30, 0x23, 0x43, 0x31, 0x30, 0x30}, false},  // eight bytes
  };
  for (const auto& [text, range] : cases) {
    // The buffer is filled with 0x37 before the text and its terminator go in, so any reading past
    // the terminator would change the outcome.
    std::memset(emu::INPUTBUFTOP.Data(), 0x37, emu::INPUTBUFTOP.Size());
    std::copy(text.begin(), text.end(), emu::INPUTBUFTOP.Data());
    emu::INPUTBUFTOP.Data()[text.size()] = 0;
    EXPECT_EQ(fw::IsRangeText(), range) << ::testing::PrintToString(text);
  }
}

}  // namespace

// Committing typed lines to the sheet and filling ranges: the cells and store words left
// behind, and the errors shown.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/sheet/sheet_commit.h"
#include "firmware/apps/sheet/sheet_fill.h"
#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/firmware/eval/cells/sheet_host.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using Tokens = std::vector<uint8_t>;

// Token bytes for the plus and times operators, as they appear both in typed lines and in stored
// formulas.
constexpr uint8_t kPlus = 0xA6;
constexpr uint8_t kTimes = 0xA8;

// Clears the whole input buffer before copying, so the typed tokens are always followed by zero
// bytes and end there. Without the clear, tokens left over from an earlier, longer line would run
// on after the new one.
void TypeLine(const Tokens& tokens) {
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
  std::copy(tokens.begin(), tokens.end(), emu::INPUTBUFTOP.Data());
}

// Builds the 28-byte record that CommitSheetCell takes. The BCD number sits at the start and the
// rest is zero. Formula commits below pass an all-zero record instead.
std::array<uint8_t, 28> Record(const char* number) {
  std::array<uint8_t, 28> record{};
  const fw::BcdNumber n = Num(number);
  std::copy(n.begin(), n.end(), record.begin());
  return record;
}

// Reads emulated RAM by absolute address, shifted down by RamStart into the EmuRam array.
uint8_t Ram(uint16_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

// The cell table is column-major, with 45 rows per column and two bytes per cell. For example, B1
// sits at 2 * (45 * 1 + 0) = 90 bytes past SheetCellTable, and A3 at 2 * 2 = 4.
std::array<uint8_t, 2> RecordOf(int row, int column) {
  const uint16_t at = static_cast<uint16_t>(fw::SheetCellTable + 2 * (45 * (column - 1) + row - 1));
  return {Ram(at), Ram(static_cast<uint16_t>(at + 1))};
}

// Copies the stored formula up to its zero byte. An empty cell gives a null pointer and so an
// empty vector, which the tests compare against.
Tokens FormulaOf(int row, int column) {
  const uint8_t* text = fw::GetCellFormula(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  if (text == nullptr) return {};
  return Tokens(text, text + std::strlen(reinterpret_cast<const char*>(text)));
}

// The name the error screen reports for `error`.
std::string ErrorName(uint8_t error) {
  // When no table record matches, the result is "?". Reported then looks for "?" in the host's
  // reports.
  for (const fw::ErrorNameRecord& record : fw::ErrorNameTable)
    if (record.code == fw::ErrorRecordCode(error)) return std::string(record.name);
  return "?";
}

// True when any text the host recorded contains the error's name, wherever it appears.
bool Reported(const SheetHost& host, uint8_t error) {
  for (const std::string& text : host.Reports())
    if (text.find(ErrorName(error)) != std::string::npos) return true;
  return false;
}

// Every test starts in spreadsheet mode on the sheet display, with automatic calculation on and no
// fill kind. The window is at its top-left and the cursor on A1. EmptySheet leaves the store with
// nothing in it.
class SheetCommitTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispSheet;
    fw::gRclStrSW = 0;
    fw::IsSetupSS_AutoCalc = 1;
    fw::SheetEvalMode = 0;
    fw::SheetFillKind = 0;
    fw::bDispTop = 1;
    fw::bCurGyou = 1;
    fw::bDispTop2 = 1;
    fw::bCurRetu = 1;
    EmptySheet();
  }
};

// The first commit stores 1 in A1 and moves the cursor to A2, where the formula is committed and
// evaluated to 2. Store accounting: two values at 14 bytes each give 28. The formula is five
// tokens plus its terminator, giving 6. The total is 34. Each commit moves the cursor down one row
// (1, 2, 3), and no key wait means no error screen.
TEST_F(SheetCommitTest, AValueThenAFormula) {
  SheetHost host;
  TypeLine({0x31});
  EXPECT_EQ(fw::CommitSheetCell(Record("1")), 0);
  TypeLine({0xA5, 0x41, 0x31, kPlus, 0x31});
  EXPECT_EQ(fw::CommitSheetCell(std::array<uint8_t, 28>{}), 0);

  EXPECT_TRUE(SameNumber(CellValue(1, 1), Num("1")));
  EXPECT_TRUE(SameNumber(CellValue(2, 1), Num("2")));
  EXPECT_EQ(FormulaOf(2, 1), (Tokens{0xA5, 0x41, 0x31, kPlus, 0x31}));
  EXPECT_EQ(RecordOf(1, 1), (std::array<uint8_t, 2>{0, 0x80}));
  EXPECT_EQ(RecordOf(2, 1), (std::array<uint8_t, 2>{6, 0xD0}));
  EXPECT_EQ(fw::SheetValueBytes, 28);
  EXPECT_EQ(fw::SheetFormulaBytes, 6);
  EXPECT_EQ(fw::SheetUsedBytes, 34);
  EXPECT_EQ(fw::bCurGyou, 3) << "the cursor on A3";
  EXPECT_EQ(fw::SheetStoreState, 1);
  EXPECT_EQ(host.KeyWaits(), 0U) << "no error shown";
}

// The committed formula refers to B1 before B1 holds anything. With automatic calculation on,
// committing B1 = 5 re-evaluates A1 to 6.
TEST_F(SheetCommitTest, FormulasWithAndWithoutAutomaticCalculation) {
  SheetHost host;
  // A1 = B1 + 1 with B1 filled later.
  TypeLine({0xA5, 0x42, 0x31, kPlus, 0x31});
  fw::CommitSheetCell(std::array<uint8_t, 28>{});
  // Moves the cursor to B1, which is row 1 of column 2.
  fw::bCurRetu = 2;
  fw::bCurGyou = 1;
  TypeLine({0x35});
  fw::CommitSheetCell(Record("5"));
  EXPECT_TRUE(SameNumber(CellValue(1, 1), Num("6"))) << "recalculated after B1";

  // With automatic calculation off, C1 = B1 * 2 is still evaluated once when committed, giving 10.
  // Changing B1 to 7 then leaves C1 at 10, and SheetEvalMode stays 0.
  fw::IsSetupSS_AutoCalc = 0;
  fw::bCurRetu = 3;
  fw::bCurGyou = 1;
  TypeLine({0xA5, 0x42, 0x31, kTimes, 0x32});
  fw::CommitSheetCell(std::array<uint8_t, 28>{});
  EXPECT_TRUE(SameNumber(CellValue(1, 3), Num("10"))) << "evaluated once at commit";
  EXPECT_EQ(RecordOf(1, 3)[1], 0xD0);
  fw::bCurRetu = 2;
  fw::bCurGyou = 1;
  TypeLine({0x37});
  fw::CommitSheetCell(Record("7"));
  EXPECT_TRUE(SameNumber(CellValue(1, 3), Num("10"))) << "not recalculated";
  EXPECT_EQ(fw::SheetEvalMode, 0);
}

TEST_F(SheetCommitTest, AFullStoreShowsTheMemoryErrorAndKeepsTheCell) {
  SheetHost host;
  unsigned k = 0;
  // 169 values cover columns A to C in full and D1 to D34, since 169 = 3 * 45 + 34, at 14 bytes
  // each (2366). PutFormula adds a prefix and terminator to the seven tokens, giving 9 more bytes.
  // That leaves 5 bytes of the store, far short of another 14-byte value.
  for (; k < 169; ++k) PutValue(static_cast<int>(k % 45 + 1), static_cast<int>(k / 45 + 1), Num("3"));
  PutFormula(1, 1, {0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37});  // 2366 + 9
  ASSERT_EQ(fw::SheetUsedBytes, 2375);
  // Snapshot from SheetData through the end of SheetMcs, so the data area, the cell table and the
  // store words are all compared.
  const std::vector<uint8_t> before(&emu::EmuRam[fw::SheetData - emu::RamStart],
                                    &emu::EmuRam[fw::SheetMcs + fw::SheetMcsBytes - emu::RamStart]);
  // The absolute row is top + row - 1 = 42 + 4 - 1 = 45. The column is left + column - 1 = 2 + 3 -
  // 1 = 4, which is D.
  fw::bDispTop = 42;
  fw::bCurGyou = 4;
  fw::bDispTop2 = 2;
  fw::bCurRetu = 3;  // D45, empty
  TypeLine({0x38});
  // The commit still returns 0 although it is refused. The refusal shows only as the reported
  // error, the unchanged bytes and the unmoved cursor.
  EXPECT_EQ(fw::CommitSheetCell(Record("8")), 0);
  const std::vector<uint8_t> after(&emu::EmuRam[fw::SheetData - emu::RamStart],
                                   &emu::EmuRam[fw::SheetMcs + fw::SheetMcsBytes - emu::RamStart]);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(Reported(host, 14)) << ErrorName(14);
  EXPECT_EQ(fw::bCurGyou, 4) << "the cursor stays";
}

// CommitFillField takes the typed line for the form row in StateDispSub: row 1 is the text, row 2
// the range, row 3 executes. With kind 1 the text gets a 0xA5 prefix, and with kind 2 it is stored
// as typed. A formula of 48 tokens plus prefix and terminator makes 50 bytes, as does a value of
// 49 plus terminator. One token more answers 14, leaves the row unchanged and leaves the field
// untouched. A range that does not parse answers 4 and keeps the old range.
TEST_F(SheetCommitTest, FillFormFields) {
  struct Case {
    const char* what;
    uint8_t kind, row;
    Tokens line;
    uint8_t answer, row_after;
    Tokens text, range;  // FillText, FillRange after (prefix)
  };
  const Tokens long48(48, 0x31);
  const Tokens long49(49, 0x31);
  Tokens formula48 = long48;
  formula48.insert(formula48.begin(), 0xA5);
  const Case cases[] = {
      {"formula", 1, 1, {0x41, 0x31, kPlus, 0x31}, 0, 2, {0xA5, 0x41, 0x31, kPlus, 0x31, 0}, {}},
      {"value", 2, 1, {0x32, kTimes, 0x41, 0x31}, 0, 2, {0x32, kTimes, 0x41, 0x31, 0}, {}},
      {"formula of 48 fits", 1, 1, long48, 0, 2, formula48, {}},
      {"formula of 49 does not", 1, 1, long49, 14, 1, {0x77}, {}},
      {"value of 49 fits", 2, 1, long49, 0, 2, long49, {}},
      {"value of 50 does not", 2, 1, Tokens(50, 0x31), 14, 1, {0x77}, {}},
      {"range", 1, 2, {0x42, 0x31, 0x23, 0x42, 0x33}, 0, 3, {}, {0x42, 0x31, 0x23, 0x42, 0x33, 0}},
      {"A46#B2 is no range", 1, 2, {0x41, 0x34, 0x36, 0x23, 0x42, 0x32}, 4, 2, {}, {0x41, 0x31, 0x23, 0x41, 0x31, 0}},
      {"the execute row", 1, 3, {0x31}, 0, 3, {0x77}, {0x41, 0x31, 0x23, 0x41, 0x31, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fills the text field with 0x77 so that a case which must not write it can be told apart from
    // one that writes zeros.
    std::memset(fw::FillBytes(fw::FillText), 0x77, fw::FillTextBytes);
    // The range starts as "A1#A1", followed by zeros.
    const uint8_t initial_range[] = {0x41, 0x31, 0x23, 0x41, 0x31, 0, 0, 0};
    std::memcpy(fw::FillBytes(fw::FillRange), initial_range, sizeof initial_range);
    fw::SheetFillKind = c.kind;
    fw::StateDispSub = c.row;
    TypeLine(c.line);
    EXPECT_EQ(fw::CommitFillField(), c.answer);
    EXPECT_EQ(fw::StateDispSub, c.row_after);
    // std::equal over the expected bytes only, so each case checks just a prefix of the field.
    EXPECT_TRUE(std::equal(c.text.begin(), c.text.end(), fw::FillBytes(fw::FillText)));
    EXPECT_TRUE(std::equal(c.range.begin(), c.range.end(), fw::FillBytes(fw::FillRange)));
  }
}

class SheetFillTest : public SheetCommitTest {
 protected:
  // Zeroes the whole fill work area first, so the copied text and range end in zero bytes without
  // explicit terminators. It then writes both fields and the kind directly, bypassing
  // CommitFillField.
  static void Form(uint8_t kind, const Tokens& text, const Tokens& range) {
    std::memset(fw::FillBytes(fw::SheetFill), 0, fw::SheetFillBytes);
    std::copy(text.begin(), text.end(), fw::FillBytes(fw::FillText));
    std::copy(range.begin(), range.end(), fw::FillBytes(fw::FillRange));
    fw::SheetFillKind = kind;
  }
};

// A1 + 1 filled over B1#B3 is shifted by each target's row offset, becoming A1 + 1, A2 + 1 and A3
// + 1. These evaluate to 11, 21 and 31 from the values 10, 20 and 30.
TEST_F(SheetFillTest, FormulasShiftedAndEvaluated) {
  SheetHost host;
  PutValue(1, 1, Num("10"));
  PutValue(2, 1, Num("20"));
  PutValue(3, 1, Num("30"));
  Form(1, {0xA5, 0x41, 0x31, kPlus, 0x31}, {0x42, 0x31, 0x23, 0x42, 0x33});
  fw::ExecuteFill();
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(FormulaOf(row, 2), (Tokens{0xA5, 0x41, static_cast<uint8_t>(0x30 + row), kPlus, 0x31})) << row;
    EXPECT_TRUE(SameNumber(CellValue(row, 2), Num(std::to_string(10 * row + 1)))) << row;
  }
  EXPECT_EQ(host.KeyWaits(), 0U);

  // Corners either way, automatic calculation off: the second pass evaluates.
  fw::IsSetupSS_AutoCalc = 0;
  // The range D2#C1 gives its corners in reverse order, yet all four cells of C1:D2 are filled.
  // The $-marked reference is not shifted, so each cell reads A1 * 2 = 20.
  Form(1, {0xA5, 0x24, 0x41, 0x24, 0x31, kTimes, 0x32}, {0x44, 0x32, 0x23, 0x43, 0x31});
  fw::ExecuteFill();
  for (int column = 3; column <= 4; ++column)
    for (int row = 1; row <= 2; ++row) {
      EXPECT_EQ(FormulaOf(row, column), (Tokens{0xA5, 0x24, 0x41, 0x24, 0x31, kTimes, 0x32}));
      EXPECT_TRUE(SameNumber(CellValue(row, column), Num("20"))) << row << "," << column;
    }
}

// A value fill stores only results: 2 * A1 = 6 in B1 and 2 * A2 = 8 in B2. B2's earlier formula is
// removed, and SheetEvalMode is left at 1.
TEST_F(SheetFillTest, ValuesShiftedAndNoFormulaKept) {
  SheetHost host;
  PutValue(1, 1, Num("3"));
  PutValue(2, 1, Num("4"));
  PutFormula(2, 2, {0x39});
  Form(2, {0x32, kTimes, 0x41, 0x31}, {0x42, 0x31, 0x23, 0x42, 0x32});
  fw::ExecuteFill();
  EXPECT_TRUE(SameNumber(CellValue(1, 2), Num("6")));
  EXPECT_TRUE(SameNumber(CellValue(2, 2), Num("8")));
  EXPECT_TRUE(FormulaOf(1, 2).empty());
  EXPECT_TRUE(FormulaOf(2, 2).empty());
  EXPECT_EQ(fw::SheetEvalMode, 1);
}

// A fill into a nearly full store stops at the first cell that does not fit, evaluates
// the cells before it and shows the memory error.
TEST_F(SheetFillTest, ANearlyFullStoreStopsTheFill) {
  SheetHost host;
  // 160 values fill columns B to D and E1 to E25. With A1, that makes 161 values at 14 bytes each.
  // The 126 bytes of room imply a store of 2380 bytes.
  for (unsigned k = 0; k < 160; ++k) PutValue(static_cast<int>(k % 45 + 1), static_cast<int>(k / 45 + 1) + 1, Num("1"));
  PutValue(1, 1, Num("5"));
  ASSERT_EQ(fw::SheetUsedBytes, 161 * 14);  // 2254: room for 126 bytes
  // Each cell takes 14 + 6 bytes: six fit (120), the seventh does not.
  Form(1, {0xA5, 0x41, 0x31, kPlus, 0x31}, {0x41, 0x32, 0x23, 0x41, 0x31, 0x30});
  fw::ExecuteFill();
  for (int row = 2; row <= 7; ++row) {
    EXPECT_EQ(FormulaOf(row, 1).size(), 5U) << row;
    EXPECT_EQ(CellKind(row, 1), 0) << row;
  }
  EXPECT_TRUE(SameNumber(CellValue(2, 1), Num("6")));
  EXPECT_TRUE(SameNumber(CellValue(7, 1), Num("11")));
  // A8 gets no value, and the memory error is reported.
  EXPECT_EQ(fw::GetCellValue(8, 1), nullptr);
  EXPECT_TRUE(Reported(host, 14));
}

TEST_F(SheetFillTest, AcDuringTheFill) {
  // With the host built as SheetHost(2), the fill of C1#C5 is broken off after C1 is written. C2
  // stays empty, the store state reads 1, and error 1 is reported.
  SheetHost host(2);
  Form(1, {0xA5, 0x31}, {0x43, 0x31, 0x23, 0x43, 0x35});
  fw::ExecuteFill();
  EXPECT_NE(fw::GetCellFormula(1, 3), nullptr) << "written before the break";
  EXPECT_EQ(fw::GetCellFormula(2, 3), nullptr);
  EXPECT_EQ(fw::SheetStoreState, 1);
  EXPECT_TRUE(Reported(host, 1));
}

TEST_F(SheetCommitTest, LoadingACellIntoTheLine) {
  SheetHost host;
  PutFormula(1, 1, {0x42, 0x31, kPlus, 0x31});
  // A formula cell loads into the input line as its stored, 0xA5-prefixed text with its
  // terminator.
  fw::LoadCellToInputLine();
  EXPECT_EQ(Tokens(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + 6), (Tokens{0xA5, 0x42, 0x31, kPlus, 0x31, 0}));
  // A2 holds nothing, and the test places -2.5 in KEKKADATA. It then expects a non-empty line that
  // does not start with the formula prefix.
  fw::bCurGyou = 2;
  const fw::BcdNumber value = Num("-2.5");
  std::memcpy(emu::KEKKADATA.Data(), value.data(), fw::BcdBytes);
  fw::LoadCellToInputLine();
  EXPECT_NE(emu::INPUTBUFTOP.Data()[0], 0);
  EXPECT_EQ(emu::INPUTBUFTOP.Data()[0] == 0xA5, false);
}

}  // namespace

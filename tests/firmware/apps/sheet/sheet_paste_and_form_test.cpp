// Copy and cut paste by keys, and the fill form's rows and ways out, with a stand-in host
// answering the key waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/sheet/sheet_fill_screen.h"
#include "firmware/apps/sheet/sheet_fill_work.h"
#include "firmware/apps/sheet/sheet_paste.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/firmware/eval/cells/sheet_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;
using Tokens = std::vector<uint8_t>;

constexpr int kUp = 84;
constexpr int kDown = 64;
constexpr int kRight = 75;
constexpr int kOk = 74;
constexpr int kAc = 35;
constexpr int kHome = 82;
constexpr uint8_t kPlus = 0xA6;

Tokens FormulaOf(int row, int column) {
  const uint8_t* text = fw::GetCellFormula(static_cast<uint8_t>(row), static_cast<uint8_t>(column));
  if (text == nullptr) return {};
  return Tokens(text, text + std::strlen(reinterpret_cast<const char*>(text)));
}

// The grey level of one pixel, combined from the two display planes. The tests expect 0 for blank
// up to 3 for black.
int Level(const SheetHost::Screen& screen, int x, int y) {
  return PixelLevel(screen.plane1.data(), screen.plane2.data(), emu::LcdRowBytes, x, y);
}

bool Reported(const SheetHost& host, uint8_t error) {
  std::string name;
  // If no record matches, name stays empty and the later find succeeds on any report at all.
  for (const fw::ErrorNameRecord& record : fw::ErrorNameTable)
    if (record.code == fw::ErrorRecordCode(error)) name = record.name;
  for (const std::string& text : host.Reports())
    if (text.find(name) != std::string::npos) return true;
  return false;
}

// The cursor starts on A2. A1 holds 4, and A2 holds the formula A1 + 1 with its value 5. PutValue
// after PutFormula gives A2 both.
class SheetPasteTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispSheet;
    fw::StateInput = fw::InputResultShown;
    fw::IsSetupSS_AutoCalc = 1;
    fw::IsSetupSS_ShowCellNumber = 0;
    fw::SheetEvalMode = 0;
    fw::SheetFillKind = 0;
    fw::ErrorToHOME = 0;
    fw::GradationType = 3;
    fw::IsWriteVRAM = 1;
    fw::NowKeyCode = 0;
    fw::bDispTop = 1;
    fw::bCurGyou = 2;  // A2
    fw::bDispTop2 = 1;
    fw::bCurRetu = 1;
    EmptySheet();
    PutValue(1, 1, Num("4"));
    PutFormula(2, 1, {0x41, 0x31, kPlus, 0x31});
    PutValue(2, 1, Num("5"));
  }
};

TEST_F(SheetPasteTest, CopyShiftsTheFormulaAndCanPasteAgain) {
  // Right then OK copies A2 to B2, shifting its formula one column. Down then OK pastes again into
  // B3, shifting by one more row, and AC ends the paste. B1 is empty, so B2 = 1 and B3 = B2 + 1 =
  // 2.
  SheetHost host(0, {kRight, kOk, kDown, kOk, kAc});
  EXPECT_EQ(fw::PasteCells(0), 0);
  EXPECT_EQ(FormulaOf(2, 2), (Tokens{0xA5, 0x42, 0x31, kPlus, 0x31}));
  EXPECT_TRUE(SameNumber(CellValue(2, 2), Num("1"))) << "B1 is empty";
  EXPECT_EQ(FormulaOf(3, 2), (Tokens{0xA5, 0x42, 0x32, kPlus, 0x31}));
  EXPECT_TRUE(SameNumber(CellValue(3, 2), Num("2")));
  EXPECT_EQ(FormulaOf(2, 1), (Tokens{0xA5, 0x41, 0x31, kPlus, 0x31})) << "the source stays";
  EXPECT_EQ(fw::IsWriteVRAM, 1);
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff);
  // The copy screen: the source framed in grey over its black cursor cell, on the second
  // page; the prompt on the bottom line.
  const SheetHost::Screen first = host.Screens().front();
  // Grey (level 2) runs along y 20 from x 20 to 60 and down x 60 from y 20 to 28 on the first
  // captured screen.
  for (int x = 20; x <= 60; ++x) EXPECT_EQ(Level(first, x, 20), 2) << x;
  for (int y = 20; y <= 28; ++y) EXPECT_EQ(Level(first, 60, y), 2) << y;
  int prompt = 0;
  for (int y = 50; y < 64; ++y)
    for (int x = 0; x < 192; ++x) prompt += Level(first, x, y) != 0 ? 1 : 0;
  EXPECT_GT(prompt, 30);
}

TEST_F(SheetPasteTest, CutMovesTheCellUnchangedAndEnds) {
  // Unlike a copy, a cut pastes the formula unshifted, empties A2 completely and ends after one
  // paste: two key waits in all.
  SheetHost host(0, {kRight, kOk});
  EXPECT_EQ(fw::PasteCells(1), 0);
  EXPECT_EQ(FormulaOf(2, 2), (Tokens{0xA5, 0x41, 0x31, kPlus, 0x31}));
  EXPECT_TRUE(SameNumber(CellValue(2, 2), Num("5")));
  EXPECT_EQ(fw::GetCellFormula(2, 1), nullptr);
  EXPECT_EQ(fw::GetCellValue(2, 1), nullptr);
  EXPECT_EQ(host.KeyWaits(), 2U);
}

TEST_F(SheetPasteTest, ValuesEmptyCellsTheSourceItselfAndHome) {
  {
    // OK without moving pastes onto the source itself, and nothing in the data, the cell table or
    // the store words may change.
    SheetHost host(0, {kOk, kAc});  // onto the source
    // Skips the work fields lying between the end of the data area and the cell table.
    const auto cells = [] {  // the data area, the records and the words, not the work fields
      std::vector<uint8_t> bytes(&emu::EmuRam[fw::SheetData - emu::RamStart],
                                 &emu::EmuRam[fw::SheetData + fw::SheetDataBytes - emu::RamStart]);
      bytes.insert(bytes.end(), &emu::EmuRam[fw::SheetCellTable - emu::RamStart],
                   &emu::EmuRam[fw::SheetMcs + fw::SheetMcsBytes - emu::RamStart]);
      return bytes;
    };
    const std::vector<uint8_t> before = cells();
    EXPECT_EQ(fw::PasteCells(0), 0);
    EXPECT_EQ(cells(), before);
  }
  {
    fw::bCurGyou = 1;  // A1: a value
    // Home makes PasteCells answer 1 with NowKeyCode at 0xFC24. The value-only cell A1 pastes as 4
    // in B1 with no formula.
    SheetHost host(0, {kRight, kOk, kHome});
    EXPECT_EQ(fw::PasteCells(0), 1);
    EXPECT_EQ(fw::NowKeyCode, 0xFC24);
    EXPECT_TRUE(SameNumber(CellValue(1, 2), Num("4")));
    EXPECT_EQ(fw::GetCellFormula(1, 2), nullptr);
  }
  {
    // Pasting the empty A3 over B3 removes B3's value.
    fw::bCurGyou = 3;  // A3: empty, pasted over B3
    PutValue(3, 2, Num("9"));
    fw::bCurRetu = 1;
    SheetHost host(0, {kRight, kOk, kAc});
    fw::PasteCells(0);
    EXPECT_EQ(fw::GetCellValue(3, 2), nullptr);
  }
}

TEST_F(SheetPasteTest, AFullStoreRefusesACopy) {
  // 167 values in columns B onward, plus A1 and A2, make 169 values (2366 bytes), and A2's formula
  // adds 6, giving 2372. Copying A2 needs 14 + 6 = 20 more bytes, which the assertion confirms
  // exceeds the store.
  for (unsigned k = 0; k < 167; ++k) PutValue(static_cast<int>(k % 45 + 1), static_cast<int>(k / 45 + 2), Num("1"));
  ASSERT_GT(fw::SheetUsedBytes + 14U + 6U, fw::SheetDataBytes);
  SheetHost host(0, {kDown, kDown, kOk, kAc});  // A2 onto A4
  fw::PasteCells(0);
  EXPECT_EQ(fw::GetCellValue(4, 1), nullptr);
  EXPECT_TRUE(Reported(host, 14));
}

TEST_F(SheetPasteTest, AFormulaLongerThanTheFieldIsNotPasted) {
  // A formula of 49 tokens is 51 bytes, too long for the shifted-text field. The paste writes
  // nothing, reports error 14, and PasteCells still answers 0.
  PutFormula(5, 1, Tokens(49, 0x31));  // 51 bytes with 0xA5 and the terminator
  fw::bCurGyou = 5;
  SheetHost host(0, {kRight, kOk, kAc});
  EXPECT_EQ(fw::PasteCells(0), 0);
  EXPECT_EQ(fw::GetCellFormula(5, 2), nullptr);
  EXPECT_TRUE(Reported(host, 14));
}

TEST_F(SheetPasteTest, TheFillFormRowsAndWaysOut) {
  fw::SheetFillKind = 1;
  {
    // Down twice to the run row, which does nothing while row 1 is empty; AC leaves.
    SheetHost host(0, {kDown, kDown, kOk, kUp, kAc});
    // AC leaves the form with 0 and StateDispSub back at 0. The range defaults to the cursor cell,
    // A2#A2.
    EXPECT_EQ(fw::RunFillScreen(), 0);
    EXPECT_EQ(fw::StateDispSub, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw::FillBytes(fw::FillRange))), "A2#A2");
    const auto screens = host.Screens();
    // One screen is captured per key wait, so five keys give five screens. Level 3 at x 186 marks
    // the current row.
    ASSERT_EQ(screens.size(), 5U);
    // Row 1 marked first (y 17-31), the run row not marked while row 1 is empty.
    EXPECT_EQ(Level(screens[0], 186, 20), 3);
    EXPECT_EQ(Level(screens[0], 186, 36), 0);
    EXPECT_EQ(Level(screens[1], 186, 36), 3) << "row 2";
    EXPECT_EQ(Level(screens[2], 186, 52), 0) << "the run row stays unmarked";
    EXPECT_EQ(Level(screens[3], 186, 52), 0);
  }
  // Home also answers 0 here, unlike PasteCells, but still leaves NowKeyCode at 0xFC24.
  SheetHost host(0, {kHome});
  EXPECT_EQ(fw::RunFillScreen(), 0);
  EXPECT_EQ(fw::NowKeyCode, 0xFC24);
}

}  // namespace

// The list editor's screen and the value grid, read back from the drawing page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/value_grid.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Returns the grey level 0-3 of dot (x, y): plane1 gives 1 and plane2 gives 2. Each row is 24
// bytes (192 dots), and the leftmost dot is the high bit. For x 19 that is byte 2, shifted right
// by 7 - 3 = 4.
int Grey(fw::PagePlanes page, int x, int y) {
  const auto bit = [&](const uint8_t* plane) { return (plane[y * 24 + x / 8] >> (7 - x % 8)) & 1; };
  return bit(page.plane1) + 2 * bit(page.plane2);
}

// The dots of rows y0..y1, x0..x1 of the first page, one character a dot.
std::string Dots(int x0, int x1, int y0, int y1) {
  std::string art;
  for (int y = y0; y <= y1; ++y) {
    // " .o#" maps levels 0-3 to one character, so a dot set in both planes shows as '#'. Equal
    // strings therefore mean equal pages dot for dot.
    for (int x = x0; x <= x1; ++x) art += " .o#"[Grey(fw::FirstPage(), x, y)];
    art += '\n';
  }
  return art;
}

void PutNumber(uint16_t address, const fw::BcdNumber& number) {
  // Writes fw::BcdBytes bytes at the offset of address from emu::RamStart, so the address must lie
  // inside the emulated RAM.
  std::memcpy(emu::EmuRam.data() + (address - emu::RamStart), number.data(), fw::BcdBytes);
}

void StartPage() {
  // Every drawing below starts from a cleared first page, so two Dots calls compare only what was
  // drawn after each clear.
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
}

TEST_F(MachineTest, AThreeColumnStatisticsList) {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 2;
  fw::IsFrequency = 1;
  fw::xListLine = 5;
  fw::bDispTop = 1;
  fw::bCurGyou = 2;
  fw::bCurRetu = 2;
  fw::StateDisp = fw::DispList;
  // Fifteen cells 14 bytes apart from 0xBA68 all hold 1. With three columns, n = 4 is the second
  // row and second column, at 0xBA68 + 56.
  for (int n = 0; n < 15; ++n) PutNumber(static_cast<uint16_t>(0xBA68 + 14 * n), fw::BcdLiteral("1"));
  PutNumber(0xBA68 + 14 * 4, fw::BcdLiteral("12.5"));  // row 2, y
  StartPage();
  fw::DrawListEditor();
  // The column rules at x 19, 61, 103 and 145 are 42 dots apart and must be level 2 on rows 1-48.
  for (const int x : {19, 61, 103, 145})
    for (int y = 1; y <= 48; ++y) ASSERT_EQ(Grey(fw::FirstPage(), x, y), 2) << x << "," << y;
  // No rule is drawn at x 187.
  for (int y = 1; y <= 48; ++y) EXPECT_EQ(Grey(fw::FirstPage(), 187, y), 0) << y;
  // The cursor cell's value 12.5 is reported as "12,5", with a comma for the point.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data())), "12,5");
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22);
  // The cursor cell of row 2, column 2 is reversed: its field starts at x 64, row 21.
  EXPECT_EQ(Grey(fw::FirstPage(), 64, 21), 3) << Dots(60, 110, 19, 30);
}

TEST_F(MachineTest, TheTableHintsAtTheUndefinedFunction) {
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::SETupTableGX = 1;  // f(x) alone
  fw::xListLine = 0;
  fw::bDispTop = fw::bCurGyou = fw::bCurRetu = 1;
  fw::StateDisp = fw::DispList;
  StartPage();
  fw::DrawListEditor();
  // Only rows 50-63 are kept. They are then compared with the message alone at (0, 50), so the
  // editor must draw exactly that text there.
  const std::string drawn = Dots(0, 191, 50, 63);
  StartPage();
  fw::bFontSize = 14;
  fw::DrawMessageText(0, 50, "f(\x10):\x05\x78");
  EXPECT_EQ(drawn, Dots(0, 191, 50, 63));
  EXPECT_EQ(fw::TableFunctionHint(), 1);
  // Defined, or while verifying: no hint.
  emu::TBL_FX_KEEP[0] = 0x31;
  EXPECT_EQ(fw::TableFunctionHint(), 0);
  // f(x) using an undefined g(x) marks both.
  fw::SETupTableGX = 0;
  emu::TBL_FX_KEEP[0] = 0x96;
  // TableFunctionHint draws its hint as well as returning it, so the page is cleared first and
  // read back after the call.
  StartPage();
  EXPECT_EQ(fw::TableFunctionHint(), 1);
  const std::string both = Dots(0, 191, 50, 63);
  StartPage();
  fw::DrawMessageText(0, 50, "f(\x10)/g(\x10):\x05\x78");
  EXPECT_EQ(both, Dots(0, 191, 50, 63));
  fw::IsVerify = 1;
  EXPECT_EQ(fw::TableFunctionHint(), 0);
}

TEST_F(MachineTest, ValueGridCellsAlignRightAndTheCurrentOneIsAField) {
  fw::bFontSize = 8;
  fw::ValueGridCells cells{};
  const fw::BcdNumber first = fw::BcdLiteral("123456");
  const fw::BcdNumber second = fw::BcdLiteral("7");
  cells[0] = first.data();       // row 1, column 1
  // Slots are four to a row, whatever column count is drawn. Slots left value-initialised are
  // empty cells.
  cells[4 + 1] = second.data();  // row 2, column 2
  // The expected page: the same texts drawn where the grid must put them.
  const auto expected = [](bool first_current, bool second_current, bool empty_bar) {
    StartPage();
    fw::GradationType = 3;
    fw::bWriteType = first_current ? 4 : 0;
    fw::DrawString(22, 11, "123456");
    fw::bWriteType = second_current ? 4 : 0;
    // A current cell fills a six-character field from x 64. Otherwise "7" is right-aligned, and
    // its x of 64 + 30 puts five 6-dot characters before it.
    fw::DrawString(second_current ? 64 : 64 + 30, 21, second_current ? "     7" : "7");
    fw::bWriteType = empty_bar ? 4 : 0;
    // The empty bar is six blanks drawn reversed at the field of row 1, column 2.
    if (empty_bar) fw::DrawString(64, 11, "      ");
    fw::bWriteType = 0;
    return Dots(0, 191, 0, 63);
  };
  const struct {
    uint8_t row, column, state;
    bool first, second, bar;
  } cases[] = {
      {1, 1, 1, true, false, false},
      {2, 2, 1, false, true, false},
      {1, 2, 18, false, false, true},  // an empty current cell in the list state: a bar
      {1, 2, 1, false, false, false},  // elsewhere: nothing
  };
  for (const auto& c : cases) {
    fw::StateDisp = c.state;
    StartPage();
    // Each case clears the page, draws the grid with the case's cursor and state, and compares all
    // 64 rows with the expected drawing.
    fw::DrawValueGrid(4, 2, c.row, c.column, cells, fw::GridLayoutList);
    const std::string drawn = Dots(0, 191, 0, 63);
    EXPECT_EQ(drawn, expected(c.first, c.second, c.bar)) << int{c.row} << "," << int{c.column};
  }
  StartPage();
  // Unusual values are set here so that the checks below show whether a grid with zero rows left
  // them unchanged.
  fw::bWriteType = 7;
  fw::GradationType = 1;
  fw::DrawValueGrid(0, 2, 1, 1, cells, fw::GridLayoutList);
  EXPECT_EQ(Dots(0, 191, 0, 63).find_first_not_of(" \n"), std::string::npos) << "no rows: nothing drawn";
  EXPECT_EQ(fw::bWriteType, 7);
  EXPECT_EQ(fw::GradationType, 1);
}

TEST_F(MachineTest, VerifyingTheTableHintsAtAMissingResultOnlyBesideAnX) {
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::SETupTableGX = 1;
  fw::IsVerify = 1;
  fw::xListLine = 1;
  fw::bDispTop = fw::bCurGyou = 1;
  fw::bCurRetu = 2;
  fw::StateDisp = fw::DispList;
  // The first two 14-byte cells at 0xBA68 are filled with 0xFF. The draw below then runs with no
  // x, and the draw after with x = 2.
  std::memset(emu::EmuRam.data() + (0xBA68 - emu::RamStart), 0xFF, 28);
  StartPage();
  fw::DrawListEditor();
  const std::string without_x = Dots(0, 191, 50, 63);
  PutNumber(0xBA68, fw::BcdLiteral("2"));
  StartPage();
  fw::DrawListEditor();
  const std::string with_x = Dots(0, 191, 50, 63);
  EXPECT_NE(with_x, without_x);
  // What was added is message 514 at (0, 50).
  StartPage();
  fw::bFontSize = 14;
  fw::DrawMessageText(0, 50, "\x05\x04");
  const std::string hint = Dots(0, 191, 50, 63);
  // Only the hint's black dots must also be black in with_x, so other drawing in these rows does
  // not fail the check.
  for (std::size_t i = 0; i < hint.size(); ++i)
    if (hint[i] == '#') {
      ASSERT_EQ(with_x[i], '#') << i;
    }
}

TEST_F(MachineTest, TheDistributionListNamesItsParameters) {
  fw::MODE_Main = fw::ModeDistribution;
  fw::MODE_sub = 4;
  fw::xListLine = 0;
  fw::bDispTop = fw::bCurGyou = fw::bCurRetu = 1;
  fw::StateDisp = fw::DispList;
  StartPage();
  fw::DrawListEditor();
  // Columns 104-191 and rows 1-32 hold the two 16-row captions drawn at y 1 and y 17.
  const std::string drawn = Dots(104, 191, 1, 32);
  StartPage();
  fw::bFontSize = 14;
  fw::DrawMessageText(104, 1, "\x02\xF6");   // 246
  fw::DrawMessageText(104, 17, "\x02\xF7");  // 247
  EXPECT_EQ(drawn, Dots(104, 191, 1, 32));
  // Type 1 has no first caption (entry 1), only the second (entry 5, message 246).
  fw::MODE_sub = 1;
  StartPage();
  fw::DrawListEditor();
  // For type 1, the first caption's rows 1-15 must stay blank.
  EXPECT_EQ(Dots(104, 191, 1, 15).find_first_not_of(" \n"), std::string::npos);
  const std::string second = Dots(104, 191, 17, 32);
  StartPage();
  fw::DrawMessageText(104, 17, "\x02\xF6");
  EXPECT_EQ(second, Dots(104, 191, 17, 32));
}

}  // namespace

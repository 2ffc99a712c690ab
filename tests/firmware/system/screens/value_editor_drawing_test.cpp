// The coefficient, ratio, matrix and vector editors' screens, read back from the first page.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// A page row is 24 bytes with the leftmost pixel in the top bit. plane1 gives bit 0 and plane2
// gives bit 1 of a grey from 0 to 3.
int Grey(fw::PagePlanes page, int x, int y) {
  const auto bit = [&](const uint8_t* plane) { return (plane[y * 24 + x / 8] >> (7 - x % 8)) & 1; };
  return bit(page.plane1) + 2 * bit(page.plane2);
}

std::string Dots(int x0, int x1, int y0, int y1) {
  std::string art;
  for (int y = y0; y <= y1; ++y) {
    // Grey levels 0 to 3 are drawn as ' ', '.', 'o' and '#'.
    for (int x = x0; x <= x1; ++x) art += " .o#"[Grey(fw::FirstPage(), x, y)];
    art += '\n';
  }
  return art;
}

void Put(uint16_t address, const fw::BcdNumber& number) {
  // Copies the BCD number's bytes into emulated RAM, offset from emu::RamStart.
  std::memcpy(emu::EmuRam.data() + (address - emu::RamStart), number.data(), fw::BcdBytes);
}

std::string Report() {
  // The report text is read up to its first zero byte.
  return reinterpret_cast<const char*>(emu::HostMailbox.ReportText.data());
}

// The dots a text takes at (x, y) in font 10, drawn alone on a cleared page.
std::string Alone(int x, int y, const char* text, int x0, int x1, int y0, int y1) {
  // The whole first page is cleared, so the window holds only this text drawn with the shared font
  // settings.
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::DrawString(x, y, text);
  return Dots(x0, x1, y0, y1);
}

TEST_F(MachineTest, CoefficientEditorShowsSignsApartAndTheCursorNumber) {
  fw::IsWriteVRAM = 1;
  fw::MODE_Main = fw::ModeEquation;
  fw::MODE_sub = 1;
  fw::bDispTop = 1;
  fw::bCurGyou = 2;
  fw::bCurRetu = 3;
  // Coefficient rows are 56 bytes apart and columns 14 bytes apart from 0xBA68. So 0xBA68 + 56 +
  // 28 is row 2, column 3, which is the cursor cell here.
  Put(0xBA68, fw::BcdLiteral("-5"));              // row 1, x
  Put(0xBA68 + 56 + 28, fw::BcdLiteral("12.5"));  // row 2, the constant
  fw::DrawCoefEditor();
  // The editor reports the cursor cell's value as "12,5", sets marker 0x22 and copies the number
  // into KEKKADATA.
  EXPECT_EQ(Report(), "12,5");
  EXPECT_EQ(emu::HostMailbox.ReportMarker[0], 0x22);
  EXPECT_EQ(std::memcmp(emu::KEKKADATA.Data(), fw::BcdLiteral("12.5").data(), fw::BcdBytes), 0);
  // Row 1: "-" at x 9, the grid value 5 (its absolute value) ending at x 15 + 36, "x" at 51.
  const std::string row1 = Dots(9, 56, 3, 12);
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::DrawString(9, 3, "-");
  fw::DrawString(45, 3, "5");
  fw::DrawString(51, 3, "x");
  EXPECT_EQ(row1, Dots(9, 56, 3, 12));
  // The zero of row 1, column 2 has a "+" in front; the constants column a blank and "=".
  fw::MODE_sub = 1;
  fw::ClearVram(fw::ClearFirstPage);
  // The arguments are the row, the column and the cell's RAM address. Column 2 holds zero, which
  // must show only a "+".
  fw::DrawCoefCellMarks(1, 2, 0xBA68 + 14);
  EXPECT_EQ(Dots(64, 69, 3, 12), Alone(64, 3, "+", 64, 69, 3, 12));
  fw::ClearVram(fw::ClearFirstPage);
  fw::DrawCoefCellMarks(1, 3, 0xBA68 + 28);
  EXPECT_EQ(Dots(120, 131, 3, 12), Alone(120, 3, "=", 120, 131, 3, 12));
}

TEST_F(MachineTest, MatrixAndVectorBracketsFollowTheirSize) {
  fw::IsWriteVRAM = 1;
  struct Case {
    uint8_t mode, slot, rows, columns;
    int right_x, bottom;
    const char* title;
  };
  const Case cases[] = {{0x06, 2, 3, 3, 146, 38, "MatC="}, {0x07, 1, 1, 2, 62, 28, "VctB="}};
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MatKanriAll[c.slot].bGyou = c.rows;
    fw::MatKanriAll[c.slot].bRetu = c.columns;
    fw::bDispTop = fw::bCurGyou = fw::bCurRetu = 1;
    // A matrix or vector slot is 224 bytes from 0xBA68, and the first cell gets the 7 that is
    // reported.
    Put(static_cast<uint16_t>(0xBA68 + 224 * c.slot), fw::BcdLiteral("7"));
    fw::DrawTitledValueGrid(c.slot);
    EXPECT_EQ(Report(), "7");
    // The brackets must fill grey 3 at both x 17 and the case's right edge, down to bottom and not
    // two dots below it. A 3 by 3 matrix therefore ends at y 38 and a 1 by 2 vector at y 28.
    for (const int x : {17, c.right_x}) {
      EXPECT_EQ(Grey(fw::FirstPage(), x, 20), 3) << c.title << " x " << x;
      EXPECT_EQ(Grey(fw::FirstPage(), x, c.bottom), 3) << c.title << " x " << x;
      EXPECT_EQ(Grey(fw::FirstPage(), x, c.bottom + 2), 0) << c.title << " x " << x << "\n"
                                                           << Dots(0, 191, 0, 50);
    }
    const std::string title = Dots(0, 40, 2, 9);
    fw::ClearVram(fw::ClearFirstPage);
    fw::bFontSize = 8;
    fw::DrawString(0, 2, c.title);
    EXPECT_EQ(title, Dots(0, 40, 2, 9));
  }
}

TEST_F(MachineTest, RatioValuesAreCentredAndTheCursorOneReversed) {
  fw::IsWriteVRAM = 1;
  fw::MODE_Main = fw::ModeRatio;
  fw::MODE_sub = 1;
  fw::InitRatioValues();
  // 0xBA76 lies 14 bytes above 0xBA68, which is the second value of the ratio. It is drawn
  // reversed at the cursor as "25".
  Put(0xBA76, fw::BcdLiteral("25"));
  fw::ClearVram(fw::ClearFirstPage);
  fw::DrawRatioValues(2);
  const std::string drawn = Dots(0, 100, 14, 36);
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::DrawString(25, 14, "1");  // 28 - 3
  fw::DrawString(71, 27, "1");  // value 3 on row 27 with MODE_sub 1
  // The expected picture is built the same way: the cursor value is drawn with bWriteType 4 over a
  // filled rectangle.
  fw::FillRect(10, 27, 36, 10, 1);
  fw::bWriteType = 4;
  fw::DrawString(22, 27, "25");  // 28 - 6
  fw::bWriteType = 0;
  EXPECT_EQ(drawn, Dots(0, 100, 14, 36));
}

}  // namespace

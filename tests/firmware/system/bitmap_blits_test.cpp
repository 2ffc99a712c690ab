/*
 * Checks the firmware's bitmap blits on the two VRAM pages: where each plane's bits land at
 * aligned and unaligned x, how write types combine the sources with what is already there, which
 * bitmaps are refused or cut at the page edges, and how an icon kind picks the planes. Each test
 * lets the fixture choose the first page and write type 0, calls a blit, then reads the page back
 * with RowArt and LitPixels. In RowArt a pixel shows as ' ' (no plane), '.' (Light's plane only),
 * 'o' (Dark's plane only) or '#' (both), as the expected rows bear out.
 */
#include "firmware/system/display/bitmap_blits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::LitPixels;
using dorvelle::test::RowArt;

// 10 x 3, two bytes a row; the padding bits after column 9 are set on purpose: they must
// never be drawn.
constexpr std::array<uint8_t, 6> Light = {0xFF, 0xFF,   // ##########
                                          0x80, 0x7F,   // #        #
                                          0xAA, 0xFF};  // # # # # ##
// Second plane: row 0 sets only columns 8 and 9, row 1 sets all ten (0xC0 keeps columns 8 and 9 of
// the second byte), and row 2 sets none.
constexpr std::array<uint8_t, 6> Dark = {0x00, 0xFF,    //         ##
                                         0xFF, 0xC0,    // ##########
                                         0x00, 0x00};

class BlitTest : public dorvelle::test::MachineTest {
 protected:
  // Every test starts on the first page (IsWriteVRAM 1) with write type 0, which replaces the box
  // with the source planes.
  void SetUp() override {
    MachineTest::SetUp();
    fw::IsWriteVRAM = 1;
    fw::bWriteType = 0;
  }
};

TEST_F(BlitTest, BitmapLandsAtEveryShiftWithBothPlanes) {
  // 0 and 8 are byte-aligned, 5, 13 and 182 are not, and 182 + 10 = 192 puts the last column on
  // the page's right edge.
  for (int x : {0, 5, 8, 13, 182}) {
    fw::ClearVramPage();
    fw::BlitBitmapShifted(x, 20, 10, 3, Light.data(), Dark.data());
    EXPECT_EQ(RowArt(fw::FirstPage(), 20, x, x + 10), "........##") << "x " << x;
    EXPECT_EQ(RowArt(fw::FirstPage(), 21, x, x + 10), "#oooooooo#") << "x " << x;
    EXPECT_EQ(RowArt(fw::FirstPage(), 22, x, x + 10), ". . . . ..") << "x " << x;
    // 26 = ten set columns in row 0, ten in row 1 and six in row 2.
    EXPECT_EQ(LitPixels(fw::FirstPage()), 10 + 10 + 6) << "nothing outside the 10 x 3 box, x " << x;
  }
}

TEST_F(BlitTest, AbsentPlaneDrawsZerosAndWriteTypesApply) {
  // 1536 bytes (24 bytes × 64 rows) fill one whole plane, so every pixel starts as '#'.
  std::fill_n(emu::VRAM.Data(), 1536, 0xFF);
  std::fill_n(emu::VRAMUPPER.Data(), 1536, 0xFF);
  fw::BlitBitmapShifted(3, 30, 10, 1, Light.data(), nullptr);
  EXPECT_EQ(RowArt(fw::FirstPage(), 30, 0, 16), "###..........###");
  fw::bWriteType = 3;
  fw::BlitBitmapShifted(3, 30, 10, 1, Light.data(), nullptr);
  EXPECT_EQ(RowArt(fw::FirstPage(), 30, 0, 16), "###          ###") << "XOR takes the light plane away again";
  fw::bWriteType = 4;
  // Write type 4 writes the inverted sources: Light row 0 inverted is all clear and Dark row 0
  // inverted sets columns 0-7, so columns 3-10 read 'o' and 11-12 are blank.
  fw::BlitBitmapShifted(3, 31, 10, 2, Light.data(), Dark.data());
  EXPECT_EQ(RowArt(fw::FirstPage(), 31, 0, 16), "###oooooooo  ###") << "inverted sources";
  EXPECT_EQ(RowArt(fw::FirstPage(), 32, 0, 16), "### ........ ###");
}

TEST_F(BlitTest, RefusesBitmapsThatReachBelowThePageOrHaveNoRows) {
  // Rows 62-64 would pass row 63; a height of zero and a negative x are refused too, so the page
  // stays blank.
  fw::BlitBitmapShifted(0, 62, 10, 3, Light.data(), Dark.data());
  fw::BlitBitmapShifted(0, 10, 10, 0, Light.data(), Dark.data());
  fw::BlitBitmapShifted(-1, 10, 10, 1, Light.data(), Dark.data());
  EXPECT_EQ(LitPixels(fw::FirstPage()), 0);
  fw::BlitBitmapShifted(0, 61, 10, 3, Light.data(), Dark.data());
  EXPECT_EQ(LitPixels(fw::FirstPage()), 26) << "the last row is row 63";
}

TEST_F(BlitTest, ColumnsPastTheRightEdgeAreCutNotWrappedIntoTheNextRow) {
  fw::IsWriteVRAM = 0;  // past the second page's last row lies the emulated stack
  emu::CSTACK[0] = 0x5A;
  // Columns 186-195: only 186-191 exist, so row 61 gets 6 pixels, row 62 only bitmap column 0, and
  // row 63 bitmap columns 0, 2 and 4.
  fw::BlitBitmapShifted(186, 61, 10, 3, Light.data(), Light.data());
  EXPECT_EQ(RowArt(fw::SecondPage(), 61, 184, 192), "  ######");
  EXPECT_EQ(RowArt(fw::SecondPage(), 62, 0, 8), "        ");
  EXPECT_EQ(LitPixels(fw::SecondPage()), 6 + 1 + 3);
  EXPECT_EQ(emu::CSTACK[0], 0x5A);
}

TEST_F(BlitTest, RowZeroOfTheFirstPageIsKeptTheSecondPageTakesIt) {
  // Bitmap row 0 is dropped, not moved down: page row 1 shows bitmap row 1.
  fw::BlitBitmapShifted(0, 0, 10, 2, Light.data(), Dark.data());
  EXPECT_EQ(RowArt(fw::FirstPage(), 0, 0, 10), "          ");
  EXPECT_EQ(RowArt(fw::FirstPage(), 1, 0, 10), "#oooooooo#");
  fw::IsWriteVRAM = 0;
  fw::BlitBitmapMasked(0, 0, 10, 2, Light.data(), Dark.data());
  EXPECT_EQ(RowArt(fw::SecondPage(), 0, 0, 10), "........##");
}

TEST_F(BlitTest, IconKindChoosesThePlanesAndAnIconPastTheEdgeIsRefused) {
  struct Case {
    uint8_t kind;
    const char* row;  // the first row of Light
  };
  const Case cases[] = {
      {1, ".........."}, {2, "oooooooooo"}, {3, "##########"}, {0, "          "}, {4, "          "}};
  for (const Case& c : cases) {
    fw::ClearVramPage();
    fw::DrawIconByKind(40, 9, 10, 3, Light.data(), c.kind);
    EXPECT_EQ(RowArt(fw::FirstPage(), 9, 40, 50), c.row) << "kind " << int{c.kind};
  }
  fw::ClearVramPage();
  // 183 + 10 = 193 passes 192, so unlike BlitBitmapShifted the icon is refused whole rather than
  // cut.
  fw::DrawIconByKind(183, 9, 10, 3, Light.data(), 3);
  EXPECT_EQ(LitPixels(fw::FirstPage()), 0);
  fw::DrawIconByKind(182, 9, 10, 3, Light.data(), 3);
  EXPECT_EQ(RowArt(fw::FirstPage(), 9, 182, 192), "##########");
}

}  // namespace

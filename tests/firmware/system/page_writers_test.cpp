#include "firmware/system/display/page_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

class PageWritersTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    fw::GradationType = 3;
    fw::bWriteType = 0;
  }
};

// One byte of both planes, page 0xCC / 0xAA, source 0xF0 under mask 0x3C (the middle four
// pixels): the expected bytes are worked out by hand from the write-type rules.
TEST_F(PageWritersTest, WriteTypesAndGreyLevelsCombineBothPlanesInsideTheMask) {
  struct Case {
    uint8_t level;
    uint8_t write_type;
    uint8_t plane1;
    uint8_t plane2;
  };
  const Case cases[] = {
      {3, 0, 0xF0, 0xB2}, {3, 1, 0xFC, 0xBA}, {3, 2, 0xC0, 0xA2},
      {3, 3, 0xFC, 0x9A}, {3, 4, 0xCC, 0x8E}, {3, 7, 0xFC, 0x9A},  // any other type is XOR
      {1, 0, 0xF0, 0x82}, {1, 1, 0xFC, 0xAA}, {1, 4, 0xCC, 0xBE},  // plane 2 gets ~0
      {2, 0, 0xC0, 0xB2}, {2, 3, 0xCC, 0x9A}, {0, 0, 0xC0, 0x82},
      {0, 3, 0xCC, 0xAA}, {5, 0, 0xC0, 0x82},  // other levels are 0
  };
  for (uint8_t page : {1, 0}) {
    fw::IsWriteVRAM = page;
    const fw::PagePlanes planes = fw::DrawingPage();
    for (const Case& c : cases) {
      const int row = page ? 5 : 0;  // row 0 takes writes on the second page
      planes.plane1[row * 24 + 7] = 0xCC;
      planes.plane2[row * 24 + 7] = 0xAA;
      fw::GradationType = c.level;
      fw::bWriteType = c.write_type;
      fw::WriteGreyByte(row, 7, 0xF0, 0x3C);
      EXPECT_EQ(planes.plane1[row * 24 + 7], c.plane1)
          << "page " << int{page} << " level " << int{c.level} << " type " << int{c.write_type};
      EXPECT_EQ(planes.plane2[row * 24 + 7], c.plane2)
          << "page " << int{page} << " level " << int{c.level} << " type " << int{c.write_type};
    }
  }
}

TEST_F(PageWritersTest, BitmapWriterTakesEachPlaneFromItsOwnSource) {
  fw::IsWriteVRAM = 1;
  fw::GradationType = 0;  // not used by the bitmap writer
  fw::WriteBitmapByte(3, 2, 0xF0, 0x3C, 0xFF);
  EXPECT_EQ(emu::VRAM[3 * 24 + 2], 0xF0);
  EXPECT_EQ(emu::VRAMUPPER[3 * 24 + 2], 0x3C);
  fw::bWriteType = 2;
  fw::WriteBitmapByte(3, 2, 0x30, 0x0F, 0xFF);
  EXPECT_EQ(emu::VRAM[3 * 24 + 2], 0x30);
  EXPECT_EQ(emu::VRAMUPPER[3 * 24 + 2], 0x0C);
}

TEST_F(PageWritersTest, WordWriterPutsTheHighByteFirst) {
  fw::IsWriteVRAM = 0;
  fw::WriteGreyWord(10, 4, 0x1234, 0xFFF0);
  EXPECT_EQ(emu::VRAM2[10 * 24 + 4], 0x12);
  EXPECT_EQ(emu::VRAM2[10 * 24 + 5], 0x30);
  EXPECT_EQ(emu::VRAM2UPPER[10 * 24 + 5], 0x30);
}

TEST_F(PageWritersTest, RowZeroOfTheFirstPageTakesNoWritesTheSecondPageDoes) {
  for (uint8_t page : {1, 0}) {
    fw::IsWriteVRAM = page;
    const fw::PagePlanes planes = fw::DrawingPage();
    fw::WriteGreyByte(0, 3, 0xFF, 0xFF);
    fw::WriteGreyWord(0, 10, 0xFFFF, 0xFFFF);
    fw::WriteBitmapByte(0, 23, 0xFF, 0xFF, 0xFF);
    const bool changed = planes.plane1[3] | planes.plane1[10] | planes.plane1[11] | planes.plane2[23];
    EXPECT_EQ(changed, page == 0) << "page " << int{page};
  }
}

TEST_F(PageWritersTest, WritesOffTheRowOrThePageAreDropped) {
  fw::IsWriteVRAM = 0;  // the second page: what follows it in RAM is the emulated stack
  std::fill_n(emu::CSTACK.Data(), 64, 0x5A);
  fw::WriteGreyWord(1, 23, 0xFFFF, 0xFFFF);  // the low byte would be row 2, byte 0
  EXPECT_EQ(emu::VRAM2[1 * 24 + 23], 0xFF);
  EXPECT_EQ(emu::VRAM2[2 * 24 + 0], 0x00);
  for (auto [row, column] : {std::pair{64, 0}, {63, 24}, {-1, 0}, {0, -1}, {70, 200}})
    fw::WriteGreyByte(row, column, 0xFF, 0xFF);
  EXPECT_TRUE(std::all_of(emu::CSTACK.Data(), emu::CSTACK.Data() + 64, [](uint8_t b) { return b == 0x5A; }));
  // Only the kept byte of the word, in both planes, changed anything.
  EXPECT_EQ(std::count(emu::VRAM_AREA.Data(), emu::VRAM_AREA.Data() + emu::VRAM_AREA.Size(), 0xFF), 2);
}

TEST(SpanMaskTest, CoversExactlyTheColumnsOfTheSpanInEachByte) {
  struct Case {
    int column, first, last;
    uint8_t mask;
  };
  const Case cases[] = {{0, 0, 7, 0xFF},  {0, 3, 7, 0x1F},      {0, 3, 5, 0x1C},
                        {1, 3, 12, 0xF8}, {1, 8, 8, 0x80},      {2, 3, 12, 0x00},
                        {0, 9, 20, 0x00}, {23, 184, 191, 0xFF}, {23, 190, 200, 0x03}};
  for (const Case& c : cases)
    EXPECT_EQ(fw::SpanMask(c.column, c.first, c.last), c.mask) << c.column << " " << c.first << "-" << c.last;
}

}  // namespace

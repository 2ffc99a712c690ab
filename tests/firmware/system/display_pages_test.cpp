// Page clears, scrolling and the copy of a page to the LCD planes.
#include "firmware/system/display/display_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Returns true when each of the n bytes from `from` equals value. An n of 0 gives true, because
// `std::all_of` holds on an empty range.
bool AllBytes(const uint8_t* from, std::size_t n, uint8_t value) {
  return std::all_of(from, from + n, [value](uint8_t b) { return b == value; });
}

// Each test starts from the machine fixture's state and writes the page and LCD memory directly,
// so the results depend only on the call under test.
class DisplayPagesTest : public MachineTest {
 protected:
  // Sets the whole VRAM area and both LCD planes to one value, so any byte a clear touches stands
  // out as 0 against a fill of 0xFF.
  static void FillEverything(uint8_t value) {
    std::fill_n(emu::VRAM_AREA.Data(), emu::VRAM_AREA.Size(), value);
    emu::LcdArea.fill(value);
    emu::HostMailbox.LcdPlane2.fill(value);
  }
  // A byte that tells plane, row and column apart.
  static uint8_t Pattern(int plane, int row, int column) {
    // Truncated to 8 bits. For example, plane 1, row 2, column 3 gives 97 + 10 + 3 = 110.
    return static_cast<uint8_t>(plane * 97 + row * 5 + column);
  }
  // A page is 64 rows of 24 bytes in each plane. Plane 1 gets the pattern numbered tag and plane 2
  // gets tag + 1, so pages filled with tags 0 and 2 (or 0 and 5) differ in every plane.
  static void FillPage(fw::PagePlanes page, int tag) {
    for (int row = 0; row < 64; ++row)
      for (int column = 0; column < 24; ++column) {
        page.plane1[row * 24 + column] = Pattern(tag, row, column);
        page.plane2[row * 24 + column] = Pattern(tag + 1, row, column);
      }
  }
};

// Kind 3 clears both pages and the LCD. Kinds 1, 2 and 4 clear one area each. Kinds 0, 5 and 255
// clear nothing.
TEST_F(DisplayPagesTest, ClearVramKindsClearTheirAreasOnly) {
  struct Case {
    uint8_t kind;
    bool first_page, second_page, lcd;
  };
  const Case cases[] = {{0, false, false, false},  {1, true, false, false}, {2, false, false, true},
                        {3, true, true, true},     {4, false, true, false}, {5, false, false, false},
                        {255, false, false, false}};
  for (const Case& c : cases) {
    FillEverything(0xFF);
    fw::ClearVram(c.kind);
    const uint8_t first = c.first_page ? 0 : 0xFF;
    const uint8_t second = c.second_page ? 0 : 0xFF;
    const uint8_t lcd = c.lcd ? 0 : 0xFF;
    // Each page plane is 1536 bytes (64 × 24) and each LCD plane is 2048 bytes (64 × 32).
    EXPECT_TRUE(AllBytes(emu::VRAM.Data(), 1536, first) && AllBytes(emu::VRAMUPPER.Data(), 1536, first))
        << "kind " << int{c.kind};
    EXPECT_TRUE(AllBytes(emu::VRAM2.Data(), 1536, second) && AllBytes(emu::VRAM2UPPER.Data(), 1536, second))
        << "kind " << int{c.kind};
    EXPECT_TRUE(AllBytes(emu::LcdArea.data(), 2048, lcd) &&
                AllBytes(emu::HostMailbox.LcdPlane2.data(), 2048, lcd))
        << "kind " << int{c.kind};
  }
  // ClearVram2 zeroes the 3072 bytes from the start of VRAM2 and leaves VRAM alone. ClearVramPage
  // then zeroes the first page but not the LCD.
  FillEverything(0xFF);
  fw::ClearVram2();
  EXPECT_TRUE(AllBytes(emu::VRAM2.Data(), 3072, 0));
  EXPECT_TRUE(AllBytes(emu::VRAM.Data(), 3072, 0xFF));
  fw::ClearVramPage();
  EXPECT_TRUE(AllBytes(emu::VRAM.Data(), 3072, 0));
  EXPECT_TRUE(AllBytes(emu::LcdArea.data(), 2048, 0xFF));
}

TEST_F(DisplayPagesTest, ClearFromRowKeepsTheRowsAbove) {
  for (int row : {0, 10, 63, 64, -1}) {
    FillEverything(0xFF);
    fw::ClearVramFromRow(row);
    // Rows outside 0-63 keep the whole page. For row 10, the first 240 bytes of each plane keep
    // 0xFF and the other 1296 become 0.
    const int kept = row >= 0 && row < 64 ? row : 64;
    for (const emu::RamArea& plane : {emu::VRAM, emu::VRAMUPPER}) {
      EXPECT_TRUE(AllBytes(plane.Data(), kept * 24, 0xFF)) << "row " << row;
      EXPECT_TRUE(AllBytes(plane.Data() + kept * 24, (64 - kept) * 24, 0)) << "row " << row;
    }
    EXPECT_TRUE(AllBytes(emu::VRAM2.Data(), 3072, 0xFF));
  }
}

TEST_F(DisplayPagesTest, ScrollMovesTheDrawingRowsUpAndBlanksTheBottom) {
  // The shift is n clamped to 0-63. For n 5, row 1 takes row 6 and row 58 takes row 63, and rows
  // 59-63 become 0. Values 63, 64 and 200 blank rows 1-63, and -3 changes nothing.
  for (int n : {0, 1, 5, 62, 63, 64, 200, -3}) {
    FillPage(fw::FirstPage(), 0);
    FillPage(fw::SecondPage(), 5);
    fw::ScrollVramUp(n);
    const int shift = std::clamp(n, 0, 63);
    for (int plane = 0; plane < 2; ++plane) {
      const uint8_t* bytes = plane == 0 ? emu::VRAM.Data() : emu::VRAMUPPER.Data();
      for (int row = 0; row < 64; ++row) {
        for (int column = 0; column < 24; ++column) {
          uint8_t expected;
          // Row 0 is never moved or blanked.
          if (row == 0 || shift == 0)
            expected = Pattern(plane, row, column);
          else if (row + shift <= 63)
            expected = Pattern(plane, row + shift, column);
          else
            expected = 0;
          ASSERT_EQ(bytes[row * 24 + column], expected) << "n " << n << " plane " << plane << " row " << row;
        }
      }
    }
    EXPECT_EQ(emu::VRAM2[24 * 40 + 3], Pattern(5, 40, 3)) << "the second page does not scroll";
  }
}

// Each 24-byte page row lands in the first 24 bytes of a 32-byte LCD row, and bytes 24-31 keep the
// 0xEE fill. Page 0 selects the first page, while 1 and 7 both select the second.
TEST_F(DisplayPagesTest, VramToLcdCopiesBothPlanesOfEitherPageRowByRow) {
  FillPage(fw::FirstPage(), 0);
  FillPage(fw::SecondPage(), 2);
  for (uint8_t page : {0, 1, 7}) {
    emu::LcdArea.fill(0xEE);
    emu::HostMailbox.LcdPlane2.fill(0xEE);
    fw::bCalculating = 1;
    fw::VramToLcd(page);
    const int tag = page == 0 ? 0 : 2;
    for (int row = 0; row < 64; ++row) {
      for (int column = 0; column < 32; ++column) {
        const uint8_t want1 = column < 24 ? Pattern(tag, row, column) : 0xEE;
        const uint8_t want2 = column < 24 ? Pattern(tag + 1, row, column) : 0xEE;
        ASSERT_EQ(emu::LcdArea[row * 32 + column], want1)
            << "page " << int{page} << " " << row << "," << column;
        ASSERT_EQ(emu::HostMailbox.LcdPlane2[row * 32 + column], want2)
            << "page " << int{page} << " " << row << "," << column;
      }
    }
    EXPECT_EQ(fw::bCalculating, 0);
  }
}

// With ErrorToHOME set, neither plane receives the page: the first LCD plane keeps 0xEE and the
// second reads 0. Only bCalculating is cleared.
TEST_F(DisplayPagesTest, VramToLcdWhileReturningHomeOnlyEndsTheBusyState) {
  FillPage(fw::FirstPage(), 0);
  emu::LcdArea.fill(0xEE);
  fw::ErrorToHOME = 1;
  fw::bCalculating = 1;
  fw::VramToLcd(0);
  EXPECT_EQ(fw::bCalculating, 0);
  EXPECT_TRUE(AllBytes(emu::LcdArea.data(), 2048, 0xEE));
  EXPECT_TRUE(AllBytes(emu::HostMailbox.LcdPlane2.data(), 2048, 0));
}

// Battery states 1 and 0x0F light the indicator, and 0 and 0x0E do not. Of these StateMain values,
// 2 and 4 keep it dark and 0, 1 and 3 do not.
TEST_F(DisplayPagesTest, VramToLcdLightsTheBatteryUnlessTheStateKeepsItDark) {
  struct Case {
    uint8_t battery_state, state_main;
    bool lit;
  };
  const Case cases[] = {{1, 0, true},  {1, 1, true},  {1, 3, true},  {0x0F, 0, true},
                        {1, 2, false}, {1, 4, false}, {0, 0, false}, {0x0E, 0, false}};
  for (const Case& c : cases) {
    fw::BatteryState = c.battery_state;
    fw::StateMain = c.state_main;
    fw::VramToLcd(1);  // the second page is blank
    // Byte 22 lies in row 0 of the 32-byte LCD rows, and a lit indicator writes 1 there in both
    // planes.
    EXPECT_EQ(emu::LcdArea[22], c.lit ? 1 : 0) << int{c.battery_state} << " " << int{c.state_main};
    EXPECT_EQ(emu::HostMailbox.LcdPlane2[22], c.lit ? 1 : 0);
    // Every other byte of the first plane, 0-21 and 23-2047, stays 0.
    EXPECT_TRUE(AllBytes(emu::LcdArea.data() + 23, 2048 - 23, 0) && AllBytes(emu::LcdArea.data(), 22, 0));
  }
}

}  // namespace

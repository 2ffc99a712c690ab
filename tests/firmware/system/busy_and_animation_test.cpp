// The two drawing routines that wait for the host: the busy symbol and frame animations.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/animation.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/firmware_pictures.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/request_recorder.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::PixelLevel;
using dorvelle::test::RequestRecorder;
using dorvelle::test::ServedRequest;

// Level 0-3 of pixel (x, y) in the LCD snapshot taken when the host served request s.
int LcdLevel(const ServedRequest& s, int x, int y) {
  return PixelLevel(s.lcd_plane1.data(), s.lcd_plane2.data(), emu::LcdRowBytes, x, y);
}

// Level of one pixel of the 24-pixel-wide busy symbol: three bytes a row, high bit first, with
// plane 2 counting double; for example column 10, row 2 reads byte 7, bit 5.
int SymbolLevel(int column, int row) {
  const int at = row * 3 + column / 8;
  const int bit = 7 - column % 8;
  return ((fw::BusySymbolPlane1[at] >> bit) & 1) + 2 * ((fw::BusySymbolPlane2[at] >> bit) & 1);
}

class BusyIndicatorTest : public dorvelle::test::MachineTest {};

TEST_F(BusyIndicatorTest, ShowsTheSymbolAtItsPlaceOnABlankLcdAndAsksForARedraw) {
  // Both LCD planes start full, so every pixel the expected picture leaves at 0 shows that the
  // routine clears the LCD before drawing.
  emu::LcdArea.fill(0xFF);
  emu::HostMailbox.LcdPlane2.fill(0xFF);
  fw::MODE_Main = fw::ModeCalculation;
  fw::SETUP_ANGLE = 4;  // lights indicator 4
  RequestRecorder host;
  fw::ShowBusyIndicator();
  // The symbol reaches the host through exactly one redraw request, and bCalculating is raised.
  const std::vector<ServedRequest> served = host.Served();
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0].request, emu::RequestRedraw);
  EXPECT_EQ(fw::bCalculating, 1);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 192; ++x) {
      int expected = 0;
      // The symbol fills the 24 × 24 box at columns 84-107 and rows 21-44; the indicator for
      // SETUP_ANGLE 4 is the single level-3 pixel at row 0, column 39 (8 × 4 + 7).
      if (x >= 84 && x < 108 && y >= 21 && y < 45) expected = SymbolLevel(x - 84, y - 21);
      if (y == 0 && x == 8 * 4 + 7) expected = 3;
      ASSERT_EQ(LcdLevel(served[0], x, y), expected) << x << "," << y;
    }
  }
  EXPECT_EQ(served[0].lcd_plane1[31], 0) << "the unseen bytes of each row are cleared too";
}

TEST_F(BusyIndicatorTest, DrawsOnceUntilTheNextPageIsShown) {
  RequestRecorder host;
  fw::ShowBusyIndicator();
  // A second call neither asks for a redraw nor clears the LCD. Only after VramToLcd shows a page
  // does the next call draw again.
  emu::LcdArea[40 * 32] = 0x80;  // something drawn meanwhile stays
  fw::ShowBusyIndicator();
  EXPECT_EQ(host.Requests(), std::vector<uint8_t>{emu::RequestRedraw});
  EXPECT_EQ(emu::LcdArea[40 * 32], 0x80);
  fw::VramToLcd(0);
  fw::ShowBusyIndicator();
  EXPECT_EQ(host.Requests(), (std::vector<uint8_t>{emu::RequestRedraw, emu::RequestRedraw}));
}

constexpr std::array<uint8_t, 1> Bar = {0xFF};

class AnimationTest : public dorvelle::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Frames are drawn on the first page.
    fw::IsWriteVRAM = 1;
  }
  // The LCD row 1 at each redraw of the host, as text art over columns 0-15 and 184-191.
  static std::vector<std::string> FramesShown(const RequestRecorder& host) {
    std::vector<std::string> frames;
    for (const ServedRequest& s : host.Served()) {
      if (s.request != emu::RequestRedraw) continue;
      std::string art;
      // One sample per 8-pixel bar; any non-zero level counts as lit.
      for (int x : {0, 8, 184}) art += LcdLevel(s, x, 1) ? '#' : ' ';
      frames.push_back(art);
    }
    return frames;
  }
};

TEST_F(AnimationTest, AFrameRunsToTheRecordWithADelayAndStartsBlank) {
  // Each record gives x, y, width, height, plane 1, plane 2 and a delay. A non-zero delay ends the
  // frame.
  const fw::AnimationRecord records[] = {
      {0, 1, 8, 1, Bar.data(), nullptr, 0},     // frame 1
      {8, 1, 8, 1, Bar.data(), Bar.data(), 1},  // frame 1 ends
      {184, 1, 8, 1, Bar.data(), nullptr, 0},   // frame 2: x + width = 192 is drawn
      {185, 1, 8, 1, Bar.data(), nullptr, 1},   // frame 2 ends; this one would pass x 192
      {8, 1, 8, 1, Bar.data(), nullptr, 1},     // frame 3
  };
  RequestRecorder host;
  fw::PlayAnimation(records);
  // Each frame starts blank. Frame 2 shows only the bar at 184, because 185 + 8 passes 192 and
  // that bar is refused, and frame 3 shows only the bar at 8.
  EXPECT_EQ(FramesShown(host), (std::vector<std::string>{"## ", "  #", " # "}));
  // Every frame: a redraw, then the delay as a plain wait.
  EXPECT_EQ(host.Requests(), (std::vector<uint8_t>{4, 0, 4, 0, 4, 0}));
  // Frame 3's record has no second plane, so its pixel is at level 1.
  EXPECT_EQ(PixelLevel(fw::FirstPage(), 8, 1), 1) << "the last frame stays on the first page";
  EXPECT_EQ(PixelLevel(fw::FirstPage(), 0, 1), 0);
}

TEST_F(AnimationTest, TheRecordsGivenAreAllThatIsPlayed) {
  const fw::AnimationRecord records[] = {
      {0, 1, 8, 1, Bar.data(), nullptr, 1},
      {8, 1, 8, 1, Bar.data(), nullptr, 0},
      {184, 1, 8, 1, Bar.data(), nullptr, 0},  // no delay follows: the frame ends with the records
  };
  RequestRecorder host;
  // Only the records in the given span are played. The first record alone makes one frame. The
  // other two have no delay, yet still end as one frame when the span runs out. The recorder keeps
  // every request, so the second check holds the frames of both calls.
  fw::PlayAnimation(std::span(records).first(1));
  EXPECT_EQ(FramesShown(host), std::vector<std::string>{"#  "});
  fw::PlayAnimation(std::span(records).subspan(1));
  EXPECT_EQ(FramesShown(host), (std::vector<std::string>{"#  ", " ##"}));
}

}  // namespace

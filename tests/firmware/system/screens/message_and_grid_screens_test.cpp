// The four message screens and the symbol grid on the headless machine, against their
// texts drawn on a scratch page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/symbol_grid.h"
#include "firmware/system/text/messages.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;

// Guards Answers, which the firmware thread appends to and the test thread swaps out.
std::mutex AnswersLock;
std::vector<uint16_t> Answers;
// The number the test asks for, with 0 meaning none. exchange(0) reads and clears it in one step,
// so each request runs exactly once.
std::atomic<int> NextScreen{0};
// Chooses RunSymbolGrid over ShowMessageScreen for the next request, with NextScreen as the grid's
// argument.
std::atomic<bool> GridNext{false};
// IsWriteVRAM and bFontSize as the last screen left them.
std::atomic<int> WritePageAfter{-1};
std::atomic<int> FontAfter{-1};

void Push(uint16_t answer) {
  std::lock_guard lock(AnswersLock);
  Answers.push_back(answer);
}

// Shows the screen the test names, once; between screens it waits for a key.
void ScreensWhenAsked() {
  // Runs as the firmware's main loop and never returns. With no request, ReadKey waits for a key,
  // so a press wakes the loop to check again.
  for (;;) {
    const int number = NextScreen.exchange(0);
    if (number == 0) {
      fw::ReadKey();
      continue;
    }
    // Fixed values go in before the screen runs, so the tests can compare IsWriteVRAM and
    // bFontSize afterwards and see whether the screen put them back.
    fw::IsWriteVRAM = 1;
    fw::bFontSize = 10;
    const uint16_t answer =
        GridNext ? fw::RunSymbolGrid(static_cast<uint16_t>(number)) : fw::ShowMessageScreen(number);
    WritePageAfter = fw::IsWriteVRAM;
    FontAfter = fw::bFontSize;
    Push(answer);
  }
}

class MessageAndGridScreensTest : public ::testing::Test {
 protected:
  // Answers outlive each fixture, so answers from an earlier test are cleared before the machine
  // starts.
  void SetUp() override {
    {
      std::lock_guard lock(AnswersLock);
      Answers.clear();
    }
    fw::SETUP_Language = 0;
    machine_.UseFirmwareMain(ScreensWhenAsked);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  // GridNext is set before NextScreen because the loop reads NextScreen first and GridNext after
  // it. The "1" press wakes the loop from ReadKey, which consumes the key before the screen runs.
  void Open(int number, bool grid) {
    GridNext = grid;
    NextScreen = number;
    machine_.Press("1");
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  void Type(std::string_view key) {
    machine_.Press(key);
    ASSERT_TRUE(machine_.WaitUntilIdle()) << key;
  }
  // Swaps under the lock, returning every answer since the last call and leaving the list empty.
  std::vector<uint16_t> Taken() {
    std::lock_guard lock(AnswersLock);
    std::vector<uint16_t> taken;
    taken.swap(Answers);
    return taken;
  }

  // Reads 64 rows of 188 columns and maps each pixel's low two bits through " .o#", so grey 3
  // becomes '#' and whole screens compare as text.
  std::string Shown() const {
    std::string art;
    const emu::PixelBuffer pixels = machine_.Pixels();
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 188; ++x) art += " .o#"[pixels[y * emu::PixelStride + x] & 3];
      art += "\n";
    }
    return art;
  }

  // Drawn here on the first page, which is put back afterwards.
  template <typename Draw>
  static std::string Scratch(Draw draw) {
    // Saves the write page, font, gradation and both planes of the first page. It draws on a
    // cleared page, reads the page as art, then restores all of it, so the running machine's page
    // is untouched.
    const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
    const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
    fw::IsWriteVRAM = 1;
    fw::ClearVramPage();
    fw::GradationType = 3;
    fw::bWriteType = 0;
    draw();
    std::string art;
    for (int y = 0; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y, 0, 188) + "\n";
    // kept holds plane1's kPlaneBytes followed by plane2's, so the second half goes back to
    // plane2.
    std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
    std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
    fw::IsWriteVRAM = write;
    fw::bFontSize = font;
    fw::GradationType = grey;
    return art;
  }

  MachineHarness machine_;
};

// Each case gives a screen's four message numbers, with 0 for a blank line, its closing key and
// that key's code. For example, screen 53 draws message 61 at y 2 and message 509 at y 50 (2 + 16
// × 3), and AC returns 0xFC26.
TEST_F(MessageAndGridScreensTest, FourMessageScreensShowTheirLinesAndReturnTheClosingKey) {
  struct Case {
    int number;
    int lines[4];
    const char* key;
    uint16_t code;
  };
  const Case cases[] = {
      {50, {512, 513, 0, 573}, "OK", 0xFC30},
      {52, {265, 266, 0, 573}, "BACK", 0xFC46},
      {53, {61, 0, 0, 509}, "AC", 0xFC26},
      {54, {62, 0, 0, 573}, "HOME", 0xFC24},
  };
  for (const Case& c : cases) {
    Open(c.number, false);
    const std::string expected = Scratch([&] {
      fw::bFontSize = 14;
      for (int i = 0; i < 4; ++i)
        fw::DrawString(0, 2 + 16 * i, c.lines[i] == 0 ? "" : fw::GetMessage(c.lines[i]));
    });
    EXPECT_EQ(Shown(), expected) << "screen " << c.number;
    Type("↓");  // not a closing key
    EXPECT_TRUE(Taken().empty());
    fw::ErrorToHOME = 0;
    Type(c.key);
    EXPECT_EQ(Taken(), std::vector<uint16_t>{c.code}) << "screen " << c.number;
    EXPECT_EQ(WritePageAfter, 1) << "restored";
    EXPECT_EQ(FontAfter, 10) << "restored";
  }
  // Any other number shows nothing.
  const std::string before = Shown();
  // Number 51 returns 0 at once and leaves the screen as it was.
  Open(51, false);
  EXPECT_EQ(Taken(), std::vector<uint16_t>{0});
  EXPECT_EQ(Shown(), before);
}

// Grid 0xEBA1 is expected to draw 0xFE26 at x 0 and 0xFE25 at x 96, with the first cell inverted
// by FillRect under bWriteType 3. Pressing → then OK chooses 0xFE25.
TEST_F(MessageAndGridScreensTest, SymbolGridDrawsItsCellsAndReturnsTheChosenCharacter) {
  Open(0xEBA1, true);
  const std::string expected = Scratch([] {
    fw::bFontSize = 10;
    std::array<char, fw::TokenTextBufferSize> text{};
    fw::CharCodeToText(0xFE26, text);
    fw::DrawString(0, 2, text.data());
    text.fill(0);
    fw::CharCodeToText(0xFE25, text);
    fw::DrawString(96, 2, text.data());
    fw::bWriteType = 3;
    fw::FillRect(0, 1, 91, 11, 1);
    fw::bWriteType = 0;
  });
  EXPECT_EQ(Shown(), expected);
  Type("→");
  Type("OK");
  EXPECT_EQ(Taken(), std::vector<uint16_t>{0xFE25});
  EXPECT_EQ(FontAfter, 10) << "restored";
  // Moves wrap in both directions; an empty grid takes only HOME, AC and BACK.
  Open(0xEBA0, true);
  // From grid 0xEBA0's starting cell, ← wraps and OK gives 0xFE13.
  Type("←");
  Type("OK");
  EXPECT_EQ(Taken(), std::vector<uint16_t>{0xFE13});
  // Grid 0xEB9A gives no answer for ↓ and OK, while BACK returns 0xFC46, the same code as screen
  // 52's BACK.
  Open(0xEB9A, true);
  Type("↓");
  Type("OK");
  EXPECT_TRUE(Taken().empty());
  Type("BACK");
  EXPECT_EQ(Taken(), std::vector<uint16_t>{0xFC46});
}

}  // namespace

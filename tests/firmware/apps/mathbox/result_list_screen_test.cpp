// The result lists of one to three dice and coins, drawn on the firmware thread and compared
// with their layout: attempt numbers, column headers, values, faces, sums and counts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/row_numbers.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

// Set by each test before Start, and run on the firmware thread by RunStepsThenWait.
std::function<void()> Steps;

// Runs the drawing steps, then never returns: it keeps posting a key-wait request and waiting 4000
// ticks, so the firmware thread does not go on past the drawn screen.
void RunStepsThenWait() {
  Steps();
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

// One text or face at a place of the layout.
struct Mark {
  int x;
  int y;
  std::string text;  // a face when empty
  uint16_t face = 0;
};

// Draws the expected layout into the first VRAM page itself: row numbers, grid lines for the
// column count, then each mark at font size 8. The page is read as art, then both planes are
// restored from kept (plane 1 bytes, then plane 2) so the machine's screen is left as it was.
std::string Expected(int columns, const std::vector<Mark>& marks) {
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::GradationType = 3;
  fw::DrawRowNumbers(1);
  fw::bFontSize = 8;
  fw::DrawListGridLines(static_cast<uint8_t>(columns));
  fw::bFontSize = 8;
  for (const Mark& m : marks) {
    if (m.text.empty()) {
      fw::DrawGlyph(m.x, m.y, m.face);
    } else {
      fw::DrawMessageText(m.x, m.y, m.text);
    }
  }
  std::string art;
  for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  return art;
}

std::string Shown(const dorvelle::test::MachineHarness& machine) {
  std::string art;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 64; ++y) {
    // Uses the same level-to-character mapping as Expected's RowArt comparison, rows 1 to 63.
    for (int x = 0; x < 192; ++x) art += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

// Glyph codes drawn for a coin that shows 1 and a coin that shows 0.
constexpr uint16_t One = 0xE7, Zero = 0xE8;

TEST(ResultListScreen, EachCountShowsItsColumns) {
  struct Case {
    const char* what;
    bool dice;
    int count;
    std::vector<std::vector<uint8_t>> rows;  // two attempts
    int columns;
    std::vector<Mark> marks;
  };
  // Each case lists two attempts. A single die or coin uses one grid column and more use four.
  // Sums are right-aligned: "6" at 166 and "17" at 160 both end at 172. "Somm" is centred as 146 +
  // (41 - 24) / 2 = 154. Coin rows end with the count of ones, so {0, 1} gives 1.
  const std::vector<Case> cases = {
      {"one die", true, 1, {{4}, {6}}, 1, {{37, 1, "A"}, {37, 11, "4"}, {37, 21, "6"}}},
      {"three dice",
       true,
       3,
       {{1, 2, 3}, {6, 6, 5}},
       4,
       {{37, 1, "A"}, {79, 1, "B"}, {121, 1, "C"}, {146 + (41 - 24) / 2, 1, "Somm"},
        {37, 11, "1"}, {79, 11, "2"}, {121, 11, "3"}, {166, 11, "6"},
        {37, 21, "6"}, {79, 21, "6"}, {121, 21, "5"}, {160, 21, "17"}}},
      {"one coin", false, 1, {{1}, {0}}, 1, {{37, 1, "A"}, {37, 11, "", One}, {37, 21, "", Zero}}},
      {"two coins",
       false,
       2,
       {{1, 1}, {0, 1}},
       4,
       {{37, 1, "A"}, {79, 1, "B"}, {121, 1, "", One},
        {37, 11, "", One}, {79, 11, "", One}, {121, 11, "2"},
        {37, 21, "", Zero}, {79, 21, "", One}, {121, 21, "1"}}},
      {"three coins",
       false,
       3,
       {{0, 0, 0}, {1, 0, 1}},
       4,
       {{37, 1, "A"}, {79, 1, "B"}, {121, 1, "C"}, {163, 1, "", One},
        {37, 11, "", Zero}, {79, 11, "", Zero}, {121, 11, "", Zero}, {163, 11, "0"},
        {37, 21, "", One}, {79, 21, "", Zero}, {121, 21, "", One}, {163, 21, "2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dorvelle::test::MachineHarness machine;
    machine.UseFirmwareMain(RunStepsThenWait);
    Steps = [&c] {
      fw::MODE_Main = fw::ModeMathBox;
      // Each attempt takes three bytes at 3 × i whatever the count, and unused bytes stay 0xFF.
      std::memset(fw::dice_table.Data(), 0xFF, fw::dice_table.Size());
      for (std::size_t i = 0; i < c.rows.size(); ++i)
        std::memcpy(fw::dice_table.Data() + 3 * i, c.rows[i].data(), c.rows[i].size());
      fw::dicecoin_num = static_cast<uint8_t>(c.count);
      // The attempt count is stored as the BCD number 2, matching the two rows.
      emu::CallBcdFromByte(2, fw::dicecoin_attempts.Data());
      if (c.dice) {
        fw::ShowDiceDataList();
      } else {
        fw::ShowCoinDataList();
      }
    };
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    EXPECT_EQ(Shown(machine), Expected(c.columns, c.marks));
    // A new harness is built for each case, so this one is stopped before the next.
    machine.Stop();
  }
}

}  // namespace

namespace {

// The left part of the coin table of three coins: header "Face" and "EFF" right-aligned to
// 24 and 54, the row labels (face, "×", count of ones), the counts right-aligned to 54 and
// the grey rule at x 27.
TEST(ResultListScreen, TheCoinTableLabelsItsRowsAndAlignsItsCounts) {
  dorvelle::test::MachineHarness machine;
  machine.UseFirmwareMain(RunStepsThenWait);
  Steps = [] {
    fw::MODE_Main = fw::ModeMathBox;
    std::memset(fw::dice_table.Data(), 0xFF, fw::dice_table.Size());
    // 250 attempts, all three coins showing 1.
    for (int i = 0; i < 250; ++i) std::memset(fw::dice_table.Data() + 3 * i, 1, 3);
    fw::dicecoin_num = 3;
    emu::CallBcdFromByte(250, fw::dicecoin_attempts.Data());
    // The outcomes are counted before the table is drawn from them.
    fw::CountCoinOutcomes();
    fw::ShowCoinFrequencyTable(3);
  };
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::bFontSize = 8;
  fw::GradationType = 3;
  for (int k = 0; k <= 3; ++k) {
    // The row label for k ones is the face glyph, byte 0x24 and the digit k, at y = 10k + 11,
    // giving rows 11 to 41.
    const char label[] = {'\xE7', '\x24', static_cast<char>('0' + k), 0};
    fw::DrawString(6, 10 * k + 11, label);
    const std::string count = k == 3 ? "250" : "0";
    // Right-aligned to x 54 at 6 pixels per character: "250" starts at 36 and "0" at 48.
    fw::DrawString(54 - 6 * static_cast<int>(count.size()), 10 * k + 11, count);
  }
  // Header widths are 4 and 3 characters, right-aligned to 24 and 54.
  fw::DrawMessageText(24 - 6 * 4, 1, fw::GetMessage(561));
  fw::DrawMessageText(54 - 6 * 3, 1, fw::GetMessage(628));
  // The rule is drawn in grey level 2, one pixel wide and 48 high from y 1, then the level goes
  // back to 3.
  fw::GradationType = 2;
  fw::FillRect(27, 1, 1, 48, 1);
  fw::GradationType = 3;
  std::string expected;
  // Only columns 0 to 56 and rows 1 to 49 are compared, the left part of the table.
  for (int y = 1; y < 50; ++y) expected += dorvelle::test::RowArt(fw::FirstPage(), y, 0, 57) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  std::string shown;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 50; ++y) {
    for (int x = 0; x < 57; ++x) shown += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    shown += "\n";
  }
  EXPECT_EQ(shown, expected);
  // Page 16 is the screen the cursor test treats as the one-coin table.
  EXPECT_EQ(fw::now_page, 16);
  machine.Stop();
}

}  // namespace

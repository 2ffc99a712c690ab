// The Reri Zaz as a person uses it: the mode menu's icon, the sub-application menu, the dice
// and coin set-up pages, a seeded run and its result screens, on the real firmware thread.
// Drawn values come from tests/oracle/dice_coin.txt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/dice_coin_simulation.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/machine_link.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

// Starts the machine, waits for it to go idle, then types "← OK" from the mode menu to enter the
// mode. A failed ASSERT here returns only from this helper, so the calling test keeps running.
void EnterMathBox(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "← OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeMathBox);
}

// The tests treat a StateMain of 1 as being back on the mode menu. They check it after BACK or
// HOME to see that the mode was left.
bool OnModeMenu(const MachineHarness& machine) {
  return machine.Variable("StateMain") == 1;
}

// Reads the attempt count through the BCD-to-byte bridge. The tests expect 5 on a freshly opened
// page and 250 after it is typed in.
unsigned Attempts() {
  return emu::CallBcdToByte(fw::dicecoin_attempts.Data());
}

// Builds a 63-line picture of the machine's screen, from rows 1 to 63 and columns 0 to 191. Row 0
// is skipped. The low two bits of each pixel pick one character of " .o#", so level 0 is a space
// and level 3 is '#'. ExpectedPage and ExpectedTwoDiceList build the same shape, so the two can be
// compared as strings.
std::string Shown(const MachineHarness& machine) {
  std::string art;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 64; ++y) {
    for (int x = 0; x < 192; ++x) art += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

// A set-up page of the dice or coins as its texts draw it on a scratch first page.
std::string ExpectedPage(int first_message, const char* count, const char* attempts, const char* same,
                         int cursor) {
  // Saves the three drawing globals and both planes of the first page, because the scratch drawing
  // below overwrites them. The lines at the end of this function restore them, so the page the
  // machine shows and its draw settings are left as they were.
  const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::bFontSize = 14;
  fw::GradationType = 3;
  // The caller picks the first row's message. The tests pass 546 for the page at now_page 1 and
  // 560 for the page at now_page 11; the other two rows use the same messages on both pages.
  const int messages[] = {first_message, 547, 548};
  const char* values[] = {count, attempts, same};
  // The values first, then the row texts: a text at x 0 is written in whole 16-pixel words.
  for (int row = 0; row < 3; ++row) {
    // Rows are 16 pixels apart with text at y 2, 18 and 34. In each row the colon goes at x 132,
    // the value at 143, and a glyph at 176 drawn with GradationType 2 before it is set back to 3.
    const int y = 16 * row + 2;
    fw::DrawString(132, y, ":");
    fw::DrawString(143, y, values[row]);
    fw::GradationType = 2;
    fw::DrawGlyph(176, y, 0xF017);
    fw::GradationType = 3;
  }
  for (int row = 0; row < 3; ++row) fw::DrawMessageText(0, 16 * row + 2, fw::GetMessage(messages[row]));
  // The bottom row at y 50 holds a glyph at x 0 and message 571 from x 11.
  fw::DrawGlyph(0, 50, 0xF033);
  fw::DrawMessageText(11, 50, fw::GetMessage(571));
  // The cursor bar is filled with bWriteType 3 over the 15 rows under the cursor's row. For
  // example, a cursor of 1 fills y 17 to 31 across 188 columns. bWriteType is set back to 0
  // afterwards.
  fw::bWriteType = 3;
  fw::FillRect(0, 16 * cursor + 1, 188, 15, 1);
  fw::bWriteType = 0;
  std::string art;
  // The same 63 rows that Shown reads, but taken from the scratch page through RowArt.
  for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = font;
  fw::GradationType = grey;
  return art;
}

// Returns the first row whose text starts with the prefix (rfind at position 0 is a starts-with
// test), or nullptr if no row does. The pointer points into rows, so rows must outlive it. The
// trailing space in prefixes such as "run dice 1 5 2 " stops "2" from also matching a line that
// goes on "25".
const dorvelle::test::OracleRow* OracleLine(const std::vector<dorvelle::test::OracleRow>& rows,
                                            const std::string& prefix) {
  for (const auto& row : rows)
    if (row.line.rfind(prefix, 0) == 0) return &row;
  return nullptr;
}

// BACK and HOME from the sub-application menu each return to the mode menu, and OK re-enters the
// mode. "OK OK" then opens the dice page with its defaults of 1, "5" and "Non", cursor on row 0.
// "BACK ↓ OK" returns to the menu and opens the second entry, the page at 11.
TEST(MathBoxOnMachine, TheMenuOpensThePagesAndBackLeavesTheMode) {
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "BACK");
  EXPECT_TRUE(OnModeMenu(machine)) << "BACK on the menu leaves the mode";
  TypeKeys(machine, "OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeMathBox);
  TypeKeys(machine, "HOME");
  EXPECT_TRUE(OnModeMenu(machine)) << "HOME on the menu leaves the mode";

  TypeKeys(machine, "OK OK");
  EXPECT_EQ(fw::now_page, 1);
  EXPECT_EQ(Shown(machine), ExpectedPage(546, "1", "5", "Non", 0));
  TypeKeys(machine, "BACK ↓ OK");
  EXPECT_EQ(fw::now_page, 11);
  EXPECT_EQ(Shown(machine), ExpectedPage(560, "1", "5", "Non", 0));
}

TEST(MathBoxOnMachine, StepsMoveTheCursorAndBackForgetsTheChoices) {
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "OK OK ↓ OK");  // dice page, count list, "2 dés"
  EXPECT_EQ(fw::pageno, 1);
  EXPECT_EQ(fw::dicecoin_num, 2);
  EXPECT_EQ(Shown(machine), ExpectedPage(546, "2", "5", "Non", 1));
  // "↑ OK" reopens the count list from row 0. Moving twice and pressing BACK cancels it, so the
  // count stays 2 and the cursor stays on row 0.
  TypeKeys(machine, "↑ OK ↓ ↓ BACK");
  EXPECT_EQ(fw::pageno, 0) << "a cancelled step leaves the cursor on its row";
  EXPECT_EQ(fw::dicecoin_num, 2);
  // Opens the third row's list and picks its third entry, giving dicecoin_results 2. After the
  // choice the cursor moves on to row 3.
  TypeKeys(machine, "↓ ↓ OK ↓ ↓ OK");  // same result "#2"
  EXPECT_EQ(fw::dicecoin_results, 2);
  EXPECT_EQ(fw::pageno, 3);
  // BACK from the page does not reach the mode menu. The OK that follows reopens the page with its
  // defaults, a count of 1, same result 0 and 5 attempts, even though 2 had been chosen.
  TypeKeys(machine, "BACK");
  EXPECT_FALSE(OnModeMenu(machine));
  TypeKeys(machine, "OK");
  EXPECT_EQ(fw::dicecoin_num, 1) << "the menu brings the defaults back";
  EXPECT_EQ(fw::dicecoin_results, 0);
  EXPECT_EQ(Attempts(), 5u);
  TypeKeys(machine, "OK HOME");
  EXPECT_TRUE(OnModeMenu(machine)) << "HOME on the count list leaves the mode";
}

// "OK ↓ OK" opens the dice page, moves to row 1 and opens the attempt screen, page 5. The check
// applied there is covered case by case in the value-check test.
TEST(MathBoxOnMachine, TheAttemptCountKeepsToOneTo250) {
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "OK ↓ OK");
  ASSERT_EQ(fw::now_page, 5);
  TypeKeys(machine, "2 5 0 OK");
  EXPECT_EQ(Attempts(), 250u);
  EXPECT_EQ(fw::StateDispSub, 3) << "the cursor goes to the confirm row";
  TypeKeys(machine, "↑");
  EXPECT_EQ(machine.ReportText(), "250");
  EXPECT_EQ(machine.ReportMarker()[0], 0x22);
  // Each refused input shows an error: 251 is above 250, 0 is below 1, 2.5 is not whole, and -3 is
  // negative. "AC BACK" after each one leaves the stored 250 untouched.
  for (const char* refused : {"2 5 1", "0", "2 . 5", "(-) 3"}) {
    SCOPED_TRACE(refused);
    TypeKeys(machine, std::string(refused) + " OK");
    EXPECT_EQ(fw::StateInput, fw::ErrorShown) << "error shown";
    TypeKeys(machine, "AC BACK");
    EXPECT_EQ(Attempts(), 250u);
  }
  // Leaving the screen with BACK drops the 250 committed inside it. The page gets back the 5 it
  // had before the screen opened, with the cursor still on row 1.
  TypeKeys(machine, "BACK");
  EXPECT_EQ(fw::now_page, 1);
  EXPECT_EQ(fw::pageno, 1);
  EXPECT_EQ(Attempts(), 5u) << "BACK restores the count from before the screen";
  TypeKeys(machine, "OK HOME");
  EXPECT_TRUE(OnModeMenu(machine));
}

// A seeded run of one die through every screen: the table, the result list and the
// frequency table against the model.
TEST(MathBoxOnMachine, ASeededDiceRunShowsTheModelsResults) {
  // In the run line, field 5 holds one digit character per drawn value and field 6 the number
  // expected at RAN after the run. In the table line, field 6 is a comma list of counts and field
  // 7 a comma list of shares.
  const auto rows = dorvelle::test::ReadOracleTable("dice_coin.txt");
  const auto* run = OracleLine(rows, "run dice 1 5 2 ");
  const auto* table = OracleLine(rows, "table dice 1 5 2 1 ");
  ASSERT_TRUE(run && table);
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "OK ↓ ↓ OK ↓ ↓ OK");  // same result "#2"
  ASSERT_EQ(fw::pageno, 3);
  TypeKeys(machine, "OK");
  const std::string& values = run->fields[5];
  // With one die, only the first byte of each three-byte group in dice_table holds a draw: indexes
  // 0, 3, 6, 9 and 12 for the five attempts. Index 15, just after the fifth group, must still hold
  // 0xFF. values[i] - '0' turns the digit character into its value.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fw::dice_table[3 * i], values[i] - '0') << "attempt " << i + 1;
  EXPECT_EQ(fw::dice_table[15], 0xFF);
  EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(emu::RAN.Address()), Num(run->fields[6])));

  // OK on the finished run opens the result list, page 7. "BACK ↓ OK" then goes back to the
  // result-type menu and opens its second entry, the frequency table at page 10.
  TypeKeys(machine, "OK");  // the result list
  EXPECT_EQ(fw::now_page, 7);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispDiceCoin);
  TypeKeys(machine, "BACK ↓ OK");  // the frequency table
  EXPECT_EQ(fw::now_page, 10);
  const auto counts = table->fields[6];
  std::string shown;
  // Each of the six records begins with a little-endian 16-bit count. The counts are joined with
  // commas and no trailing comma, for example "1,2" for two records, so they can be compared as
  // text with field 6.
  for (int r = 0; r < 6; ++r) {
    const uint8_t* record = fw::DiceProbData.Data() + r * fw::OutcomeRecordBytes;
    shown += std::to_string(record[0] | record[1] << 8) + (r < 5 ? "," : "");
  }
  EXPECT_EQ(shown, counts);
  // The cursor's share is the calculator's result: value 1 first, then down to 2.
  const auto shares = [&] {
    std::vector<std::string> out;
    std::string s = table->fields[7];
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t comma = s.find(',', at);
      out.push_back(s.substr(at, comma == std::string::npos ? comma : comma - at));
      at = comma == std::string::npos ? comma : comma + 1;
    }
    return out;
  }();
  // KEKKADATA holds the share of the row under the cursor. It starts on the row for value 1, and
  // one ↓ moves it to the row for value 2.
  EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(emu::KEKKADATA.Address()), Num(shares[0])));
  TypeKeys(machine, "↓");
  EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(emu::KEKKADATA.Address()), Num(shares[1])));
  TypeKeys(machine, "HOME");
  EXPECT_TRUE(OnModeMenu(machine)) << "HOME on a result screen leaves the mode";
}

}  // namespace

namespace {

// Splits a comma list into its pieces, for example "a,b" into {"a", "b"}. An empty string gives
// {""}, and a trailing comma gives a final empty piece.
std::vector<std::string> Shares(const std::string& field) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t comma = field.find(',', at);
    out.push_back(field.substr(at, comma == std::string::npos ? comma : comma - at));
    at = comma == std::string::npos ? comma : comma + 1;
  }
  return out;
}

// Three coins, 250 attempts, "#1": the coin table counts the ones of each attempt.
TEST(MathBoxOnMachine, ASeededCoinRunCountsTheOnesOfEachAttempt) {
  const auto rows = dorvelle::test::ReadOracleTable("dice_coin.txt");
  const auto* run = OracleLine(rows, "run coin 3 250 1 ");
  const auto* table = OracleLine(rows, "table coin 3 250 1 0 ");
  ASSERT_TRUE(run && table);
  MachineHarness machine;
  EnterMathBox(machine);
  // "↓ OK" on the sub-application menu opens the coin page, page 11.
  TypeKeys(machine, "↓ OK");
  ASSERT_EQ(fw::now_page, 11);
  // Picks 3 coins, types 250 attempts and picks same result 1, as the four ASSERTs after it check.
  // Those values match the run and table prefixes read above.
  TypeKeys(machine, "OK ↓ ↓ OK OK 2 5 0 OK OK OK ↓ OK");
  ASSERT_EQ(fw::dicecoin_num, 3);
  ASSERT_EQ(Attempts(), 250u);
  ASSERT_EQ(fw::dicecoin_results, 1);
  ASSERT_EQ(fw::pageno, 3);
  TypeKeys(machine, "OK");
  const std::string& values = run->fields[5];
  // Three coins over 250 attempts give 750 bytes, one digit per coin. The test checks them all,
  // and ASSERT stops at the first mismatch rather than reporting hundreds of failures.
  for (int i = 0; i < 750; ++i) ASSERT_EQ(fw::dice_table[i], values[i] - '0') << "byte " << i;
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(fw::now_page, 16);
  const auto counts = Shares(table->fields[6]);
  const auto shares = Shares(table->fields[7]);
  // Three coins give four records, for 0 to 3 ones. The count is read as a little-endian value
  // from the first two bytes of each record. The share is read as a number 2 bytes into the
  // record, stepping 16 bytes from one record to the next.
  for (int r = 0; r < 4; ++r) {
    const uint8_t* record = fw::CoinProbData.Data() + r * fw::OutcomeRecordBytes;
    EXPECT_EQ(record[0] | record[1] << 8, std::stoi(counts[r])) << "record " << r;
    EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(fw::CoinProbData.Address() + r * 16 + 2), Num(shares[r])));
  }
  TypeKeys(machine, "↓ ↓");
  EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(emu::KEKKADATA.Address()), Num(shares[2])))
      << "row k of two or three coins shows record k";
  // The first BACK leaves the table and the second leaves the result-type menu. That lands on the
  // coin page with the cursor reset to row 0.
  TypeKeys(machine, "BACK BACK");
  EXPECT_EQ(fw::now_page, 11) << "back on the result-type menu returns to the page";
  EXPECT_EQ(fw::pageno, 0);
}

// AC waiting behind the OK that starts a run breaks it before the first draw; the break
// error's AC returns to the page.
TEST(MathBoxOnMachine, TheBreakKeyStopsARunBeforeItsFirstDraw) {
  // OK opens the dice page, and ↑ from row 0 wraps the cursor to row 3. From there OK starts the
  // run.
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "OK ↑");
  ASSERT_EQ(fw::pageno, 3);
  // AC is queued behind OK, so it is already waiting when the run starts. The test then expects
  // all 750 bytes to still be 0xFF, the value the first dice test expects past the last draw.
  machine.PressWithKeyBehind("OK", "AC");
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (int i = 0; i < 750; ++i) ASSERT_EQ(fw::dice_table[i], 0xFF) << "byte " << i;
  EXPECT_EQ(fw::now_page, 4) << "the break error is shown over the run";
  TypeKeys(machine, "AC");
  EXPECT_EQ(fw::now_page, 1);
  EXPECT_EQ(fw::pageno, 0);
}

}  // namespace

#include "firmware/system/display/row_numbers.h"
#include "firmware/system/screens/list_editor.h"

namespace {

// The two-dice result list as the layout places it: attempt numbers, the header "A", "B",
// "Somm" and "Ecar" centred over their columns, the values, sums and differences.
std::string ExpectedTwoDiceList(int first, const int (&dice)[4][2]) {
  // Builds the picture the same way as ExpectedPage: it saves the globals and page, draws on the
  // scratch page, then restores everything. "Somm" and "Ecar" are four 6-pixel characters, 24
  // pixels wide, in 41-pixel columns, so they start (41 - 24) / 2 = 8 pixels in, at x 112 and 154.
  const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::GradationType = 3;
  fw::DrawRowNumbers(static_cast<uint8_t>(first));
  fw::bFontSize = 8;
  fw::DrawString(37, 1, "A");
  fw::DrawString(79, 1, "B");
  fw::DrawMessageText(104 + (41 - 6 * 4) / 2, 1, "Somm");
  fw::DrawMessageText(146 + (41 - 6 * 4) / 2, 1, "Ecar");
  fw::DrawListGridLines(4);
  fw::bFontSize = 8;
  for (int r = 0; r < 4; ++r) {
    // The list rows are at y 11, 21, 31 and 41. A two-digit sum starts at 118 and a one-digit sum
    // at 124, one 6-pixel character later, so both end at the same column. The difference is
    // always drawn as a positive number.
    const int y = 10 * r + 11;
    const int a = dice[r][0], b = dice[r][1];
    fw::DrawString(37, y, std::to_string(a));
    fw::DrawString(79, y, std::to_string(b));
    fw::DrawString(a + b >= 10 ? 118 : 124, y, std::to_string(a + b));
    fw::DrawString(163, y, std::to_string(a > b ? a - b : b - a));
  }
  std::string art;
  for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = font;
  fw::GradationType = grey;
  return art;
}

// The keys choose 2 dice and same result "#2". "OK OK" then runs the draws and opens the result
// list. The list shows four of the five attempts; one ↓ scrolls so that bDispTop is 2 and attempts
// 2 to 5 are shown.
TEST(MathBoxOnMachine, TheTwoDiceListShowsSumsAndDifferences) {
  MachineHarness machine;
  EnterMathBox(machine);
  TypeKeys(machine, "OK OK ↓ OK ↓ OK ↓ ↓ OK");  // 2 dice, "#2"
  ASSERT_EQ(fw::pageno, 3);
  TypeKeys(machine, "OK OK");
  ASSERT_EQ(fw::now_page, 7);
  // Seed #2 draws (1, 6) (6, 6) (6, 5) (2, 1) (5, 5).
  EXPECT_EQ(Shown(machine), ExpectedTwoDiceList(1, {{1, 6}, {6, 6}, {6, 5}, {2, 1}}));
  TypeKeys(machine, "↓");
  EXPECT_EQ(fw::bDispTop, 2);
  EXPECT_EQ(Shown(machine), ExpectedTwoDiceList(2, {{6, 6}, {6, 5}, {2, 1}, {5, 5}}));
  TypeKeys(machine, "HOME");
  EXPECT_TRUE(OnModeMenu(machine));
}

}  // namespace

namespace {

// SHIFT x on a frequency table opens the QR screen of the dice; HOME there ends the table
// and the mode.
TEST(MathBoxOnMachine, TheQrKeyOfATableAndHomeFromIt) {
  MachineHarness machine;
  EnterMathBox(machine);
  // Runs with the default five attempts, since nothing on the page is changed, then opens the
  // frequency table. After SHIFT, key 51 is pressed by its code. The test checks only that the
  // screen changes and the mode stays open.
  TypeKeys(machine, "OK ↑ OK ↓ OK");  // run five attempts, frequency table
  ASSERT_EQ(fw::now_page, 10);
  const std::string table = Shown(machine);
  machine.Press("SHIFT");
  machine.Press(51);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_NE(Shown(machine), table) << "the QR screen is shown";
  EXPECT_FALSE(OnModeMenu(machine));
  TypeKeys(machine, "HOME");
  EXPECT_TRUE(OnModeMenu(machine));
}

}  // namespace

// The number-line and circle set-up pages run by themselves on the firmware thread: their
// drawing, keys, text fields and the confirm of the bound pages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/messages.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

// Holds the steps that StartPage sets up. It sits at namespace scope so that RunStepsThenWait, a
// plain function, can run a lambda that has captures.
std::function<void()> Steps;

// Runs the steps, then loops forever, each time posting a key-wait request and waiting 4000 ticks.
// Because the loop never returns, the firmware thread stays up after the page has returned, while
// the harness waits for it to go idle.
void RunStepsThenWait() {
  Steps();
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

// Zeroes the whole line area, writes the type as a little-endian 16-bit value, then copies the two
// texts. The tests use a type of 0xFFFF for an undefined line. Both texts must fit before the next
// field, since strcpy does not check.
void SetLine(const emu::RamArea& line, uint16_t type, const char* a, const char* b) {
  std::memset(line.Data(), 0, line.Size());
  line[fw::LineTypeOffset] = type & 0xFF;
  line[fw::LineTypeOffset + 1] = type >> 8;
  std::strcpy(reinterpret_cast<char*>(line.Data() + fw::LineDataAOffset), a);
  std::strcpy(reinterpret_cast<char*>(line.Data() + fw::LineDataBOffset), b);
}

// Reads the NUL-terminated text that starts at the given offset in the line.
std::string Field(const emu::RamArea& line, uint16_t offset) {
  return reinterpret_cast<const char*>(line.Data() + offset);
}

std::string Shown(const MachineHarness& machine) {
  std::string art;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 64; ++y) {
    for (int x = 0; x < 192; ++x) art += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

class MathBoxPageTest : public ::testing::Test {
 protected:
  // Before each test, all three lines are marked undefined with empty texts and the unit area is
  // zeroed.
  void SetUp() override {
    machine_.UseFirmwareMain(RunStepsThenWait);
    for (const auto& line : {fw::line_a, fw::line_b, fw::line_c}) SetLine(line, 0xFFFF, "", "");
    std::memset(fw::unit.Data(), 0, fw::unit.Size());
  }
  // Runs the page on the firmware thread; `answer` is set when it returns.
  void StartPage(const fw::MathBoxPageRows& page, uint8_t row) {
    answer_ = 0xEEEE;
    Steps = [this, &page, row] {
      fw::MODE_Main = fw::ModeMathBox;
      fw::now_page = page.page;
      fw::pageno = row;
      answer_ = fw::RunMathBoxPage(page, fw::CommandByContent);
    };
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  MachineHarness machine_;
  uint16_t answer_ = 0;
};

// The line list with line A defined: labels, caption, markers, the active execute row and
// the cursor bar, in the order the page draws them.
std::string ExpectedLineList() {
  const uint8_t write = fw::IsWriteVRAM, font = fw::bFontSize, grey = fw::GradationType;
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::bFontSize = 14;
  fw::GradationType = 3;
  const char* labels[] = {"A:", "B:", "C:"};
  for (int row = 0; row < 3; ++row) {
    fw::DrawString(0, 16 * row + 2, labels[row]);
    if (row == 0) fw::DrawString(22, 2, "1<x\x94\x33");
    fw::GradationType = 2;
    fw::DrawGlyph(176, 16 * row + 2, 0xF017);
    fw::GradationType = 3;
  }
  fw::DrawGlyph(0, 50, 0xF033);
  fw::DrawMessageText(11, 50, fw::GetMessage(571));
  fw::bWriteType = 3;
  fw::FillRect(0, 1, 188, 15, 1);
  fw::bWriteType = 0;
  std::string art;
  for (int y = 1; y < 64; ++y) art += dorvelle::test::RowArt(fw::FirstPage(), y) + "\n";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  fw::bFontSize = font;
  fw::GradationType = grey;
  return art;
}

// Line A is type 7 with bounds 1 and 3. In the second run, DEL sets its type back to 0xFFFF. With
// no line defined, ↑ from row 0 wraps to the execute row 3, and OK there leaves answer_ at 0xEEEE.
// The pixel at (2, 55) is checked to be level 0.
TEST_F(MathBoxPageTest, TheLineListShowsCaptionsAndItsExecuteRowFollowsTheLines) {
  SetLine(fw::line_a, 7, "1", "3");  // 1 < x <= 3
  StartPage(fw::LineListRows, 0);
  EXPECT_EQ(Shown(machine_), ExpectedLineList());
  TypeKeys(machine_, "→");
  EXPECT_EQ(answer_, fw::StepDone) << "a line row leads to its step";
  machine_.Stop();

  StartPage(fw::LineListRows, 0);
  TypeKeys(machine_, "DEL");
  EXPECT_EQ(fw::line_a[0] | fw::line_a[1] << 8, 0xFFFF) << "DEL clears the line of the row";
  TypeKeys(machine_, "↑ OK");
  EXPECT_EQ(fw::pageno, 3);
  EXPECT_EQ(answer_, 0xEEEE) << "the grey execute row does nothing";
  EXPECT_EQ(machine_.Pixels()[static_cast<std::size_t>(55 * emu::PixelStride + 2)] & 3, 0)
      << "bar and prefix drawn grey";
  TypeKeys(machine_, "BACK");
  EXPECT_EQ(answer_, fw::StepBack);
}

// The key sequence changes SETUP_ANGLE from the settings. Line B then reads as undefined with an
// empty text, and the cursor goes back to row 0.
TEST_F(MathBoxPageTest, ChangingTheAngleUnitClearsTheLines) {
  SetLine(fw::line_b, 0, "2", "");
  StartPage(fw::LineListRows, 1);
  const int before = fw::SETUP_ANGLE;
  TypeKeys(machine_, "SETTINGS OK ↓ OK ↓ OK AC");
  ASSERT_NE(fw::SETUP_ANGLE, before);
  EXPECT_EQ(fw::line_b[0] | fw::line_b[1] << 8, 0xFFFF);
  EXPECT_EQ(Field(fw::line_b, fw::LineDataAOffset), "");
  EXPECT_EQ(fw::pageno, 0);
}

// On this page the cursor moves only between the field row 1 and the confirm row 2. Once 25 is
// typed and confirmed, the line holds both the text "25" and the number 25 at its BCD offset.
TEST_F(MathBoxPageTest, TheOneBoundPageEditsItsFieldAndConfirms) {
  SetLine(fw::line_a, 3, "", "");  // x > a
  fw::now_edit_line = fw::line_a.Address();
  StartPage(fw::OneBoundRows, 1);
  TypeKeys(machine_, "↑");
  EXPECT_EQ(fw::pageno, 2) << "up from row 1 wraps to the confirm row";
  TypeKeys(machine_, "↓");
  EXPECT_EQ(fw::pageno, 1) << "down from the confirm row wraps to row 1";
  TypeKeys(machine_, "↓ OK");
  EXPECT_EQ(answer_, 0xEEEE) << "nothing to confirm while a is empty";
  TypeKeys(machine_, "↑ 2 5 OK");
  EXPECT_EQ(Field(fw::line_a, fw::LineDataAOffset), "25");
  EXPECT_EQ(fw::pageno, 2);
  TypeKeys(machine_, "↑");
  EXPECT_EQ(machine_.ReportText(), "25");
  EXPECT_EQ(machine_.ReportMarker()[0], 0x33);
  TypeKeys(machine_, "→ OK");  // the field's text comes back for editing
  EXPECT_EQ(Field(fw::line_a, fw::LineDataAOffset), "25");
  EXPECT_EQ(fw::pageno, 2);
  TypeKeys(machine_, "OK");
  EXPECT_EQ(answer_, fw::StepDone);
  EXPECT_TRUE(SameNumber(dorvelle::test::NumberAt(fw::line_a.Address() + fw::LineObcdAOffset), Num("25")));
}

// Type 5 needs a strictly below b, so 1 and 2 pass while 2 and 1, or 3 and 3, are refused. Type 8
// also accepts equal bounds, but refuses 4 and 3. A refused confirm leaves answer_ at 0xEEEE, and
// AC returns to the page with the cursor on row 1.
TEST_F(MathBoxPageTest, TheTwoBoundConfirmPutsTheBoundsInOrder) {
  struct Case {
    uint16_t type;
    const char* a;
    const char* b;
    bool accepted;
  } cases[] = {
      {5, "1", "2", true}, {5, "2", "1", false}, {5, "3", "3", false},
      {8, "3", "3", true}, {8, "4", "3", false}, {6, "1", "9", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.a << " " << c.b);
    SetLine(fw::line_c, c.type, c.a, c.b);
    fw::now_edit_line = fw::line_c.Address();
    StartPage(fw::TwoBoundRows, 3);
    TypeKeys(machine_, "OK");
    if (c.accepted) {
      EXPECT_EQ(answer_, fw::StepDone);
    } else {
      EXPECT_EQ(answer_, 0xEEEE) << "error 4 shown";
      TypeKeys(machine_, "AC");
      EXPECT_EQ(fw::pageno, 1) << "back on the page, cursor on a";
      EXPECT_EQ(answer_, 0xEEEE);
    }
    machine_.Stop();
  }
}

// The page keeps two angle texts, one at the start of unit and one 50 bytes in. A digit on row 1
// replaces the stored "45" with "7". After "3" is stored in the second slot, DEL on row 1 clears
// the first. The execute row stays active with the one angle left.
TEST_F(MathBoxPageTest, TheAnglePageStartsEntriesByKey) {
  std::strcpy(reinterpret_cast<char*>(fw::unit.Data()), "45");
  StartPage(fw::AngleRows, 1);
  TypeKeys(machine_, "7 OK");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw::unit.Data())), "7") << "a digit starts an empty line";
  EXPECT_EQ(fw::pageno, 2);
  TypeKeys(machine_, "3 OK ↑ ↑ DEL");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw::unit.Data() + 50)), "3");
  EXPECT_EQ(fw::unit[0], 0) << "DEL clears the angle of the row";
  TypeKeys(machine_, "↓ ↓ OK");
  EXPECT_EQ(answer_, fw::StepDone) << "the execute row is active with one angle";
}

}  // namespace

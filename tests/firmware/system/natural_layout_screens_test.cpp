// Input lines and results as the calculator shows them: a firmware main lays a line out
// and waits for a key, and the test compares the display with reviewed text art (' ' . o #
// for grey levels 0-3, one line per row from row 0, trailing blanks cut) kept in
// natural_layout_screens.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "tests/support/machine_harness.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/reviewed_pictures.h"

namespace {

using dorvelle::test::LineOf;
using dorvelle::test::MachineHarness;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;

enum class Kind { Input, Result };

// What the firmware main sets up before it lays the line out.
struct Screen {
  TokenBytes line;
  int cursor = 0;
  Kind kind = Kind::Input;
  uint8_t active_part = 0;
  uint8_t state_input = fw::InputCleared;
  uint8_t state_disp = fw::DispNone;
  uint8_t state_disp_sub = 0;
};

const Screen* shown = nullptr;

void LayOutAndWait() {
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::SETUP_MultiLineFontSize = fw::kFontLarge;
  fw::bDispLocateY = 1;
  fw::ActivePart = shown->active_part;
  fw::StateInput = shown->state_input;
  fw::StateDisp = shown->state_disp;
  fw::StateDispSub = shown->state_disp_sub;
  SetInputLine(shown->line);
  fw::bCursolPos = static_cast<uint8_t>(shown->cursor);
  if (shown->kind == Kind::Input) {
    fw::LayoutInputLine(fw::LayoutKindInput);
  } else {
    fw::DrawResultLayout(LineOf(shown->line), 0);
  }
  fw::VramToLcd(0);
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

// Shows `screen` on a fresh machine; the machine then stays idle, so the test may read the
// firmware's variables, until the next screen.
class ScreenTest : public ::testing::Test {
 protected:
  void Show(const Screen& screen) {
    machine_.reset();
    machine_ = std::make_unique<MachineHarness>();
    shown = &screen;
    machine_->UseFirmwareMain(LayOutAndWait);
    machine_->Start();
    ASSERT_TRUE(machine_->WaitUntilIdle());
  }
  // The display's rows 0 to `rows` - 1 as text art, columns from `from` on.
  std::string ArtOf(int rows, int from = 0) const {
    std::istringstream lines(machine_->ScreenArt(0, rows));
    std::string art;
    for (std::string line; std::getline(lines, line);)
      art += (static_cast<int>(line.size()) > from ? line.substr(static_cast<std::size_t>(from)) : "") + '\n';
    return art;
  }
  void TearDown() override { machine_.reset(); }

  std::unique_ptr<MachineHarness> machine_;
};

// Reviewed pictures by name, from the data file beside this one.
const std::string& ReviewedArt(const std::string& name);

// The display matches the reviewed picture `name` on its rows, columns from `from` on.
#define EXPECT_SHOWS(name, from)                                                                 \
  do {                                                                                           \
    const std::string& expected = ReviewedArt((name));                                           \
    EXPECT_EQ(ArtOf(static_cast<int>(std::count(expected.begin(), expected.end(), '\n')), from), \
              expected)                                                                          \
        << (name);                                                                               \
  } while (false)

TokenBytes Digits(int count, char digit) {
  return TokenBytes(static_cast<std::size_t>(count), static_cast<uint8_t>(digit));
}

TokenBytes Joined(std::initializer_list<TokenBytes> pieces) {
  TokenBytes bytes;
  for (const TokenBytes& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

// A fraction whose numerator is a fraction, `depth` times, around "1", each over "2".
TokenBytes NestedNumerators(int depth) {
  TokenBytes bytes = {'1'};
  for (int i = 0; i < depth; ++i) bytes = Joined({{0xC8, 0x1D, 0x1A}, bytes, {0x1B, 0x1A, '2', 0x1B, 0x1E}});
  return bytes;
}

const TokenBytes k123Over4 = {0xC8, 0x1D, 0x1A, '1', '2', '3', 0x1B, 0x1A, '4', 0x1B, 0x1E};

struct GeometryScreen {
  std::string name;
  TokenBytes line;
};

TEST_F(ScreenTest, TemplatesLookAsReviewed) {
  const std::vector<GeometryScreen> cases = {
      {"three digits over one", k123Over4},
      {"root of one digit", {0x74, 0x1A, '1', 0x1B}},
      {"one over root two", {0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, 0x74, 0x1A, '2', 0x1B, 0x1B, 0x1E}},
      {"absolute value", {0x68, 0x1A, '1', 0x1B}},
      {"power of e", {0x72, 0x1A, '2', 0x1B}},
      {"power of ten", {0x73, 0x1A, '2', 0x1B}},
      {"nested powers", {'2', 0xC9, 0x1A, '3', 0xC9, 0x1A, '4', 0x1B, 0x1B}},
      {"index root", {0xCA, 0x1D, 0x1A, '3', 0x1B, 0x1A, '8', 0x1B, 0x1E}},
      {"log with a base", {0x7D, 0x1A, '2', 0x1C, '8', 0x1B}},
      {"mixed fraction", {0x18, 0x1F, 0x1D, 0x1A, '2', 0x1B, 0x1A, '1', 0x1B, 0x1A, '3', 0x1B, 0x1E}},
      {"sum", {0x50, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B}},
      {"product", {0x53, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B}},
      {"integral", {0x51, 0x1A, '2', 0x1C, '1', 0x1C, '5', 0x1B}},
      {"derivative", {0x52, 0x1A, '2', 0x1C, '3', 0x1B}},
      {"function around a fraction", {0x77, 0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E, 0xD0}},
  };
  for (const GeometryScreen& c : cases) {
    const Screen screen{c.line};
    Show(screen);
    EXPECT_SHOWS(c.name, 0);
  }
}

// 15 digits (165 pixels), then 123/4 (37 pixels): the fraction passes column 191.
TEST_F(ScreenTest, AFractionAtTheRightEdgeIsCutAndMarkedWithTheRightArrow) {
  const Screen screen{Joined({Digits(15, '5'), k123Over4})};
  Show(screen);
  EXPECT_SHOWS("fraction at the right edge", 0);
  EXPECT_EQ(fw::bYArrowLeft, 0);
  EXPECT_NE(fw::bYArrowRight, 0);
  // A line whose part is active gets the hollow arrow.
  Screen active = screen;
  active.active_part = 1;
  Show(active);
  EXPECT_SHOWS("right edge, part active", 176);
}

// 30 digits are 330 pixels; with the cursor after them 341 columns must fit in 192.
TEST_F(ScreenTest, ThirtyDigitsScrollInStepsOfEightSoThatTheCursorShows) {
  Screen screen{Digits(30, '7'), 30};
  for (const uint8_t active : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "ActivePart " << int{active});
    screen.active_part = active;
    Show(screen);
    // The solid left arrow, or the hollow one while a part is active.
    EXPECT_SHOWS(active != 0 ? "thirty digits, part active" : "thirty digits", 0);
    const int shift = fw::LayoutScrollX - fw::kLayoutFirstColumn;
    EXPECT_EQ(shift % 8, 0);
    EXPECT_LE(341 - shift, 192);
    EXPECT_GT(341 - (shift - 8), 192);
    EXPECT_EQ(fw::bCursorX, 330 - shift);
    EXPECT_NE(fw::bYArrowLeft, 0);
    EXPECT_EQ(fw::bYArrowRight, 0);
  }
}

// Four fractions stacked in numerators: 82 rows, the base row 66 rows below the top.
TEST_F(ScreenTest, ALineTallerThanTheScreenScrollsInStepsOfEightRows) {
  const TokenBytes line = NestedNumerators(4);
  Screen top{line, 12};  // the innermost numerator
  top.state_input = fw::InputTyping;
  Show(top);
  EXPECT_SHOWS("tall line, cursor at the top", 0);
  const int unscrolled = fw::LayoutScrollY;
  // The line's top row at bDispLocateY.
  EXPECT_EQ(unscrolled, fw::kLayoutBaseRow - 66 - 1);
  EXPECT_EQ(fw::ExpYsize, 64);

  Screen end = top;
  end.cursor = static_cast<int>(line.size());
  Show(end);
  EXPECT_SHOWS("tall line, cursor at the end", 0);
  const int dropped = fw::LayoutScrollY - unscrolled;
  EXPECT_EQ(dropped % 8, 0);
  // The cursor's rows are shown, and would not be one step less far.
  const int cursor_bottom = 1 + 66 + 6;
  EXPECT_LE(cursor_bottom - dropped, 63);
  EXPECT_GT(cursor_bottom - (dropped - 8), 63);
  EXPECT_EQ(fw::bCursorYTop, 1 + 66 - 7 - dropped);
}

// 123/4 at column 0, its top row on row 1: the numerator's base row is 8 rows above the
// line's (rows 1-14), the denominator's 8 below (rows 17-30); "4" is centred at x 13.
TEST_F(ScreenTest, TheCursorInAFractionGetsThePartsRowsAndColumns) {
  struct Case {
    int cursor;
    int x;
    int top;
  };
  const Case cases[] = {{3, 2, 1}, {4, 13, 1}, {6, 35, 1}, {8, 13, 17}, {9, 24, 17}, {11, 37, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor at " << c.cursor);
    const Screen screen{k123Over4, c.cursor};
    Show(screen);
    EXPECT_EQ(fw::bCursorX, c.x);
    EXPECT_EQ(fw::bCursorY, c.top);
    EXPECT_EQ(fw::bCursorYTop, c.top);
    EXPECT_EQ(fw::bCursorYHeight, 14);
  }
}

// 2 + 12/3 with the cursor in "12": in the result and verify states the part that holds
// the cursor is black and the rest grey; elsewhere everything is black.
TEST_F(ScreenTest, ThePartHoldingTheCursorIsBlackAndTheRestGrey) {
  const TokenBytes line = {'2', 0xA6, 0xC8, 0x1D, 0x1A, '1', '2', 0x1B, 0x1A, '3', 0x1B, 0x1E};
  Screen screen{line, 6};
  // Typing in the result state: sub-state 2 there is the cell prompt, which moves the margin.
  screen.state_disp = fw::DispSolver;
  screen.state_input = fw::InputTyping;
  Show(screen);
  EXPECT_SHOWS("highlighted numerator", 0);

  screen.state_disp = fw::DispNone;
  Show(screen);
  const std::string plain = ArtOf(32);
  EXPECT_EQ(plain.find_first_of(".o"), std::string::npos);
  EXPECT_NE(plain.find('#'), std::string::npos);
}

// 1 + 1/3 as a result: its bottom row on row 63, its last column 191.
TEST_F(ScreenTest, AResultSitsAtTheBottomRight) {
  Screen screen{{'1', 0xA6, 0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '3', 0x1B, 0x1E}};
  screen.kind = Kind::Result;
  Show(screen);
  EXPECT_SHOWS("result at the bottom right", 140);
}

const std::string& ReviewedArt(const std::string& name) {
  static const std::map<std::string, std::string> pictures =
      dorvelle::test::ReadReviewedPictures(DORVELLE_TESTS_DIR "/firmware/system/natural_layout_screens.txt");
  static const std::string none;
  const auto found = pictures.find(name);
  if (found != pictures.end()) return found->second;
  ADD_FAILURE() << "no reviewed picture named " << name;
  return none;
}

}  // namespace

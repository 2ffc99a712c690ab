// The catalogue's cell pick and the free-space screen, keys answered by a stand-in host.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/apps/sheet/sheet_test_support.h"
#include "tests/firmware/eval/cells/sheet_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;
using Tokens = std::vector<uint8_t>;

constexpr int kDown = 64;
constexpr int kRight = 75;
constexpr int kOk = 74;
constexpr int kAc = 35;
constexpr int kHome = 82;

// Starts with a line being typed, no fill kind, the table cursor at 0, and the sheet cursor on A1
// of an empty sheet.
class SheetPickTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeSpreadsheet;
    fw::StateDisp = fw::DispSheet;
    fw::StateInput = fw::InputTyping;
    fw::SheetFillKind = 0;
    fw::TableCursor = 0;
    fw::gRclStrSW = 0;
    fw::KEY_MODIFY = 0;
    fw::ErrorToHOME = 0;
    fw::bDispTop = 1;
    fw::bCurGyou = 1;
    fw::bDispTop2 = 1;
    fw::bCurRetu = 1;
    EmptySheet();
  }
  // Sets bCursolPos to the line's length, so a picked reference is written at the line's end.
  static void Line(const Tokens& tokens) {
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    std::copy(tokens.begin(), tokens.end(), emu::INPUTBUFTOP.Data());
    fw::bCursolPos = static_cast<uint8_t>(tokens.size());
  }
  static Tokens LineNow() {
    const uint8_t* line = emu::INPUTBUFTOP.Data();
    return Tokens(line, line + std::strlen(reinterpret_cast<const char*>(line)));
  }
};

// Eleven downs from A1 reach row 12, and one right reaches B. OK writes "B12" after the typed
// tokens and leaves NowKeyCode at 0xFC42. The sheet cursor returns to A1.
TEST_F(SheetPickTest, PickingB12TypesItsReference) {
  std::vector<int> keys(11, kDown);
  keys.push_back(kRight);
  keys.push_back(kOk);
  SheetHost host(0, keys);
  Line({0x31, 0xA6});
  fw::PickCellReference();
  EXPECT_EQ(LineNow(), (Tokens{0x31, 0xA6, 0x42, 0x31, 0x32}));
  EXPECT_EQ(fw::NowKeyCode, 0xFC42);
  EXPECT_EQ(fw::bCurGyou, 1) << "the sheet cursor comes back";
  EXPECT_EQ(fw::bCurRetu, 1);
  EXPECT_EQ(fw::bDispTop, 1);
  EXPECT_EQ(fw::IsWriteVRAM, 1);
}

// In the spreadsheet the line holds 49 bytes: B10 (three) still fits after 46.
TEST_F(SheetPickTest, AReferencePastTheLineLimitIsNotTyped) {
  // Nine downs and a right pick B10, which takes three bytes. 47 + 3 = 50 exceeds the 49-byte
  // limit, so the line stays unchanged and NowKeyCode stays 0. 46 + 3 = 49 fits exactly.
  std::vector<int> keys(9, kDown);
  keys.push_back(kRight);
  keys.push_back(kOk);
  {
    SheetHost host(0, keys);
    const Tokens full(47, 0x31);
    Line(full);
    fw::PickCellReference();
    EXPECT_EQ(LineNow(), full);
    EXPECT_EQ(fw::NowKeyCode, 0);
  }
  SheetHost host(0, keys);
  Line(Tokens(46, 0x31));
  fw::PickCellReference();
  Tokens expected(49, 0x31);
  expected[46] = 0x42;  // B10 after the 46 ones
  expected[48] = 0x30;
  EXPECT_EQ(LineNow(), expected);
}

TEST_F(SheetPickTest, AcAndHomeLeaveThePick) {
  {
    // AC leaves the line and the sheet cursor as they were.
    SheetHost host(0, {kDown, kAc});
    Line({0x31});
    fw::PickCellReference();
    EXPECT_EQ(LineNow(), Tokens{0x31});
    EXPECT_EQ(fw::bCurGyou, 1);
  }
  // Home leaves NowKeyCode at 0xFC24 and sets ErrorToHOME.
  SheetHost host(0, {kHome});
  fw::PickCellReference();
  EXPECT_EQ(fw::NowKeyCode, 0xFC24);
  EXPECT_EQ(fw::ErrorToHOME, 1);
}

// The free bytes right-aligned to x 44 on the second page.
TEST_F(SheetPickTest, FreeSpace) {
  // Free bytes are 2380 less 14 per value, and each digit is 11 pixels wide, ending at x 44. With
  // 170 values, 0 bytes are free, one digit, so x 33. With no values, 2380 are free, four digits,
  // so x 0. With 100 values, 980 are free, three digits, so x 11. Home answers 1; key 72 and AC
  // answer 0.
  struct Case {
    unsigned values;
    int first_x;  // where the digits begin: 44 - 11 x digits
    int key;
    uint8_t answer;
  };
  for (const Case c : {Case{170, 33, kHome, 1}, Case{0, 0, 72, 0}, Case{100, 11, kAc, 0}}) {
    SCOPED_TRACE(c.values);
    EmptySheet();
    fw::StateInput = fw::InputResultShown;  // the sheet's tools list, no line being typed
    fw::ErrorToHOME = 0;
    fw::GradationType = 3;  // black, as the firmware leaves it between screens
    for (unsigned k = 0; k < c.values; ++k) PutValue(static_cast<int>(k % 45 + 1), static_cast<int>(k / 45 + 1), Num("1"));
    SheetHost host(0, {c.key});
    EXPECT_EQ(fw::ShowSheetFreeSpace(), c.answer);
    EXPECT_EQ(fw::IsWriteVRAM, 1);
    // What the display showed while the screen waited for its key.
    ASSERT_FALSE(host.Screens().empty());
    const SheetHost::Screen shown = host.Screens().front();
    const uint8_t* plane1 = shown.plane1.data();
    const uint8_t* plane2 = shown.plane2.data();
    int before = 0;
    int digits = 0;
    // Rows 1 to 14 must be blank left of the digits and show more than ten lit pixels within them.
    for (int y = 1; y < 15; ++y) {
      for (int x = 0; x < c.first_x; ++x) before += PixelLevel(plane1, plane2, emu::LcdRowBytes, x, y) != 0 ? 1 : 0;
      for (int x = c.first_x; x < 44; ++x) digits += PixelLevel(plane1, plane2, emu::LcdRowBytes, x, y) != 0 ? 1 : 0;
    }
    EXPECT_EQ(before, 0);
    EXPECT_GT(digits, 10);
  }
}

}  // namespace

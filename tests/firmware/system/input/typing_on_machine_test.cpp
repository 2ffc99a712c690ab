// Typing on the headless machine: the face's keys read by the firmware thread, one key step
// each as the calculation mode's loop runs them, and the line, the cursor and the screen
// that result. Key codes no face key gives are handed to the loop by the test.
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using Bytes = std::vector<uint8_t>;

std::atomic<uint8_t> NaturalSetting{1};
// A code to run instead of the next key read; 0 for none.
std::atomic<uint16_t> InjectedCode{0};

void CalculationLoop() {
  fw::ResetAllSettings();
  fw::IsSetup2D = NaturalSetting;
  fw::IsWriteVRAM = 1;
  fw::StateMain = 0;  // the calculation screen itself, no screen over it
  fw::EnterInputScreen(1);
  for (;;) {
    uint16_t code = fw::ReadKey();
    if (const uint16_t injected = InjectedCode.exchange(0); injected != 0) code = injected;
    fw::NowKeyCode = code;
    fw::ProcessCalcKey(0);
    fw::VramToLcd(0);
  }
}

class TypingOnMachineTest : public ::testing::Test {
 protected:
  void Start(bool natural) {
    NaturalSetting = natural ? 1 : 0;
    InjectedCode = 0;
    machine_.UseFirmwareMain(CalculationLoop);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  void Type(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      machine_.Press(name);
      ASSERT_TRUE(machine_.WaitUntilIdle()) << name;
    }
  }

  // A code of no face key: the loop takes it instead of the next key pressed.
  void TypeCode(uint16_t code) {
    InjectedCode = code;
    Type({"HOME"});
  }

  // A dark pixel at (x, y).
  bool Ink(int x, int y) {
    const std::string art = machine_.ScreenArt(y, 1);
    return x < static_cast<int>(art.size()) && art[x] == '#';
  }

  // Rows of the screen below the indicators that hold a dark pixel.
  int InkedRows() {
    const std::string art = machine_.ScreenArt(1, 63);
    int rows = 0;
    std::size_t start = 0;
    while (start < art.size()) {
      const std::size_t end = art.find('\n', start);
      const std::string_view row(art.data() + start, (end == std::string::npos ? art.size() : end) - start);
      if (row.find('#') != std::string_view::npos) ++rows;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return rows;
  }

  MachineHarness machine_;
};

TEST_F(TypingOnMachineTest, DigitsAndOperatorsBuildTheLineAndShowIt) {
  Start(true);
  // The cursor is the tall bar at the line's start, four cells of 11 dots later after it.
  EXPECT_TRUE(Ink(0, 8) && Ink(2, 8)) << machine_.ScreenArt(0, 20);
  EXPECT_EQ(InkedRows(), 14);
  Type({"1", "2", "+", "3"});
  EXPECT_TRUE(Ink(44, 8) && Ink(46, 8) && !Ink(0, 8)) << machine_.ScreenArt(0, 20);
  EXPECT_EQ(machine_.InputLine(), (Bytes{0x31, 0x32, 0xA6, 0x33}));
  EXPECT_EQ(fw::bCursolPos, 4);
  EXPECT_EQ(machine_.ReportText(), "\x31\x32\xA6\x33");
  EXPECT_EQ(machine_.ReportMarker()[0], 0x33);
  EXPECT_GT(InkedRows(), 0) << machine_.ScreenArt();
}

TEST_F(TypingOnMachineTest, AFractionKeyBuildsItsTemplateAroundTheNumber) {
  Start(true);
  Type({"1", "2", "\\"});
  EXPECT_EQ(machine_.InputLine(), (Bytes{0xC8, 0x1D, 0x1A, 0x31, 0x32, 0x1B, 0x1A, 0x19, 0x1B, 0x1E}));
  EXPECT_EQ(fw::bCursolPos, 7);
  Type({"3"});
  const int fraction_rows = InkedRows();
  EXPECT_GT(fraction_rows, 14) << "numerator over denominator\n" << machine_.ScreenArt();
}

TEST_F(TypingOnMachineTest, ShiftedLeftHasAMannerOfItsOwnOnlyInNaturalInput) {
  Start(true);
  Type({"1", "\\", "2", "→"});
  ASSERT_EQ(fw::bCursolPos, 9);
  Type({"SHIFT", "←"});
  EXPECT_EQ(fw::bCursolPos, 0) << "0xFC23 goes before the template";
  Type({"→", "→", "→", "→", "→"});
  ASSERT_EQ(fw::bCursolPos, 9);
  Type({"←"});
  EXPECT_EQ(fw::bCursolPos, 7) << "plain left enters the denominator";
}

TEST_F(TypingOnMachineTest, ShiftedDelInsertsForOneKey) {
  Start(true);
  Type({"1", "2", "←", "←", "SHIFT", "DEL"});
  EXPECT_EQ(fw::cCursorCode, 0x9E);
  Type({"√"});
  EXPECT_EQ(machine_.InputLine(), (Bytes{0x74, 0x1A, 0x31, 0x32, 0x1B}));
  EXPECT_EQ(fw::bCursolPos, 2);
  EXPECT_EQ(fw::cCursorCode, 0x7C);
}

TEST_F(TypingOnMachineTest, UndoAndTemplateCodesFromOutsideTheFace) {
  Start(true);
  Type({"1", "2", "DEL"});
  ASSERT_EQ(machine_.InputLine(), Bytes{0x31});
  TypeCode(0xFC3F);
  EXPECT_EQ(machine_.InputLine(), (Bytes{0x31, 0x32}));
  Type({"AC"});
  TypeCode(0xFC57);
  EXPECT_EQ(fw::bCursolPos, 6) << "in the radicand of the cube root";
}

TEST_F(TypingOnMachineTest, LinearInputTakesTheShiftedArrowAsThePlainOne) {
  Start(false);
  Type({"1", "2", "SHIFT", "←"});
  EXPECT_EQ(fw::bCursolPos, 1);
  Type({"×10"});
  EXPECT_EQ(machine_.InputLine(), (Bytes{0x31, 0xA8, 0x31, 0x30, 0xC9, 0x32}));
  EXPECT_EQ(fw::bCursolPos, 5);
  EXPECT_EQ(machine_.ReportText(), "\x31\xA8\x31\x30\xC9\x32");
}

}  // namespace

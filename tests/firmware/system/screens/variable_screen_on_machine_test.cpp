// The variable screen and the definition of f(x) on the running calculator, by keys: what
// each way through them leaves in the variables, the line and the screen state.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;

constexpr int kOne = 11, kTwo = 12, kPlus = 14, kSeven = 31, kRight = 75, kDown = 64;

class VariableScreenOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
    Keys({"OK"});  // the calculation
  }
  void Keys(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      machine_.Press(name);
      ASSERT_TRUE(machine_.WaitUntilIdle()) << name;
    }
  }
  void Keys(std::initializer_list<int> numbers) {
    for (int number : numbers) {
      machine_.Press(number);
      ASSERT_TRUE(machine_.WaitUntilIdle()) << number;
    }
  }
  // A variable's real part as the host's number report writes it.
  static std::string Value(fw::VariableSlot slot) {
    char text[emu::ReportNumberTextSize];
    emu::FormatReportNumber(fw::VariableSlotRe(slot).Data(), text);
    return text;
  }
  MachineHarness machine_;
};

const std::string Three = "+3.0000000000000000000000E+000";
const std::string Seven = "+7.0000000000000000000000E+000";
const std::string Zero = "+0.0000000000000000000000E+000";

TEST_F(VariableScreenOnMachineTest, StoreTheResultThenAcBringsTheResultScreenBack) {
  Keys({kOne, kPlus, kTwo});
  Keys({"EXE"});
  const std::vector<uint8_t> line = machine_.InputLine();
  ASSERT_EQ(machine_.Variable("StateInput") & fw::InputKindMask, fw::InputResultShown);
  Keys({"VARIABLE"});
  EXPECT_EQ(machine_.Variable("bSetDispType"), 2u);
  Keys({"OK", "OK"});  // the menu, its first item: store
  EXPECT_EQ(Value(fw::VariableSlot::A), Three);
  EXPECT_EQ(Value(fw::VariableSlot::B), Zero);
  EXPECT_EQ(machine_.InputLine(), line);
  EXPECT_EQ(machine_.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine_.Variable("gRclStrSW"), 0u);
  EXPECT_EQ(machine_.Variable("ghanten"), 0u);

  Keys({"VARIABLE"});
  // A is listed with its new value (in the cursor cell, reversed), B beside it.
  const emu::PixelBuffer list = machine_.Pixels();
  Keys({"AC"});
  EXPECT_EQ(machine_.InputLine(), line);
  EXPECT_EQ(machine_.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine_.Variable("StateInput") & fw::InputKindMask, fw::InputResultShown);
  EXPECT_EQ(Value(fw::VariableSlot::A), Three);

  machine_.Stop();
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::DrawString(0, 2, "A=3");
  fw::DrawString(96, 2, "B=0");
  fw::bWriteType = 3;
  fw::FillRect(0, 1, 91, 11, 1);
  fw::bWriteType = 0;
  const fw::PagePlanes page = fw::FirstPage();
  for (int y = 1; y <= 12; ++y)
    for (int x = 0; x < 192; ++x) {
      if (x >= 84 && x < 91) continue;  // the mark of a screen without editing
      const int expected = ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) +
                           2 * ((page.plane2[y * 24 + x / 8] >> (7 - x % 8)) & 1);
      ASSERT_EQ(list[y * emu::PixelStride + x] & 3, expected) << x << "," << y;
    }
}

TEST_F(VariableScreenOnMachineTest, RecallOverAResultStartsALineWithTheToken) {
  Keys({kOne, kPlus, kTwo});
  Keys({"EXE"});
  Keys({"VARIABLE"});
  Keys({kRight});  // B
  Keys({"OK"});
  Keys({kDown});
  Keys({"OK"});  // recall
  EXPECT_EQ(machine_.InputLine(), (std::vector<uint8_t>{0x42}));
  EXPECT_EQ(machine_.Variable("StateInput"), fw::InputTyping);
}

TEST_F(VariableScreenOnMachineTest, ADigitEditsTheVariableAndEqualsStoresIt) {
  Keys({"VARIABLE"});
  Keys({kRight, kRight});  // C
  Keys({kSeven});
  EXPECT_EQ(machine_.Variable("gRclStrSW"), 1u);
  EXPECT_EQ(machine_.InputLine(), (std::vector<uint8_t>{0x37}));
  Keys({"EXE"});
  EXPECT_EQ(Value(fw::VariableSlot::C), Seven);
  EXPECT_EQ(machine_.Variable("StateMain"), 3u);
  Keys({"AC"});
  EXPECT_EQ(machine_.Variable("gRclStrSW"), 0u);
  EXPECT_EQ(machine_.Variable("StateDisp"), fw::DispCalculation);
}

TEST_F(VariableScreenOnMachineTest, AFailingLineReturnsAtItsError) {
  Keys({"VARIABLE"});
  Keys({kOne, kPlus});  // the digit opens the editing line of A
  Keys({"EXE"});        // the error screen
  Keys({"AC"});         // back to the line
  EXPECT_EQ(machine_.InputLine(), (std::vector<uint8_t>{0x31, fw::TokenPlus}));
  EXPECT_EQ(machine_.Variable("StateInput"), fw::InputTyping);
  EXPECT_EQ(machine_.Variable("gRclStrSW"), 1u);
  EXPECT_EQ(machine_.Variable("bCursolPos"), 2u);
  EXPECT_EQ(Value(fw::VariableSlot::A), Zero);
  Keys({"BACK"});  // the list again, then out
  Keys({"AC"});
  EXPECT_EQ(Value(fw::VariableSlot::A), Zero);
  EXPECT_EQ(machine_.Variable("gRclStrSW"), 0u);
}

// The first rows of a screen (text art, the indicator row first) left of `margin` hold
// `label` as the font draws it at (0, 1), and nothing else.
void ExpectLabelInMargin(const std::string& screen, std::string_view label, uint8_t font, int margin,
                         const std::string& what) {
  MachineHarness idle;
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = font;
  fw::GradationType = 3;
  fw::DrawString(0, 1, label);
  std::istringstream shown(screen);
  std::string row;
  std::getline(shown, row);
  for (int y = 1; y <= font; ++y) {
    std::getline(shown, row);
    row.resize(192, ' ');
    EXPECT_EQ(row.substr(0, margin), dorvelle::test::RowArt(fw::FirstPage(), y, 0, margin))
        << what << " row " << y;
  }
}

// Input settings a nested line is drawn under: the margin is two cells for a variable's
// letter, five for a function's name.
struct InputForm {
  const char* what;
  uint8_t natural;
  uint8_t font;
};
constexpr InputForm kInputForms[] = {
    {"natural", 1, 14}, {"linear, large font", 0, 14}, {"linear, small font", 0, 10}};

int CellWidth(uint8_t font) {
  return font == 14 ? 11 : 6;
}

// The calculation under `form`, then `keys`; the screen as text art.
std::string ScreenAfter(const InputForm& form, const std::string& keys, MachineHarness& machine) {
  machine.Start();
  EXPECT_TRUE(machine.WaitUntilIdle());
  dorvelle::test::TypeKeys(machine, "OK");
  fw::IsSetup2D = form.natural;
  fw::SETUP_MultiLineFontSize = form.font;
  dorvelle::test::TypeKeys(machine, keys);
  return machine.ScreenArt();
}

// A variable's editing line, opened by a typed digit or by the menu's edit item alike.
TEST(NestedLineLabelOnMachine, ADigitAndTheEditItemOpenTheSameLineAfterTheVariablesLetter) {
  for (const InputForm& form : kInputForms) {
    std::vector<std::string> screens;
    for (const char* keys : {"VARIABLE → → 5", "VARIABLE → → OK ↓ OK 5"}) {  // variable C
      MachineHarness machine;
      screens.push_back(ScreenAfter(form, keys, machine));
      EXPECT_EQ(machine.Variable("gRclStrSW"), 1u) << form.what << ": " << keys;
      EXPECT_EQ(machine.InputLine(), (std::vector<uint8_t>{0x35})) << form.what << ": " << keys;
    }
    EXPECT_EQ(screens[0], screens[1]) << form.what;
    ExpectLabelInMargin(screens[0], "C=", form.font, 2 * CellWidth(form.font), form.what);
  }
}

// The definition screen, opened empty, names the function it defines.
TEST(NestedLineLabelOnMachine, TheDefinitionScreenNamesItsFunction) {
  struct Function {
    const char* keys;
    const char* label;
    unsigned table_cursor;
  };
  const Function functions[] = {{"FUNCTION ↓ ↓ OK", "f(\x10)=", 2}, {"FUNCTION ↓ ↓ ↓ OK", "g(\x10)=", 3}};
  for (const InputForm& form : kInputForms) {
    for (const Function& function : functions) {
      const std::string what = std::string(form.what) + ": " + function.keys;
      std::string screen;
      {
        MachineHarness machine;
        screen = ScreenAfter(form, function.keys, machine);
        EXPECT_EQ(machine.Variable("TableCursor"), function.table_cursor) << what;
        EXPECT_TRUE(machine.InputLine().empty()) << what;
      }
      ExpectLabelInMargin(screen, function.label, form.font, 5 * CellWidth(form.font), what);
    }
  }
}

std::vector<uint8_t> StoredF() {
  std::vector<uint8_t> tokens;
  for (std::size_t i = 0; i < emu::TBL_FX_KEEP.Size() && emu::TBL_FX_KEEP[i] != 0; ++i)
    tokens.push_back(emu::TBL_FX_KEEP[i]);
  return tokens;
}

TEST_F(VariableScreenOnMachineTest, DefiningFOfXKeepsTheLineAsTheStoredFunction) {
  constexpr int kX = 51;
  Keys({kOne, kPlus, kTwo});
  Keys({"EXE"});
  const std::vector<uint8_t> calculation = machine_.InputLine();
  Keys({"FUNCTION"});
  Keys({kDown, kDown});
  Keys({"OK"});  // define f(x)
  EXPECT_EQ(machine_.Variable("TableCursor"), 2u);
  EXPECT_EQ(machine_.InputLine(), std::vector<uint8_t>{});
  Keys({"EXE"});  // an empty line is not stored: still defining
  EXPECT_EQ(machine_.Variable("TableCursor"), 2u);
  Keys({kX, kPlus, kOne});
  const std::vector<uint8_t> typed = machine_.InputLine();
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[1], fw::TokenPlus);
  Keys({"EXE"});
  EXPECT_EQ(StoredF(), typed);
  EXPECT_EQ(machine_.Variable("TableCursor"), 0u);
  EXPECT_EQ(machine_.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine_.InputLine(), calculation);

  // Opened again, it shows f(x); BACK leaves it as it was.
  Keys({"FUNCTION"});
  Keys({kDown, kDown});
  Keys({"OK"});
  EXPECT_EQ(machine_.InputLine(), typed);
  Keys({"DEL"});
  Keys({"BACK"});
  EXPECT_EQ(StoredF(), typed);
  EXPECT_EQ(machine_.Variable("TableCursor"), 0u);
  EXPECT_EQ(machine_.InputLine(), calculation);
}

}  // namespace

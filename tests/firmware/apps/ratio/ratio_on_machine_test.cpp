// The ratio application driven by keys from the mode menu on the real firmware thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/apps/ratio/ratio_mode.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::ExactValue;
using dorvelle::test::MachineHarness;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

// Cell i starts i × BcdBytes after base. The cells sit one after another.
fw::BcdNumber Cell(const uint8_t* base, int i) {
  fw::BcdNumber number;
  std::memcpy(number.data(), base + i * fw::BcdBytes, fw::BcdBytes);
  return number;
}

// As TypeKeys, with "E" for the unnamed ten-power key (key 37).
void TypeWithTenPower(MachineHarness& machine, const std::string& keys) {
  // Splits on single spaces, and empty tokens from doubled spaces are skipped. It waits for idle
  // once, after every key has been pressed.
  std::size_t start = 0;
  while (start < keys.size()) {
    std::size_t end = keys.find(' ', start);
    if (end == std::string::npos) end = keys.size();
    const std::string key = keys.substr(start, end - start);
    if (key == "E") {
      // Key 37 is pressed by number because TypeKeys has no name for it.
      machine.Press(37);
    } else if (!key.empty()) {
      machine.Press(key);
    }
    start = end + 1;
  }
  ASSERT_TRUE(machine.WaitUntilIdle());
}

void OpenRatio(MachineHarness& machine, const std::string& variant_keys) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  // "← ← OK" chooses ratio in the mode menu, then variant_keys chooses the template. Both checks
  // require the ratio editor to be open.
  TypeKeys(machine, "← ← OK");
  TypeKeys(machine, variant_keys);
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeRatio);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispRatioEditor);
}

TEST(RatioOnMachine, TheTemplateScreen) {
  MachineHarness machine;
  OpenRatio(machine, "OK");
  EXPECT_EQ(machine.ReportText(), "1");
  // A new template opens with all three cells at exact 1.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameNumber(Cell(emu::APPWORK.Data(), i), ExactValue("1"))) << i;
  // Row 25 holds two bars, x 9 to 47 and 55 to 93. Column 48 and columns from 94 on are not
  // checked.
  const std::string bar_row = machine.ScreenArt(25, 1);
  for (int x = 0; x < 100; ++x) {
    const bool on_bar = (x >= 9 && x <= 47) || (x >= 55 && x <= 93);
    const bool lit = x < static_cast<int>(bar_row.size()) && bar_row[x] != ' ';
    if (x != 48 && x < 94) { EXPECT_EQ(lit, on_bar) << "x " << x; }
  }
}

TEST(RatioOnMachine, CalculationsAndErrors) {
  struct Case {
    const char* variant;
    const char* keys;
    const char* x;
  };
  // For the first case, 2 : 3 = X : 9 gives X = 2 × 9 / 3 = 6. For 3 : 7 = 1 : X, X = 7 × 1 / 3 =
  // 7/3, shown as 2_1/3.
  const Case cases[] = {
      {"OK", "2 OK 3 OK 9 OK OK", "6"},        // 2 : 3 = X : 9
      {"↓ OK", "2 OK 3 OK 4 OK OK", "6"},      // 2 : 3 = 4 : X
      {"↓ OK", "3 OK 7 OK 1 OK OK", "2_1/3"},  // 3 : 7 = 1 : X, exact
      {"↓ OK", "1 E 6 0 OK 1 E 6 0 OK 1 E 6 0 OK OK", "1e60"},
  };
  for (const Case& c : cases) {
    MachineHarness machine;
    OpenRatio(machine, c.variant);
    TypeWithTenPower(machine, c.keys);
    fw::BcdNumber x;
    std::memcpy(x.data(), emu::KEKKADATA.Data(), fw::BcdBytes);
    // Text starting "1e" is built with Num. Anything else, such as the mixed fraction, is built
    // with ExactValue.
    EXPECT_TRUE(SameNumber(x, c.x[0] == '1' && c.x[1] == 'e' ? dorvelle::test::Num(c.x) : ExactValue(c.x))) << c.keys;
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation) << c.keys;
  }
  // A zero factor or divisor is a math error and the values stay.
  for (const char* keys : {"0 OK OK", "↓ 0 OK OK"}) {
    MachineHarness machine;
    OpenRatio(machine, "OK");
    TypeKeys(machine, keys);
    EXPECT_EQ(machine.ReportText(), "MaERROR") << keys;
    TypeKeys(machine, "AC");
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispRatioEditor) << keys;
    int zeros = 0;
    // A cell counts as zero when its first byte is 0. Exactly one zero shows that the other values
    // stayed.
    for (int i = 0; i < 3; ++i) zeros += Cell(emu::APPWORK.Data(), i)[0] == 0 ? 1 : 0;
    EXPECT_EQ(zeros, 1) << keys;
    // AC on the template: 1, 1, 1 again; BACK: the list.
    TypeKeys(machine, "AC");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameNumber(Cell(emu::APPWORK.Data(), i), ExactValue("1"))) << i;
    TypeKeys(machine, "BACK");
    // BACK from the template must leave StateMain at 3.
    EXPECT_EQ(machine.Variable("StateMain"), 3u) << "the template list";
  }
}

TEST(RatioCursor, MovesByVariant) {
  using fw::RatioCursorTarget;
  struct Case {
    uint8_t variant, from;
    uint16_t key;
    uint8_t to;
  };
  const Case cases[] = {
      {1, 1, fw::KeyCodeRight, 1}, {2, 1, fw::KeyCodeRight, 3}, {1, 2, fw::KeyCodeRight, 3},
      {2, 2, fw::KeyCodeRight, 2}, {1, 3, fw::KeyCodeLeft, 2},  {2, 3, fw::KeyCodeLeft, 1},
      {1, 2, fw::KeyCodeUp, 1},    {1, 1, fw::KeyCodeDown, 2},  {1, 3, fw::KeyCodeUp, 3},
      {2, 2, 0xFC48, 1},           {1, 1, 0xFC49, 3},           {2, 3, 0xFC49, 3},
  };
  // A right move from 1 stays on 1 in variant 1 but goes to 3 in variant 2, and Up from 3 in
  // variant 1 stays on 3.
  for (const Case& c : cases)
    EXPECT_EQ(RatioCursorTarget(c.variant, c.from, c.key), c.to)
        << int(c.variant) << " " << int(c.from) << " " << std::hex << c.key;
}

}  // namespace

namespace {

TEST(RatioOnMachine, TheResultScreenGoesBackToTheTemplate) {
  MachineHarness machine;
  OpenRatio(machine, "OK");
  TypeKeys(machine, "2 OK 3 OK 9 OK OK");
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  // The result screen opens on entry 1.
  EXPECT_EQ(machine.Variable("DispNo"), 1u);
  // BACK at entry 1 returns to the template with the values kept.
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispRatioEditor);
  // Cell 2 still holds the 9 that was typed.
  EXPECT_TRUE(SameNumber(Cell(emu::APPWORK.Data(), 2), ExactValue("9")));
  // = past the only entry does too.
  TypeKeys(machine, "OK OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispRatioEditor);
}

}  // namespace

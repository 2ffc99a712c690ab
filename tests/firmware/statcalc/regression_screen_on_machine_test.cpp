// The regression screen over data in the list, with the real regression routines: its
// title and the a=, b=, c= or r= rows show the values the entries give, as the menu field
// formats them (compared dot for dot with those texts drawn on a scratch page).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/statcalc/stat_values.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_texts.h"
#include "tests/firmware/statcalc/stat_machine_runner.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

struct ScreenCase {
  uint8_t mode_sub;
  std::vector<std::array<const char*, 2>> rows;
  std::array<const char*, 3> shown;  // the 10-digit texts expected on the three rows
};

// Expects the screen's rows 1-40 to be the title and the three values' texts, drawn on a
// scratch page; the texts are returned.
std::array<std::string, 3> ExpectScreen(const emu::PixelBuffer& shown, uint8_t mode_sub,
                                        const std::array<fw::BcdNumber, 3>& values) {
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::DrawString(36, 1, fw::StatTypeCaptionTable[mode_sub - 1]);
  const char* captions[] = {"a=", "b=", mode_sub == 3 ? "c=" : "r="};
  std::array<std::string, 3> texts;
  for (int i = 0; i < 3; ++i) {
    std::array<char, 40> text{};
    fw::FormatMenuItemValue(text, values[i], 0, 12);
    texts[i] = text.data();
    fw::DrawString(66, 11 + 10 * i, captions[i]);
    fw::DrawString(78, 11 + 10 * i, text.data());
  }
  const fw::PagePlanes page = fw::FirstPage();
  int dots = 0;
  for (int y = 1; y < 41; ++y)
    for (int x = 0; x < 186; ++x) dots += (shown[y * emu::PixelStride + x] & 3) != 0;
  EXPECT_GT(dots, 100) << int{mode_sub};
  for (int y = 1; y < 41; ++y)
    for (int x = 0; x < 186; ++x) {
      const int expected = ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) +
                           2 * ((page.plane2[y * 24 + x / 8] >> (7 - x % 8)) & 1);
      if ((shown[y * emu::PixelStride + x] & 3) != expected) {
        ADD_FAILURE() << int{mode_sub} << " differs at " << x << "," << y;
        return texts;
      }
    }
  return texts;
}

TEST(RegressionScreenOnMachineTest, ShowsTheTypesValues) {
  const std::vector<ScreenCase> cases = {
      {2, {{"1", "3"}, {"2", "5"}, {"3", "7"}}, {"2", "1", "1"}},
      {3, {{"0", "1"}, {"1", "2"}, {"2", "5"}, {"3", "10"}}, {"1", "0", "1"}},
      {6, {{"0", "3"}, {"1", "6"}, {"3", "24"}}, {"3", "2", "1"}},
      {8, {{"1", "3"}, {"2", "2"}, {"4", "1.5"}}, {"1", "2", "1"}},
      {7, {{"1", "2"}, {"2", "17"}, {"3", "50"}}, {nullptr, nullptr, nullptr}},
  };
  for (const ScreenCase& c : cases) {
    MachineHarness machine;
    std::array<fw::BcdNumber, 3> values{};
    ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
      fw::MODE_Main = fw::ModeStatistics;
      fw::MODE_sub = c.mode_sub;
      fw::IsFrequency = 0;
      fw::xListLine = static_cast<uint8_t>(c.rows.size());
      unsigned cell = 0;
      for (const auto& row : c.rows)
        for (const char* v : row)
          PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell++), Num(v));
      fw::IsStatBIOSok = 0;
      fw::RegressionCoefA(values[0]);
      fw::RegressionCoefB(values[1]);
      c.mode_sub == 3 ? fw::RegressionCoefC(values[2]) : fw::RegressionCorrelationR(values[2]);
      fw::IsStatBIOSok = 0;
      fw::RunRegressionScreen(0);  // waits for a key with the screen shown
    }));
    const emu::PixelBuffer shown = machine.Pixels();
    machine.Stop();
    const auto texts = ExpectScreen(shown, c.mode_sub, values);
    for (int i = 0; i < 3; ++i)
      if (c.shown[i] != nullptr) {
        EXPECT_EQ(texts[i], c.shown[i]) << int{c.mode_sub} << " row " << i;
      }
  }
}

// From the statistics menu: Régression, then each type's item, which clears the cache and
// sets the type, over NIST's Norris data (a, b shown as the certified values' 10 digits).
TEST(RegressionScreenOnMachineTest, EachTypesItemOpensItsScreen) {
  OracleRow norris;
  for (const OracleRow& row : ReadOracleTable("nist_regression/nist_regression.txt"))
    if (row.fields[0] == "L" && row.fields[1] == "Norris") norris = row;
  ASSERT_FALSE(norris.fields.empty());
  auto load = [&] {
    fw::MODE_Main = fw::ModeStatistics;
    fw::MODE_sub = 2;
    fw::IsFrequency = 0;
    fw::xListLine = static_cast<uint8_t>(std::stoi(norris.fields[4]));
    for (unsigned cell = 0; cell < 2u * fw::xListLine; ++cell)
      PutNumber(static_cast<uint16_t>(fw::StatList.Address() + 14 * cell), Num(norris.fields[5 + cell]));
    fw::IsStatBIOSok = 1;  // stale: the type's item must clear it
  };
  for (int type = 0; type < 7; ++type) {
    const uint8_t mode_sub = static_cast<uint8_t>(type + 2);
    std::array<fw::BcdNumber, 3> values{};
    {
      MachineHarness machine;
      ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
        load();
        fw::MODE_sub = mode_sub;
        fw::IsStatBIOSok = 0;
        fw::RegressionCoefA(values[0]);
        fw::RegressionCoefB(values[1]);
        mode_sub == 3 ? fw::RegressionCoefC(values[2]) : fw::RegressionCorrelationR(values[2]);
      }));
    }
    MachineHarness machine;
    ASSERT_TRUE(RunOnFirmwareThread(machine, [&] {
      load();
      for (;;) fw::RunStatisticsMenu(0xEB89);
    }));
    machine.Press("↓");
    ASSERT_TRUE(machine.WaitUntilIdle());
    machine.Press("OK");
    ASSERT_TRUE(machine.WaitUntilIdle());
    for (int i = 0; i < type; ++i) {
      machine.Press("↓");
      ASSERT_TRUE(machine.WaitUntilIdle());
    }
    machine.Press("OK");
    ASSERT_TRUE(machine.WaitUntilIdle());
    EXPECT_EQ(machine.Variable("MODE_sub"), mode_sub);
    const emu::PixelBuffer shown = machine.Pixels();
    machine.Stop();
    const auto texts = ExpectScreen(shown, mode_sub, values);
    if (mode_sub == 2) {
      // The certified B1 and B0 to 10 digits, the field cut at 12 characters (0x60 the minus).
      EXPECT_EQ(texts[0], "1,002116818");
      EXPECT_EQ(texts[1], "`0,262323073");
    }
  }
}

}  // namespace

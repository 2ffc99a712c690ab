// The distribution application as a person uses it: the type list, the parameter screen,
// the result screen and the list variant, on the real firmware thread from a fresh RAM.
// Values come from tests/oracle/distribution_screen.txt (the model of the distribution
// routines, shown to 10 digits).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <algorithm>
#include <vector>

#include "firmware/apps/distr_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/text/messages.h"
#include "runtime/machine_link.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/expected_screen.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::SameLeadingDigits;
using dorvelle::test::TypeKeys;

struct ModelValue {
  std::string shown;
  std::string model;
};

std::map<std::string, ModelValue> ModelValues() {
  std::map<std::string, ModelValue> values;
  for (const auto& row : dorvelle::test::ReadOracleTable("distribution_screen.txt"))
    values[row.fields[1]] = {row.fields[2], row.fields[3]};
  return values;
}

void EnterDistribution(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "→ → OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeDistribution);
}

unsigned CursorRow(const MachineHarness& machine) {
  return machine.Variable("bDispTop") + machine.Variable("bCurGyou") - 1;
}

constexpr int FirstRowKey = 86;  // 0xFC48
constexpr int LastRowKey = 76;   // 0xFC49

// The lit pixels of the scroll-bar strip, x 188-191, as "x,y;" pairs.
std::string BarPixels(const MachineHarness& machine) {
  std::string lit;
  const emu::PixelBuffer pixels = machine.Pixels();
  for (int y = 1; y < 64; ++y)
    for (int x = 188; x < 192; ++x)
      if ((pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) != 0)
        lit += std::to_string(x) + "," + std::to_string(y) + ";";
  return lit;
}

// Rows y0-y1 of a screen's text art (rows 1-63).
std::string ArtRows(const std::string& art, int y0, int y1) {
  std::string rows;
  std::size_t at = 0;
  for (int y = 1; y <= y1 && at < art.size(); ++y) {
    const std::size_t end = art.find('\n', at) + 1;
    if (y >= y0) rows.append(art, at, end - at);
    at = end;
  }
  return rows;
}

// Rows y0-y1 of columns 0-187 as the machine shows them.
std::string ShownRows(const MachineHarness& machine, int y0, int y1) {
  return ArtRows(dorvelle::test::ShownScreenArt(machine.Pixels()), y0, y1);
}

// The same rows of a screen holding only `text`, drawn in the large font at (0, y).
std::string TextRows(std::string_view text, int y, int y0, int y1) {
  return ArtRows(dorvelle::test::ExpectedScreenArt([&] { fw::DrawMessageText(0, y, text); }), y0, y1);
}

// One line of a parameter screen: a name and its value, or the execute row (null name).
struct ScreenLine {
  const char* name;  // in the calculator's character code
  const char* value;
};

// The parameter screen as its texts draw it: the title, three lines at y 18, 34, 50 with the
// values after ":" at x 66, the cursor's line inverted. Columns 0-187.
std::string ParameterScreen(std::string_view title, const std::vector<ScreenLine>& lines, int cursor) {
  return dorvelle::test::ExpectedScreenArt([&] {
    fw::DrawMessageText(0, 2, title);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int y = 18 + 16 * static_cast<int>(i);
      if (lines[i].name == nullptr) {
        fw::DrawGlyph(0, y, 0xF033);
        fw::DrawMessageText(11, y, fw::GetMessage(571));
      } else {
        fw::DrawMessageText(0, y, lines[i].name);
        fw::DrawString(66, y, std::string(":") + lines[i].value);
      }
    }
    fw::bWriteType = 3;
    fw::FillRect(0, 1 + 16 * cursor, 188, 15, 1);
  });
}

// The same strip with the bar of `total` + 1 lines from line `top` drawn alone.
std::string BarPixelsOf(int total, int top) {
  const std::vector<uint8_t> kept = dorvelle::test::PageBytes(fw::FirstPage());
  const uint8_t write = fw::IsWriteVRAM;
  fw::IsWriteVRAM = 1;
  fw::ClearVramPage();
  fw::DrawScrollBar(total + 1, top, 4, 1);
  std::string lit;
  for (int y = 1; y < 64; ++y)
    for (int x = 188; x < 192; ++x)
      if (dorvelle::test::PixelLevel(fw::FirstPage(), x, y) != 0)
        lit += std::to_string(x) + "," + std::to_string(y) + ";";
  std::copy_n(kept.begin(), fw::kPlaneBytes, fw::FirstPage().plane1);
  std::copy_n(kept.begin() + fw::kPlaneBytes, fw::kPlaneBytes, fw::FirstPage().plane2);
  fw::IsWriteVRAM = write;
  return lit;
}

fw::BcdNumber Parameter(uint16_t address) {
  fw::BcdNumber n;
  std::memcpy(n.data(), emu::EmuHostAddress(address), fw::BcdBytes);
  return n;
}

fw::BcdNumber ListCell(int column, int row) {
  fw::BcdNumber n;
  std::memcpy(n.data(), fw::DistrList.Data() + (row - 1) * fw::DistrListRowBytes + column * fw::BcdBytes,
              fw::BcdBytes);
  return n;
}

struct SingleValue {
  const char* name;  // of the model's row
  const char* type_keys;
  const char* parameter_keys;
  uint8_t type;
  const char* header;  // null: the italic x of message 91, then "Inv="
  int rows;  // of the parameter screen, the execute row included
};

// Each from a fresh RAM (σ, N and λ 1, the other parameters 0).
constexpr SingleValue SingleValues[] = {
    {"DensityAt1", "↓ ↓ OK", "1 OK ↓ ↓ OK", 1, "p=", 4},
    {"DensityAt0", "↓ ↓ OK", "↓ ↓ ↓ OK", 1, "p=", 4},
    {"Cumulative0To1", "↓ ↓ ↓ OK", "↓ 1 OK ↓ ↓ OK", 2, "P=", 5},
    {"Inverse0975", "↓ ↓ ↓ ↓ OK", "0 . 9 7 5 OK ↓ ↓ OK", 3, nullptr, 4},
    {"Binomial3Of10", "OK ↓ OK", "3 OK 1 0 OK 0 . 5 OK OK", 4, "P=", 4},
    {"BinomialCumulative3Of10", "↓ OK ↓ OK", "3 OK 1 0 OK 0 . 5 OK OK", 5, "P=", 4},
    {"Poisson2Lambda3", "↑ ↑ OK ↓ OK", "2 OK 3 OK OK", 6, "P=", 3},
    {"PoissonCumulative2Lambda3", "↑ OK ↓ OK", "2 OK 3 OK OK", 7, "P=", 3},
    {"Poisson0Lambda2", "↑ ↑ OK ↓ OK", "0 OK 2 OK OK", 6, "P=", 3},
    {"PoissonCumulative5Lambda2", "↑ OK ↓ OK", "5 OK 2 OK OK", 7, "P=", 3},
};

TEST(DistributionOnMachine, EachTypeShowsTheModelsValueAndKeepsItInAns) {
  const auto model = ModelValues();
  for (const SingleValue& c : SingleValues) {
    SCOPED_TRACE(c.name);
    MachineHarness machine;
    EnterDistribution(machine);
    TypeKeys(machine, c.type_keys);
    EXPECT_EQ(machine.Variable("MODE_sub"), c.type);
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
    EXPECT_EQ(machine.Variable("IsDistr_List"), 0u);
    EXPECT_EQ(BarPixels(machine), c.rows > 3 ? BarPixelsOf(c.rows, 0) : "") << "the scroll bar";
    EXPECT_EQ(ShownRows(machine, 1, 15), TextRows(fw::GetMessage(63 + c.type), 2, 1, 15)) << "the title";
    TypeKeys(machine, c.parameter_keys);
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation) << "the result screen";
    EXPECT_EQ(machine.ReportText(), model.at(c.name).shown);
    EXPECT_EQ(machine.ReportMarker()[0], 0x22);
    const std::string header = c.header != nullptr ? c.header : std::string(fw::GetMessage(91)) + "=";
    EXPECT_EQ(ShownRows(machine, 1, 16), TextRows(header, 1, 1, 16)) << "the header";
    EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, model.at(c.name).model, 15));
    // AC goes back to the parameters, on the first row.
    TypeKeys(machine, "AC");
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
    EXPECT_EQ(CursorRow(machine), 1u);
  }
}

// The three row counts of the parameter screen: four and five rows scroll with a bar, three
// do not; the cursor goes round at either end.
TEST(DistributionOnMachine, TheCursorTableAndTheScrollBar) {
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "↓ ↓ ↓ OK");  // normal cumulative: lower, upper, μ, σ, execute
  ASSERT_EQ(machine.Variable("MODE_sub"), 2u);
  EXPECT_EQ(BarPixels(machine), BarPixelsOf(5, 0));
  machine.Press(LastRowKey);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("bDispTop"), 3u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 3u);
  EXPECT_EQ(machine.Variable("StateDispSub"), 10u) << "the execute row";
  EXPECT_EQ(machine.ReportText(), "");
  EXPECT_EQ(BarPixels(machine), BarPixelsOf(5, 2));
  EXPECT_EQ(ShownRows(machine, 1, 63),
            ParameterScreen(fw::GetMessage(65), {{fw::GetMessage(244).data(), "0"}, {fw::GetMessage(243).data(), "1"},
                                                 {nullptr, ""}},
                            3))
      << "rows 3 to 5: μ, σ and the execute row";
  TypeKeys(machine, "↓");
  EXPECT_EQ(CursorRow(machine), 1u) << "down from the last row goes round";
  EXPECT_EQ(machine.Variable("bDispTop"), 1u);
  TypeKeys(machine, "↑");
  EXPECT_EQ(CursorRow(machine), 5u) << "up from the first row goes round";
  TypeKeys(machine, "↑ ↑");
  EXPECT_EQ(machine.Variable("IsRepeatKey"), fw::KeyRepeatOn) << "held keys repeat between the ends";
  EXPECT_EQ(CursorRow(machine), 3u);
  EXPECT_EQ(machine.Variable("bDispTop"), 3u);
  EXPECT_EQ(machine.Variable("StateDispSub"), 2u) << "μ";
  TypeKeys(machine, "↑ ↑");
  EXPECT_EQ(CursorRow(machine), 1u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 1u);
  EXPECT_EQ(machine.Variable("IsRepeatKey"), fw::KeyRepeatOff) << "the repeat stops on the first row";
  TypeKeys(machine, "↓ ↓ ↓");
  EXPECT_EQ(machine.Variable("bDispTop"), 2u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 3u);
  machine.Press(FirstRowKey);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(CursorRow(machine), 1u);

  // Normal density: four rows.
  TypeKeys(machine, "BACK ↓ ↓ OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 1u);
  EXPECT_EQ(BarPixels(machine), BarPixelsOf(4, 0));
  machine.Press(LastRowKey);
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(machine.Variable("bDispTop"), 2u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 3u);
  EXPECT_EQ(BarPixels(machine), BarPixelsOf(4, 1));

  // Inverse normal: the area typed, the cursor on μ.
  TypeKeys(machine, "BACK ↓ ↓ ↓ ↓ OK 0 . 9 7 5 OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 3u);
  EXPECT_EQ(ShownRows(machine, 1, 63),
            ParameterScreen(fw::GetMessage(66),
                            {{fw::GetMessage(86).data(), "0.975"}, {fw::GetMessage(244).data(), "0"},
                             {fw::GetMessage(243).data(), "1"}},
                            2));
  EXPECT_EQ(machine.ReportText(), "0");

  // Poisson: x, λ and the execute row, no bar.
  TypeKeys(machine, "BACK ↑ ↑ OK ↓ OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 6u);
  EXPECT_EQ(BarPixels(machine), "");
  TypeKeys(machine, "↑");
  EXPECT_EQ(CursorRow(machine), 3u) << "up on the first row goes to the execute row";
  EXPECT_EQ(machine.Variable("StateDispSub"), 10u);
  const fw::BcdNumber x = Parameter(fw::DistrX);
  TypeKeys(machine, "7");
  EXPECT_EQ(Parameter(fw::DistrX), x) << "typing on the execute row does nothing";
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
  EXPECT_EQ(CursorRow(machine), 3u);
  TypeKeys(machine, "↓ ↓ 5 OK");
  EXPECT_TRUE(dorvelle::test::SameNumber(Parameter(fw::DistrLambda), dorvelle::test::Num("5")));
  EXPECT_EQ(CursorRow(machine), 3u) << "a value stored on the last parameter moves onto the execute row";
  TypeKeys(machine, "↓");
  EXPECT_EQ(CursorRow(machine), 1u);
  // → on a parameter row opens an empty entry; OK stores it.
  TypeKeys(machine, "→ 4 OK");
  EXPECT_TRUE(dorvelle::test::SameNumber(Parameter(fw::DistrX), dorvelle::test::Num("4")));
  EXPECT_EQ(CursorRow(machine), 2u);
}

// HOME leaves the mode from the type list, the parameters and the result; BACK leaves it
// from the type list, and goes back to the type list from the parameters.
TEST(DistributionOnMachine, HomeAndBackOnEachScreen) {
  struct Case {
    const char* what;
    const char* keys;
  };
  for (const Case& c : {Case{"HOME on the type list", "HOME"}, Case{"BACK on the type list", "BACK"},
                        Case{"HOME on the parameters", "↓ ↓ OK HOME"},
                        Case{"HOME on the result", "↓ ↓ OK ↓ ↓ ↓ OK HOME"},
                        Case{"HOME in the list", "OK OK HOME"}}) {
    SCOPED_TRACE(c.what);
    MachineHarness machine;
    EnterDistribution(machine);
    TypeKeys(machine, c.keys);
    EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeDistribution);
  }
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "↓ ↓ OK BACK");
  EXPECT_EQ(machine.Variable("StateMain"), 3u) << "the type list again";
  TypeKeys(machine, "↓ ↓ ↓ ↓ OK ↓ ↓ ↓ OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView) << "BACK on the result: the parameters";
  EXPECT_EQ(CursorRow(machine), 1u);
}

// The result screen stays through the settings menu and through keys it does not take.
TEST(DistributionOnMachine, TheResultStaysThroughSettingsAndOtherKeys) {
  const auto model = ModelValues();
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "↓ ↓ OK 1 OK ↓ ↓ OK SETTINGS");
  EXPECT_EQ(machine.Variable("StateMain"), 3u) << "the settings menu";
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.ReportText(), model.at("DensityAt1").shown);
  TypeKeys(machine, "↑ 5 +");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.ReportText(), model.at("DensityAt1").shown);
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView) << "OK: the parameters";
  EXPECT_EQ(CursorRow(machine), 1u);
}

// A refused parameter: the error, then the parameters as typed, Ans as it was.
TEST(DistributionOnMachine, ErrorsKeepTheParametersAndAns) {
  const auto model = ModelValues();
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "↓ ↓ OK 1 OK ↓ ↓ OK AC");
  ASSERT_TRUE(SameLeadingDigits(machine.Ans().real, model.at("DensityAt1").model, 15));
  struct Case {
    const char* what;
    const char* keys;
    uint16_t address;
    const char* kept;
  };
  for (const Case& c : {Case{"σ 0", "↓ ↓ 0 OK OK", fw::DistrSigma, "0"},
                        Case{"p 1.5", "BACK OK ↓ OK 3 OK 1 0 OK 1 . 5 OK OK", fw::DistrP, "1.5"}}) {
    SCOPED_TRACE(c.what);
    TypeKeys(machine, c.keys);
    EXPECT_EQ(machine.ReportText(), "ArgumentERROR");
    TypeKeys(machine, "AC");
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
    EXPECT_EQ(CursorRow(machine), 1u);
    EXPECT_TRUE(dorvelle::test::SameNumber(Parameter(c.address), dorvelle::test::Num(c.kept)));
    EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, model.at("DensityAt1").model, 15));
  }
}

// The binomial list variant: x values typed into the list, N and p on its parameter screen,
// the probabilities beside the values.
TEST(DistributionOnMachine, TheBinomialListVariant) {
  const auto model = ModelValues();
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "OK OK");
  EXPECT_EQ(machine.Variable("MODE_sub"), 4u);
  EXPECT_EQ(machine.Variable("IsDistr_List"), 1u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList) << "OK on an empty list does nothing";
  TypeKeys(machine, "0 OK 1 OK 2 OK 2 . 5 OK OK");
  EXPECT_EQ(machine.Variable("xListLine"), 4u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispValueView) << "the parameters N, p";
  EXPECT_EQ(machine.ReportText(), "1") << "N";
  EXPECT_EQ(ShownRows(machine, 1, 63), ParameterScreen(fw::GetMessage(67), {{"N", "1"}, {"p", "0"}, {nullptr, ""}}, 1));
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList) << "BACK on its parameters: the list";
  TypeKeys(machine, "OK");
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
  TypeKeys(machine, "1 0 OK 0 . 3 OK OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputListResults) << "the list shows its results";
  const char* rows[] = {"BinomialList0", "BinomialList1", "BinomialList2"};
  for (int r = 1; r <= 3; ++r)
    EXPECT_TRUE(SameLeadingDigits(dorvelle::test::BcdText(ListCell(1, r)), model.at(rows[r - 1]).model, 15))
        << "row " << r;
  EXPECT_EQ(ListCell(1, 4)[0], fw::BcdSpecialLead | 8) << "x 2.5: the argument error's value";
  TypeKeys(machine, "→");
  EXPECT_EQ(machine.Variable("bCurRetu"), 2u);
  EXPECT_EQ(machine.ReportText(), model.at("BinomialList0").shown);
  TypeKeys(machine, "7");
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputListResults)
      << "typing in the results column is ignored";
  TypeKeys(machine, "↓ AC");
  EXPECT_EQ(machine.Variable("bCurRetu"), 1u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 1u);
  EXPECT_EQ(machine.Variable("xListLine"), 4u) << "AC homes the cursor only";

  // N 10, p 1/2: the probabilities are k/1024 (C(10, x) / 2^10, exactly 10 digits or fewer).
  TypeKeys(machine, "OK 1 0 OK 0 . 5 OK OK");
  const char* halves[] = {"0.0009765625", "0.009765625", "0.0439453125"};
  for (int r = 1; r <= 3; ++r)
    EXPECT_TRUE(SameLeadingDigits(dorvelle::test::BcdText(ListCell(1, r)), halves[r - 1], 20)) << r;
  TypeKeys(machine, "→ ↓ ↓");
  EXPECT_EQ(machine.ReportText(), halves[2]) << "the third result as the list shows it";
  TypeKeys(machine, "AC");
  const fw::BcdNumber third = ListCell(1, 3);
  TypeKeys(machine, "OK ↓ 1 . 5 OK OK");
  EXPECT_EQ(machine.ReportText(), "ArgumentERROR");
  TypeKeys(machine, "AC");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList) << "after the error: the list";
  EXPECT_EQ(ListCell(1, 3), third) << "the list is unchanged";

  // Back to the mode menu and in again: the list stays.
  TypeKeys(machine, "HOME OK OK OK");
  EXPECT_EQ(machine.Variable("xListLine"), 4u);
  EXPECT_TRUE(dorvelle::test::SameNumber(Parameter(fw::DistrTrials), dorvelle::test::Num("10")));
  // From another mode it is emptied.
  TypeKeys(machine, "HOME ← ← OK HOME → → OK OK OK");
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeDistribution);
  EXPECT_EQ(machine.Variable("xListLine"), 0u);
  EXPECT_TRUE(dorvelle::test::SameNumber(Parameter(fw::DistrTrials), dorvelle::test::Num("10")))
      << "the parameters are kept";
}

// The Poisson list variant: λ and the execute row only.
TEST(DistributionOnMachine, ThePoissonListVariant) {
  const auto model = ModelValues();
  MachineHarness machine;
  EnterDistribution(machine);
  TypeKeys(machine, "↑ ↑ OK OK 2 OK OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 6u);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispValueView);
  EXPECT_EQ(ShownRows(machine, 1, 63),
            ParameterScreen(fw::GetMessage(69), {{fw::GetMessage(258).data(), "1"}, {nullptr, ""}}, 1));
  TypeKeys(machine, "↓");
  EXPECT_EQ(machine.Variable("StateDispSub"), 10u);
  TypeKeys(machine, "↓");
  EXPECT_EQ(CursorRow(machine), 1u) << "down from the execute row goes round";
  TypeKeys(machine, "3 OK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 10u) << "λ stored: the execute row";
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputListResults);
  EXPECT_TRUE(SameLeadingDigits(dorvelle::test::BcdText(ListCell(1, 1)), model.at("Poisson2Lambda3").model, 15));
}

}  // namespace

// A bracket that the calculator refuses, in both input styles, on the calculation line and on
// a variable's editing line: leaving the error screen puts the cursor on that bracket, so
// that stepping over it and deleting it mends the line.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "runtime/host_report.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::EnterCalculation;
using dorvelle::test::HexBytes;
using dorvelle::test::MachineHarness;
using dorvelle::test::SameLeadingDigits;
using dorvelle::test::TypeKeys;

constexpr uint8_t kLineMarker = 0x33;
constexpr uint8_t kResultMarker = 0x22;
constexpr const char* kLinearInput = "SETTINGS OK OK ↓ ↓ OK AC";
constexpr const char* kMend = "→ DEL =";

struct BracketCase {
  const char* keys;   // typed before =
  const char* line;   // as typed
  uint8_t bracket;    // offset of the refused bracket
  const char* value;  // after the bracket is deleted: a decimal, or the start of an exact
                      // value's report ("+1a1a2" is 1 1/2)
  const char* shown;  // the result's text in linear output; nothing to skip the check
};

// Both input styles write these lines alike.
const BracketCase kCommonCases[] = {
    {"1 + 2 + 3 ) + 4", "31A632A633D0A634", 5, "10", "10"},
    {"2 × ( 3 + 4 ) )", "32A86033A634D0D0", 7, "14", "14"},
    {"1 + 2 × ) 5", "31A632A8D035", 4, "11", "11"},
};

// Only natural input has templates whose parts a bracket may not leave.
const BracketCase kTemplateCases[] = {
    {"1 + d/c 1 ) ↓ 2", "31A6C81D1A31D01B1A321B1E", 6, "+1a1a2 ", nullptr},
    {"1 + √ ( 2 → × 3", "31A6741A60321BA833", 4, "+01r001s01+03r002s01 ", nullptr},  // 1 + 3√2
};

std::string VariableText(fw::VariableSlot slot) {
  char text[emu::ReportNumberTextSize];
  emu::FormatReportNumber(fw::VariableSlotRe(slot).Data(), text);
  return text;
}

::testing::AssertionResult HoldsValue(const std::string& report, const std::string& value) {
  if (value.starts_with('+')) {
    if (report.starts_with(value)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << report << " is not " << value;
  }
  return SameLeadingDigits(report, value, 20);
}

void ExpectCursorOnBracket(MachineHarness& machine, const BracketCase& c) {
  EXPECT_EQ(machine.ReportText(), "SyntaxERROR");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.ReportMarker()[0], kLineMarker) << "the line again";
  EXPECT_EQ(machine.InputLine(), HexBytes(c.line));
  EXPECT_EQ(machine.Variable("bCursolPos"), c.bracket);
}

TEST(BracketErrorCursorTest, OnTheCalculationLineTheCursorComesBackOnTheBracket) {
  for (const bool linear : {false, true}) {
    std::vector<BracketCase> cases(std::begin(kCommonCases), std::end(kCommonCases));
    if (!linear) cases.insert(cases.end(), std::begin(kTemplateCases), std::end(kTemplateCases));
    for (const BracketCase& c : cases) {
      SCOPED_TRACE(std::string(c.keys) + (linear ? " (linear)" : " (natural)"));
      MachineHarness machine;
      EnterCalculation(machine);
      if (linear) TypeKeys(machine, kLinearInput);
      TypeKeys(machine, std::string(c.keys) + " =");
      ExpectCursorOnBracket(machine, c);
      TypeKeys(machine, kMend);
      EXPECT_EQ(machine.ReportMarker()[0], kResultMarker);
      if (c.shown != nullptr) {
        EXPECT_EQ(machine.ReportText(), c.shown);
      }
      EXPECT_TRUE(HoldsValue(machine.Ans().real, c.value));
    }
  }
}

TEST(BracketErrorCursorTest, AfterTheRootsBracketTheNextFaultIsTheEvaluatorsOwn) {
  // The line of the refused bracket, mended, still has a number right after the root: the
  // evaluator refuses that one, and the cursor goes to it.
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "1 + √ ( 2 → 3 =");
  ExpectCursorOnBracket(machine, {"", "31A6741A60321B33", 4, "", nullptr});
  TypeKeys(machine, kMend);
  EXPECT_EQ(machine.ReportText(), "SyntaxERROR");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.InputLine(), HexBytes("31A6741A321B33"));
  EXPECT_EQ(machine.Variable("bCursolPos"), 6u);
}

// The variable list as it shows A after its value was stored: the cell of A reversed under
// the cursor, "A=" and the value.
void ExpectListShowsA(const MachineHarness& shown, const std::string& text) {
  const emu::PixelBuffer list = shown.Pixels();
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  fw::DrawString(0, 2, ("A=" + text).c_str());
  const fw::PagePlanes page = fw::FirstPage();
  int differing = 0;
  for (int y = 2; y <= 10; ++y)
    for (int x = 0; x < 84; ++x) {
      const int drawn = (page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1;
      const int on_screen = (list[y * emu::PixelStride + x] & 3) == 0 ? 1 : 0;  // reversed cell
      differing += drawn != on_screen;
    }
  EXPECT_EQ(differing, 0) << "A=" << text << " in the list\n" << shown.ScreenArt(0, 13);
}

TEST(BracketErrorCursorTest, OnAVariablesLineTheCursorComesBackOnTheBracket) {
  for (const bool linear : {false, true}) {
    std::vector<BracketCase> cases(std::begin(kCommonCases), std::end(kCommonCases));
    cases.push_back({"1 ) + 2", "31D0A632", 1, "3", "3"});
    if (!linear) cases.insert(cases.end(), std::begin(kTemplateCases), std::end(kTemplateCases));
    for (const BracketCase& c : cases) {
      SCOPED_TRACE(std::string(c.keys) + (linear ? " (linear)" : " (natural)"));
      MachineHarness machine;
      EnterCalculation(machine);
      if (linear) TypeKeys(machine, kLinearInput);
      TypeKeys(machine, std::string("VARIABLE ") + c.keys + " =");  // the first digit opens A's line
      ExpectCursorOnBracket(machine, c);
      EXPECT_EQ(machine.Variable("gRclStrSW"), 1u) << "still on A's line";
      TypeKeys(machine, kMend);
      EXPECT_TRUE(HoldsValue(VariableText(fw::VariableSlot::A), c.value));
      EXPECT_EQ(machine.Variable("StateMain"), 3u) << "back on the list";
      machine.Stop();
      if (c.shown != nullptr) ExpectListShowsA(machine, c.shown);
    }
  }
}

}  // namespace

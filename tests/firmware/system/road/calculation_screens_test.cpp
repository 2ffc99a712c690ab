// The calculation screen's other ways on the face: a line of statements run one "=" at a
// time, the syntax error screen and the keys that leave it, the way back to the mode menu,
// the history, insert mode, and what the catalogue, format and settings menus leave behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::EnterCalculation;
using dorvelle::test::HexBytes;
using dorvelle::test::MachineHarness;
using dorvelle::test::SameLeadingDigits;
using dorvelle::test::TypeKeys;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kResultMarker = 0x22;
constexpr uint8_t kLineMarker = 0x33;

int HistoryEntries() {
  const std::span<uint8_t> history = fw::HistoryBuffer();
  int count = 0;
  std::size_t at = 0;
  while (const auto next = fw::NextHistoryEntry(history, at)) {
    at = *next;
    ++count;
  }
  return count;
}

bool PreAnsIsZero() {
  const emu::RamArea re = fw::VariableSlotRe(fw::VariableSlot::PreAns);
  for (std::size_t i = 0; i < re.Size(); ++i)
    if (re[i] != 0) return false;
  return true;
}

TEST(CalculationScreensTest, AWrittenLineOfStatementsRunsOneStatementAnEquals) {
  MachineHarness machine;
  EnterCalculation(machine);
  // No face key types ":" here, so the line is written while the machine waits.
  const Bytes line = HexBytes("31A6322333A834");  // 1+2:3×4
  std::memcpy(emu::INPUTBUFTOP.Data(), line.data(), line.size());
  TypeKeys(machine, "=");
  EXPECT_EQ(machine.ReportText(), "3");
  EXPECT_NE(machine.Variable("StateInput") & fw::InputStatementsBit, 0u) << "statements remain";
  TypeKeys(machine, "=");
  EXPECT_EQ(machine.ReportText(), "12");
  EXPECT_EQ(machine.ReportMarker()[0], kResultMarker);
  EXPECT_EQ(machine.Variable("StateInput") & fw::InputStatementsBit, 0u);
  EXPECT_EQ(machine.InputLine(), line);
  EXPECT_EQ(HistoryEntries(), 2);
  EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, "12", 23));
}

TEST(CalculationScreensTest, ALineStartedOnAResultIsTypedOnTheTopRow) {
  struct Case {
    const char* keys;
    const char* line;
  };
  const Case cases[] = {
      {"4", "34"},      // a new line
      {"×", "40A8"},    // continuing from the answer
      {"SHIFT S<>D", "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MachineHarness machine;
    EnterCalculation(machine);
    TypeKeys(machine, "1 + 2 =");
    TypeKeys(machine, c.keys);
    EXPECT_EQ(machine.InputLine(), HexBytes(c.line));
    EXPECT_EQ(machine.Variable("bDispLocateY"), 1u);
    const dorvelle::test::InkSpan top = dorvelle::test::InkBetweenRows(machine, 1, 14);
    EXPECT_GE(top.left, 0) << "the line is on the top row";
    EXPECT_LE(top.left, 4);
    EXPECT_EQ(dorvelle::test::InkBetweenRows(machine, 15, 63).left, -1) << "and nothing below it";
  }
}

TEST(CalculationScreensTest, EveryExecuteCodeRunsTheLine) {
  // = and OK give 0xFC30 and SHIFT = gives 0xFC2D (the scripts run both); 0xFC47 has no key.
  for (const uint16_t code : {0xFC2D, 0xFC30, 0xFC47})
    EXPECT_EQ(fw::InputKeyTable[code - fw::kFirstInputTableKey], &fw::ExecuteInputLine) << std::hex << code;
}

TEST(CalculationScreensTest, EachKeyThatLeavesTheSyntaxErrorPutsTheCursorOnTheFault) {
  for (const char* key : {"OK", "AC", "BACK"}) {
    SCOPED_TRACE(key);
    MachineHarness machine;
    EnterCalculation(machine);
    TypeKeys(machine, "1 + 2 = 1 + × 2 =");
    EXPECT_EQ(machine.ReportText(), "SyntaxERROR");
    TypeKeys(machine, key);
    EXPECT_EQ(machine.InputLine(), HexBytes("31A6A832"));
    EXPECT_EQ(machine.ReportMarker()[0], kLineMarker);
    EXPECT_EQ(machine.Variable("bCursolPos"), 2u);
    EXPECT_EQ(machine.Variable("StateMain"), 0u);
    EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, "3", 23)) << "the answer is unchanged";
  }
}

TEST(CalculationScreensTest, HomeOnTheErrorAndBackWhileTypingLeaveForTheModeMenu) {
  struct Case {
    const char* what;
    const char* keys;
  };
  const Case cases[] = {
      {"HOME on the error screen", "1 + × 2 = HOME"},
      {"BACK while typing", "1 BACK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MachineHarness machine;
    EnterCalculation(machine);
    TypeKeys(machine, "2 × 3 = 1 + 2 =");
    ASSERT_EQ(HistoryEntries(), 2);
    ASSERT_FALSE(PreAnsIsZero());
    TypeKeys(machine, c.keys);
    EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
    TypeKeys(machine, "OK");
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeCalculation);
    EXPECT_EQ(machine.Variable("StateMain"), 0u);
    EXPECT_TRUE(machine.InputLine().empty());
    EXPECT_EQ(HistoryEntries(), 0);
    EXPECT_TRUE(PreAnsIsZero());
    EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, "3", 23)) << "Ans is kept";
  }
}

TEST(CalculationScreensTest, ALinearLineReachingTheResultRowScrollsUpForTheResult) {
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "SETTINGS OK OK ↓ ↓ OK AC");  // linear input and output
  ASSERT_EQ(machine.Variable("IsSetup2D"), 0u);
  // 59 characters: four rows of 17 in the large font, the last one reaching row 56.
  for (int group = 0; group < 6; ++group) TypeKeys(machine, group == 0 ? "1 2 3 4 5 6 7 8 9" : "+ 1 2 3 4 5 6 7 8 9");
  for (int i = 0; i < 59; ++i) machine.Press("←");  // the cursor out of the rows compared
  ASSERT_TRUE(machine.WaitUntilIdle());
  ASSERT_EQ(machine.Variable("bCursolPos"), 0u);
  const std::string typed = machine.ScreenArt(15, 42);
  TypeKeys(machine, "=");
  ASSERT_EQ(machine.ReportText(), "740740734");
  EXPECT_EQ(machine.ScreenArt(1, 42), typed) << "the rows one row higher, none cut";
  const dorvelle::test::InkSpan result = dorvelle::test::InkBetweenRows(machine, 50, 63);
  EXPECT_GE(result.left, 64) << "only the result in the bottom row";
  EXPECT_GE(result.right, 186);
}

TEST(CalculationScreensTest, AResultShownAgainLeavesTheLinesWhereTheyAre) {
  struct Case {
    int groups;  // of "1 2 3 4 5 6 7 8 9 +": 6 end on the page's fourth row, 9 pass the page
  };
  for (const Case c : {Case{6}, Case{9}}) {
    SCOPED_TRACE(c.groups);
    MachineHarness machine;
    EnterCalculation(machine);
    TypeKeys(machine, "SETTINGS OK OK ↓ ↓ OK AC");
    for (int group = 0; group < c.groups; ++group) TypeKeys(machine, "1 2 3 4 5 6 7 8 9 +");
    TypeKeys(machine, "1 ÷ 3 =");
    const std::string shown = machine.ScreenArt(1, 48);
    for (int again = 0; again < 2; ++again) {
      TypeKeys(machine, "S<>D OK");  // the same result in its first form again
      EXPECT_EQ(machine.ScreenArt(1, 48), shown) << "shown again " << again + 1;
    }
  }
}

TEST(CalculationScreensTest, UpAndDownWalkTheHistoryWithTheirResults) {
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "1 + 2 = 2 × 3 =");
  struct Step {
    const char* key;
    const char* line;
    const char* result;
  };
  const Step steps[] = {
      {"↑", "31A632", "3"},  // the older entry
      {"↑", "31A632", ""},   // already the oldest: nothing is drawn again
      {"↓", "32A833", "6"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.key);
    TypeKeys(machine, s.key);
    EXPECT_EQ(machine.InputLine(), HexBytes(s.line));
    EXPECT_EQ(machine.ReportText(), s.result);
  }
  TypeKeys(machine, "=");
  EXPECT_EQ(machine.ReportText(), "6") << "the recalled line runs again";
  EXPECT_EQ(HistoryEntries(), 3);
}

TEST(CalculationScreensTest, InsertModeOnTheFaceWrapsTheRootAroundTheNumber) {
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "1 2 ← ← SHIFT DEL");
  EXPECT_EQ(machine.Variable("cCursorCode"), 0x9Eu) << "the insert glyph";
  TypeKeys(machine, "√");
  EXPECT_EQ(machine.InputLine(), HexBytes("741A31321B"));
  EXPECT_EQ(machine.Variable("bCursolPos"), 2u);
  EXPECT_EQ(machine.Variable("cCursorCode"), 0x7Cu);
  TypeKeys(machine, "SHIFT =");
  EXPECT_EQ(machine.ReportText(), "3.464101615") << "the root of 12 as a decimal";
}

TEST(CalculationScreensTest, UndoingAnEditAfterAResultGivesBackTheLineNotTheResultText) {
  // The result's text is kept where the line's undo copy lives; editing starts a new copy.
  struct Case {
    const char* keys;
    const char* line;
  };
  const Case cases[] = {
      {"← x^2 DEL", "32A933"},  // the prefilled power taken back
      {"→ √ DEL", "32A933"},    // the root put before the line, taken back
      {"x^2 DEL", "40"},        // on the answer: Ans stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    MachineHarness machine;
    EnterCalculation(machine);
    TypeKeys(machine, "2 ÷ 3 SHIFT =");
    ASSERT_EQ(machine.ReportText(), "0.6666666667");
    TypeKeys(machine, c.keys);
    EXPECT_EQ(machine.InputLine(), HexBytes(c.line));
    EXPECT_EQ(machine.ReportMarker()[0], kLineMarker);
  }
}

TEST(CalculationScreensTest, TheCatalogueInsertsItsTokenIntoTheLine) {
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "CATALOG ↓ ↓ ↓ ↓ OK OK");
  EXPECT_EQ(machine.InputLine(), Bytes{0x77}) << "sin(";
  EXPECT_EQ(machine.ReportMarker()[0], kLineMarker);
  EXPECT_EQ(dorvelle::test::ReportBytes(machine), Bytes{0x77});
  TypeKeys(machine, "1 ) =");
  EXPECT_EQ(machine.ReportText(), "0.01745240644") << "the sine of 1 degree";
}

TEST(CalculationScreensTest, TheFormatMenuShowsTheDecimalOfAQuotient) {
  MachineHarness machine;
  EnterCalculation(machine);
  TypeKeys(machine, "2 ÷ 3 = S<>D");
  EXPECT_EQ(machine.Variable("StateMain"), 3u) << "the list is open";
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(machine.ReportText(), "0.6666666667");
  EXPECT_EQ(machine.ReportMarker()[0], kResultMarker);
  EXPECT_EQ(machine.Variable("StateMain"), 0u);
}

TEST(CalculationScreensTest, TheResetsKeepWhatTheyPromise) {
  MachineHarness machine;
  EnterCalculation(machine);
  // Radians and Fix 3, an answer, then the variables reset.
  TypeKeys(machine, "SETTINGS OK ↓ OK ↓ OK AC SETTINGS OK ↓ ↓ OK OK ↓ ↓ ↓ OK AC sin 1 ) =");
  ASSERT_EQ(machine.ReportText(), "0.841");
  // Settings that every reset puts back, set while the machine waits.
  fw::IsSetupENGDisp = 1;
  fw::IsSetupFRACabc = 1;
  fw::IsSetupDOT = 0;
  fw::SETUP_Language = 1;
  TypeKeys(machine, "SETTINGS ↓ ↓ OK ↓ OK OK");
  EXPECT_TRUE(SameLeadingDigits(machine.Ans().real, "0", 23));
  EXPECT_EQ(machine.Variable("SETUP_ANGLE"), 5u);
  EXPECT_EQ(machine.Variable("SETUP_DISP"), 8u);
  EXPECT_EQ(machine.Variable("SETUP_FIG"), 3u);
  EXPECT_EQ(machine.Variable("IsSetupENGDisp"), 0u);
  EXPECT_EQ(machine.Variable("IsSetupFRACabc"), 0u);
  EXPECT_EQ(machine.Variable("IsSetupDOT"), 1u);
  EXPECT_EQ(machine.Variable("SETUP_Language"), 0u);
  EXPECT_EQ(machine.Variable("StateMain"), 0u);
  // The setup reset: degrees and Norm 1 again, then the mode menu.
  TypeKeys(machine, "SETTINGS ↓ ↓ OK OK OK");
  EXPECT_EQ(machine.Variable("SETUP_ANGLE"), 4u);
  EXPECT_EQ(machine.Variable("SETUP_DISP"), 0u);
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
  TypeKeys(machine, "OK sin 1 ) =");
  EXPECT_EQ(machine.ReportText(), "0.01745240644");
}

}  // namespace

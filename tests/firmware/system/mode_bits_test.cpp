// What a mode code's high bits say of the natural display, and the tests built on them:
// every mode code is asked, and each test is tried with each of its conditions failing alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "firmware/number/bcd_display_settings.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// True when mode appears in codes. Modes absent from a list must answer false to that list's
// query.
bool In(const std::vector<uint8_t>& codes, uint8_t mode) {
  return std::find(codes.begin(), codes.end(), mode) != codes.end();
}

TEST(ModeBitsTest, EachModeShowsTakesAndKeepsAsItsApplicationDoes) {
  // Each list names the codes that must answer true. line_copy is exactly the union of the other
  // two, and 0xC1 and 0xC4 are in all three.
  const std::vector<uint8_t> natural_results = {0xC1, 0xC4, 0x45, 0x4A, 0x4B, 0x4F};
  const std::vector<uint8_t> natural_input = {0xC1, 0xC4, 0x88};
  const std::vector<uint8_t> line_copy = {0xC1, 0xC4, 0x88, 0x45, 0x4A, 0x4B, 0x4F};
  const uint8_t modes[] = {fw::ModeCalculation, fw::ModeStatistics,   fw::ModeDistribution,
                           fw::ModeSpreadsheet, fw::ModeGraph,        fw::ModeFunctionTable,
                           fw::ModeEquation,    fw::ModeComplex,      fw::ModeVector,
                           fw::ModeRatio,       fw::ModeMathBox,      fw::ModeBaseN,
                           fw::ModeMatrix,      fw::ModeTenVariables, fw::ModeInequality};
  for (const uint8_t mode : modes) {
    // The failing mode is printed in hex so it can be matched against the lists above.
    SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << int{mode});
    EXPECT_EQ(fw::ModeShowsNaturalResults(mode), In(natural_results, mode));
    EXPECT_EQ(fw::ModeTakesNaturalInput(mode), In(natural_input, mode));
    EXPECT_EQ(fw::ModeKeepsLineCopy(mode), In(line_copy, mode));
  }
}

class NaturalDisplayTest : public MachineTest {
 protected:
  // The calculation mode with the natural display set up, on the input screen.
  void SetUp() override {
    MachineTest::SetUp();
    // These four globals form the baseline under which both NaturalDisplaySetForMode and
    // NaturalDisplayOn hold; each case below changes one of them.
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetup2D = 1;
    fw::StateDisp = fw::DispCalculation;
    fw::Sikisyori1 = 0;
  }
};

TEST_F(NaturalDisplayTest, TheExactRoutinesAlsoWantNoSolveAndNoEquals) {
  struct Case {
    const char* what;
    void (*change)();
    bool set_for_mode, on;
  };
  // The ratio mode keeps both true. Linear display, or a mode without natural results, clears
  // both. A running solver or Sikisyori1 set clears only NaturalDisplayOn.
  const Case cases[] = {
      {"all conditions hold", [] {}, true, true},
      {"the ratio application", [] { fw::MODE_Main = fw::ModeRatio; }, true, true},
      {"linear display set up", [] { fw::IsSetup2D = 0; }, false, false},
      {"a mode without natural results", [] { fw::MODE_Main = fw::ModeFunctionTable; }, false, false},
      {"the equation solver running", [] { fw::StateDisp = fw::DispSolver; }, true, false},
      {"an = accepted in the expression", [] { fw::Sikisyori1 = 1; }, true, false},
  };
  for (const Case& c : cases) {
    // SetUp runs again before each case because every change lambda leaves its global altered for
    // the next one.
    SetUp();
    c.change();
    EXPECT_EQ(fw::NaturalDisplaySetForMode(), c.set_for_mode) << c.what;
    EXPECT_EQ(fw::NaturalDisplayOn(), c.on) << c.what;
  }
}

// The fixture needs no setup of its own: each case sets MODE_Main, TableCursor and gRclStrSW
// itself, so nothing carries into the next case.
class UndoModeTest : public MachineTest {};

TEST_F(UndoModeTest, TheModesWithALineCopyOrTableCursorOrgRclStrSWSet) {
  struct Case {
    const char* what;
    uint8_t mode, table_cursor, recalled;
    bool undo;
  };
  const Case cases[] = {
      {"calculation", fw::ModeCalculation, 0, 0, true},
      {"the function table", fw::ModeFunctionTable, 0, 0, true},
      {"equation", fw::ModeEquation, 0, 0, true},
      {"statistics", fw::ModeStatistics, 0, 0, false},
      {"statistics with TableCursor set", fw::ModeStatistics, 1, 0, true},
      {"graph with gRclStrSW set", fw::ModeGraph, 0, 1, true},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::TableCursor = c.table_cursor;
    fw::gRclStrSW = c.recalled;
    // Statistics is false with both flags clear and true with TableCursor set; the graph mode is
    // tried only with gRclStrSW set.
    EXPECT_EQ(fw::IsUndoMode(), c.undo) << c.what;
  }
}

}  // namespace

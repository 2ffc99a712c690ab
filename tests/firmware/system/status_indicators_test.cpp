/*
 * Checks DrawStatusIndicators, which turns mode and setup variables into row 0 of the screen, one
 * byte per indicator holding 0 or 1. That row appears in VRAM, VRAMUPPER, LcdArea and the host
 * mailbox's LcdPlane2, while later bytes are left alone. A table of cases sets variables on a
 * reset machine and names the indicators that must light. The other two tests tie each Indicator
 * name to its byte and check that the first rectangles of the arrow pictures in IndicatorRectTable
 * form a cross.
 */
#include "firmware/system/display/status_indicators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "front/face/face_layout.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using Lit = std::set<int>;

// The loop in the table test resets the machine and sets the calculation mode again for every
// case, on top of this SetUp.
class StatusIndicatorsTest : public dorvelle::test::MachineTest {
 protected:
  // A calculation screen with nothing to show: radians would light 5, so the angle is
  // left at 0 here and each case sets what it lights.
  void SetUp() override {
    MachineTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
  }

  // Returns the indices among the 24 bytes of a row that hold 1. Any byte other than 0 or 1, such
  // as a 0xFF or 0xEE left from before drawing, fails the test instead of counting as lit.
  static Lit LitIn(const uint8_t* row) {
    Lit lit;
    for (int k = 0; k < 24; ++k) {
      EXPECT_TRUE(row[k] == 0 || row[k] == 1) << "indicator " << k << " holds " << int{row[k]};
      if (row[k] & 1) lit.insert(k);
    }
    return lit;
  }
};

TEST_F(StatusIndicatorsTest, EachIndicatorFollowsItsVariables) {
  struct Case {
    const char* what;
    std::function<void()> set;
    Lit lit;
  };
  using namespace fw;
  // The arrow cases show YajirushiSymbol read two ways: bits 0 and 1 light up and down on their
  // own (3 lights both, 5 lights only up), while left and right light only for the whole values 4
  // and 8, so 12 lights none.
  const std::vector<Case> cases = {
      {"nothing", [] {}, {}},
      {"shift", [] { KEY_MODIFY = 0x08; }, {IndicatorShift}},
      {"other modifier bits", [] { KEY_MODIFY = 0x87; }, {}},
      {"natural display in a mode above 0x3F (calculation)",
       [] { IsSetup2D = 1; },
       {IndicatorNaturalDisplay}},
      {"natural display in statistics",
       [] {
         // In ModeStatistics natural display stays dark unless gRclStrSW or TableCursor is set, as
         // the next two cases show; those switches without IsSetup2D light nothing.
         IsSetup2D = 1;
         MODE_Main = ModeStatistics;
       },
       {}},
      {"natural display through gRclStrSW",
       [] {
         IsSetup2D = 1;
         MODE_Main = ModeStatistics;
         gRclStrSW = 1;
       },
       {IndicatorNaturalDisplay}},
      {"natural display through TableCursor",
       [] {
         IsSetup2D = 1;
         MODE_Main = ModeStatistics;
         TableCursor = 1;
       },
       {IndicatorNaturalDisplay}},
      {"switches without natural display",
       [] {
         gRclStrSW = 1;
         TableCursor = 1;
       },
       {}},
      {"degrees", [] { SETUP_ANGLE = 4; }, {IndicatorDegrees}},
      {"radians", [] { SETUP_ANGLE = 5; }, {IndicatorRadians}},
      {"gradians", [] { SETUP_ANGLE = 6; }, {IndicatorGradians}},
      {"no angle unit 7", [] { SETUP_ANGLE = 7; }, {}},
      {"display 8", [] { SETUP_DISP = 8; }, {IndicatorDisplayFormat8}},
      {"display 9", [] { SETUP_DISP = 9; }, {IndicatorDisplayFormat9}},
      {"engineering", [] { IsSetupENGDisp = 1; }, {IndicatorEngineering}},
      {"base-N mode hides angle, format and engineering",
       [] {
         // In ModeBaseN the angle, display-format and engineering indicators stay dark even with
         // their settings on.
         MODE_Main = ModeBaseN;
         SETUP_ANGLE = 4;
         SETUP_DISP = 9;
         IsSetupENGDisp = 1;
       },
       {}},
      {"complex mode, form 1",
       [] {
         // The complex mode lights form 1 with IsSetupComplexDisp and the other form without it.
         MODE_Main = ModeComplex;
         IsSetupComplexDisp = 1;
       },
       {IndicatorComplexForm1}},
      {"complex mode, other form", [] { MODE_Main = ModeComplex; }, {IndicatorComplexFormOther}},
      {"complex equation results",
       [] {
         // In ModeEquation a complex form lights here only for MODE_sub 5 or 6 with
         // IsSetupEqnComplexResult; sub 3 with the flag and sub 4 without it light nothing.
         MODE_Main = ModeEquation;
         MODE_sub = 5;
         IsSetupEqnComplexResult = 1;
       },
       {IndicatorComplexFormOther}},
      {"equation sub 6, form 1",
       [] {
         MODE_Main = ModeEquation;
         MODE_sub = 6;
         IsSetupEqnComplexResult = 1;
         IsSetupComplexDisp = 1;
       },
       {IndicatorComplexForm1}},
      {"simultaneous equations",
       [] {
         MODE_Main = ModeEquation;
         MODE_sub = 3;
         IsSetupEqnComplexResult = 1;
       },
       {}},
      {"real equation results",
       [] {
         MODE_Main = ModeEquation;
         MODE_sub = 4;
       },
       {}},
      {"manual simplification", [] { IsSetupSimpMAN = 1; }, {IndicatorManualSimplify}},
      {"manual simplification outside the calculation mode",
       [] {
         // Outside the calculation mode manual simplification stays dark, and only the complex
         // form lights.
         IsSetupSimpMAN = 1;
         MODE_Main = ModeComplex;
       },
       {IndicatorComplexFormOther}},
      {"verify", [] { IsVerify = 1; }, {IndicatorVerify}},
      {"arrow value 4", [] { YajirushiSymbol = 4; }, {IndicatorArrowLeft}},
      {"arrow bit 1", [] { YajirushiSymbol = 2; }, {IndicatorArrowDown}},
      {"arrow bit 0", [] { YajirushiSymbol = 1; }, {IndicatorArrowUp}},
      {"arrow bits 0 and 1", [] { YajirushiSymbol = 3; }, {IndicatorArrowDown, IndicatorArrowUp}},
      {"arrow value 8", [] { YajirushiSymbol = 8; }, {IndicatorArrowRight}},
      {"value 5 is bit 0 only", [] { YajirushiSymbol = 5; }, {IndicatorArrowUp}},
      {"value 12 lights no arrow", [] { YajirushiSymbol = 12; }, {}},
      {"key functions limited",
       [] { StateInput = InputTyping | InputStatementsBit; },
       {IndicatorKeyFunctionsLimited}},
      {"battery", [] { BatteryState = 1; }, {IndicatorBattery}},
      {"battery kept dark by state 2",
       [] {
         // The battery stays dark while StateMain is 2 or 4.
         BatteryState = 1;
         StateMain = 2;
       },
       {}},
      {"battery kept dark by state 4",
       [] {
         BatteryState = 1;
         StateMain = 4;
       },
       {}},
      {"graph screen",
       [] {
         // On GraphScreenView the f(x) and g(x) marks follow graph_show_fx and graph_show_gx, and
         // YajirushiSymbol 4 lights no arrow. Without that view, as in the list case, the arrow
         // lights and the marks do not.
         MODE_Main = ModeGraph;
         graph_view_id = GraphScreenView;
         graph_show_fx = 1;
         graph_show_gx = 1;
         YajirushiSymbol = 4;
       },
       {IndicatorGraphFx, IndicatorGraphGx}},
      {"graph screen, g(x) only",
       [] {
         MODE_Main = ModeGraph;
         graph_view_id = GraphScreenView;
         graph_show_gx = 1;
       },
       {IndicatorGraphGx}},
      {"graph list screen",
       [] {
         MODE_Main = ModeGraph;
         graph_show_fx = 1;
         YajirushiSymbol = 4;
       },
       {IndicatorArrowLeft}},
      {"graph words outside the graph",
       [] {
         // The graph variables light nothing outside ModeGraph.
         graph_view_id = GraphScreenView;
         graph_show_fx = 1;
       },
       {}},
      {"several at once",
       [] {
         KEY_MODIFY = 0x08;
         SETUP_ANGLE = 4;
         IsVerify = 1;
         BatteryState = 1;
       },
       {IndicatorShift, IndicatorDegrees, IndicatorVerify, IndicatorBattery}},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = fw::ModeCalculation;
    // 48 bytes cover row 0 and row 1 of 24 bytes each. The LCD copies are filled with 0xEE, so any
    // byte of row 0 that is not rewritten fails LitIn, and bytes 24 and 32 must keep 0xEE.
    std::fill_n(emu::VRAM.Data(), 48, 0xFF);  // yesterday's row 0 and something on row 1
    std::fill_n(emu::VRAMUPPER.Data(), 48, 0xFF);
    emu::LcdArea.fill(0xEE);
    emu::HostMailbox.LcdPlane2.fill(0xEE);
    c.set();
    fw::DrawStatusIndicators();
    // The same set of lit indicators must reach all four copies of row 0.
    EXPECT_EQ(LitIn(emu::VRAM.Data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::VRAMUPPER.Data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::LcdArea.data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::HostMailbox.LcdPlane2.data()), c.lit) << c.what;
    EXPECT_EQ(emu::VRAM[24], 0xFF) << "row 1 stays";
    EXPECT_EQ(emu::LcdArea[24], 0xEE) << "only row 0 is copied";
    EXPECT_EQ(emu::LcdArea[32], 0xEE);
  }
}

// The host paints the picture of indicator k from byte k of row 0, so each name keeps the
// byte of its picture.
TEST(StatusIndicatorBytes, EachNameIsTheByteOfItsPicture) {
  using namespace fw;
  const struct {
    Indicator indicator;
    int byte;
  } cases[] = {
      {IndicatorShift, 1},
      {IndicatorNaturalDisplay, 3},
      {IndicatorDegrees, 4},
      {IndicatorRadians, 5},
      {IndicatorGradians, 6},
      {IndicatorDisplayFormat8, 7},
      {IndicatorDisplayFormat9, 8},
      {IndicatorGraphFx, 9},
      {IndicatorEngineering, 10},
      {IndicatorComplexForm1, 11},
      {IndicatorComplexFormOther, 12},
      {IndicatorManualSimplify, 13},
      {IndicatorVerify, 14},
      {IndicatorGraphGx, 15},
      {IndicatorArrowLeft, 16},
      {IndicatorArrowDown, 17},
      {IndicatorArrowUp, 18},
      {IndicatorArrowRight, 19},
      {IndicatorKeyFunctionsLimited, 21},
      {IndicatorBattery, 22},
  };
  // Each name's value must equal its byte, and its first rectangle in IndicatorRectTable must be
  // non-empty.
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int>(c.indicator), c.byte);
    EXPECT_FALSE(IndicatorRectTable[c.indicator][0].empty()) << "indicator " << c.byte << " has no picture";
  }
}

// The host's pictures of the four arrows make a cross: each name's picture lies on its side.
TEST(StatusIndicatorBytes, TheArrowsLieWhereTheyPoint) {
  using namespace fw;
  // Left ends left of up and right starts right of it; up ends above down with the same left edge,
  // assuming y grows downward; left and right share their top.
  const auto picture = [](Indicator arrow) { return IndicatorRectTable[arrow][0]; };
  EXPECT_LT(picture(IndicatorArrowLeft).right, picture(IndicatorArrowUp).right);
  EXPECT_GT(picture(IndicatorArrowRight).left, picture(IndicatorArrowUp).left);
  EXPECT_LT(picture(IndicatorArrowUp).bottom, picture(IndicatorArrowDown).bottom);
  EXPECT_EQ(picture(IndicatorArrowUp).left, picture(IndicatorArrowDown).left);
  EXPECT_EQ(picture(IndicatorArrowLeft).top, picture(IndicatorArrowRight).top);
}

}  // namespace

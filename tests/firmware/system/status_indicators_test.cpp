#include "firmware/system/display/status_indicators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using Lit = std::set<int>;

class StatusIndicatorsTest : public dorvelle::test::MachineTest {
 protected:
  // A calculation screen with nothing to show: radians would light 5, so the angle is
  // left at 0 here and each case sets what it lights.
  void SetUp() override {
    MachineTest::SetUp();
    fw::MODE_Main = 0xC1;
  }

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
  const std::vector<Case> cases = {
      {"nothing", [] {}, {}},
      {"shift", [] { KEY_MODIFY = 0x08; }, {1}},
      {"other modifier bits", [] { KEY_MODIFY = 0x87; }, {}},
      {"natural display in a mode above 0x3F", [] { IsSetup2D = 1; }, {3}},
      {"natural display in statistics",
       [] {
         IsSetup2D = 1;
         MODE_Main = 0x03;
       },
       {}},
      {"natural display through gRclStrSW",
       [] {
         IsSetup2D = 1;
         MODE_Main = 0x03;
         gRclStrSW = 1;
       },
       {3}},
      {"natural display through TableCursor",
       [] {
         IsSetup2D = 1;
         MODE_Main = 0x03;
         TableCursor = 1;
       },
       {3}},
      {"switches without natural display",
       [] {
         gRclStrSW = 1;
         TableCursor = 1;
       },
       {}},
      {"degrees", [] { SETUP_ANGLE = 4; }, {4}},
      {"radians", [] { SETUP_ANGLE = 5; }, {5}},
      {"gradians", [] { SETUP_ANGLE = 6; }, {6}},
      {"no angle unit 7", [] { SETUP_ANGLE = 7; }, {}},
      {"display 8", [] { SETUP_DISP = 8; }, {7}},
      {"display 9", [] { SETUP_DISP = 9; }, {8}},
      {"engineering", [] { IsSetupENGDisp = 1; }, {10}},
      {"mode 0x02 hides angle, format and engineering",
       [] {
         MODE_Main = 0x02;
         SETUP_ANGLE = 4;
         SETUP_DISP = 9;
         IsSetupENGDisp = 1;
       },
       {}},
      {"complex mode, form 1",
       [] {
         MODE_Main = 0xC4;
         IsSetupComplexDisp = 1;
       },
       {11}},
      {"complex mode, other form", [] { MODE_Main = 0xC4; }, {12}},
      {"complex equation results",
       [] {
         MODE_Main = 0x45;
         MODE_sub = 5;
         IsSetupEqnComplexResult = 1;
       },
       {12}},
      {"equation sub 6, form 1",
       [] {
         MODE_Main = 0x45;
         MODE_sub = 6;
         IsSetupEqnComplexResult = 1;
         IsSetupComplexDisp = 1;
       },
       {11}},
      {"simultaneous equations",
       [] {
         MODE_Main = 0x45;
         MODE_sub = 3;
         IsSetupEqnComplexResult = 1;
       },
       {}},
      {"real equation results",
       [] {
         MODE_Main = 0x45;
         MODE_sub = 4;
       },
       {}},
      {"manual simplification", [] { IsSetupSimpMAN = 1; }, {13}},
      {"manual simplification outside 0xC1",
       [] {
         IsSetupSimpMAN = 1;
         MODE_Main = 0xC4;
       },
       {12}},
      {"verify", [] { IsVerify = 1; }, {14}},
      {"arrow value 4", [] { YajirushiSymbol = 4; }, {16}},
      {"arrow bit 1", [] { YajirushiSymbol = 2; }, {17}},
      {"arrow bit 0", [] { YajirushiSymbol = 1; }, {18}},
      {"arrow bits 0 and 1", [] { YajirushiSymbol = 3; }, {17, 18}},
      {"arrow value 8", [] { YajirushiSymbol = 8; }, {19}},
      {"value 5 is bit 0 only", [] { YajirushiSymbol = 5; }, {18}},
      {"value 12 lights no arrow", [] { YajirushiSymbol = 12; }, {}},
      {"key functions limited", [] { StateInput = 0x41; }, {21}},
      {"battery", [] { BatteryState = 1; }, {22}},
      {"battery kept dark by state 2",
       [] {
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
         MODE_Main = 0x09;
         graph_view_id = 1;
         graph_show_fx = 1;
         graph_show_gx = 1;
         YajirushiSymbol = 4;
       },
       {9, 15}},
      {"graph screen, g(x) only",
       [] {
         MODE_Main = 0x09;
         graph_view_id = 1;
         graph_show_gx = 1;
       },
       {15}},
      {"graph list screen",
       [] {
         MODE_Main = 0x09;
         graph_show_fx = 1;
         YajirushiSymbol = 4;
       },
       {16}},
      {"graph words outside the graph",
       [] {
         graph_view_id = 1;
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
       {1, 4, 14, 22}},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = 0xC1;
    std::fill_n(emu::VRAM.Data(), 48, 0xFF);  // yesterday's row 0 and something on row 1
    std::fill_n(emu::VRAMUPPER.Data(), 48, 0xFF);
    emu::LcdArea.fill(0xEE);
    emu::HostMailbox.LcdPlane2.fill(0xEE);
    c.set();
    fw::DrawStatusIndicators();
    EXPECT_EQ(LitIn(emu::VRAM.Data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::VRAMUPPER.Data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::LcdArea.data()), c.lit) << c.what;
    EXPECT_EQ(LitIn(emu::HostMailbox.LcdPlane2.data()), c.lit) << c.what;
    EXPECT_EQ(emu::VRAM[24], 0xFF) << "row 1 stays";
    EXPECT_EQ(emu::LcdArea[24], 0xEE) << "only row 0 is copied";
    EXPECT_EQ(emu::LcdArea[32], 0xEE);
  }
}

}  // namespace

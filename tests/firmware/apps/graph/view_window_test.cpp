// The view window's checks, derived values and presets, run directly on a reset machine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/menu_codes.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::BcdText;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;

class ViewWindowTest : public dorvelle::test::MachineTest {};

// Only the four bounds are stored; dots and centres are left to the code under test.
void SetWindow(const char* xmin, const char* xmax, const char* ymin, const char* ymax) {
  fw::graph::Store(fw::graph_xmin, Num(xmin));
  fw::graph::Store(fw::graph_xmax, Num(xmax));
  fw::graph::Store(fw::graph_ymin, Num(ymin));
  fw::graph::Store(fw::graph_ymax, Num(ymax));
}

TEST_F(ViewWindowTest, ValuesOutsideTheOpenRangeOrSpecialAreRefusedAndRecorded) {
  const struct {
    const char* value;
    uint8_t status;
  } cases[] = {
      {"0", 0},
      {"9.9999999999999999999999e97", 0},
      {"-9.9999999999999999999999e97", 0},
      {"1e98", 4},
      {"-1e98", 4},
      {"5e99", 4},
      {"special:F3", 3},
      {"special:F2", 2},
      // A special value of kind 0 must not pass as an ordinary number.
      {"special:F0", 4},
  };
  for (const auto& c : cases) {
    // graph_last_err is cleared so the write is visible. Every call, the passing ones included,
    // records 0x100 plus its status. Special kinds 3 and 2 answer their kind, while kind 0 answers
    // 4, and ±1e98 itself lies outside the open range.
    fw::graph_last_err = 0;
    EXPECT_EQ(fw::CheckViewValue(Num(c.value)), c.status) << c.value;
    EXPECT_EQ(fw::graph_last_err, 0x100u + c.status) << c.value;
  }
}

// The dot is the width over 190 steps for x and 62 for y: 19/190 = 0.1, 6.2/62 = 0.1, 1/190 =
// 0.00526…, 1.8e98/190 = 9.47…e95. A strict call writes 0x200 plus its status and a loose one
// 0x100.
TEST_F(ViewWindowTest, DotSizesAreTheStepsOfTheRangeAndStrictChecksRefuseEmptyRanges) {
  const struct {
    uint8_t axis;
    const char *min, *max;
    bool strict;
    uint8_t status;
    const char* dot;  // written on 0
    uint16_t last_err;
  } cases[] = {
      {fw::AxisX, "-9.5", "9.5", true, 0, "0.1", 0x200},
      {fw::AxisY, "-3.1", "3.1", true, 0, "0.1", 0x200},
      {fw::AxisX, "0", "1", false, 0, "0.0052631578947368421052631", 0x100},
      // Xmin equal to Xmax: the editor keeps it, drawing refuses it.
      {fw::AxisX, "1", "1", false, 0, "0", 0x100},
      {fw::AxisX, "1", "1", true, 4, nullptr, 0x204},
      {fw::AxisY, "2", "1", true, 4, nullptr, 0x204},
      {fw::AxisX, "1e98", "2e97", false, 4, nullptr, 0x104},
      {fw::AxisX, "-9e97", "9e97", true, 0, "9.4736842105263157894736e95", 0x200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.min) + " .. " + c.max);
    // out starts at 123, so a refusal that leaves it unwritten can be told from a written dot.
    fw::BcdNumber out = Num("123");
    EXPECT_EQ(fw::ComputeDotSize(c.axis, Num(c.min), Num(c.max), c.strict, &out), c.status);
    EXPECT_EQ(fw::graph_last_err, c.last_err);
    EXPECT_TRUE(SameNumber(out, Num(c.dot != nullptr ? c.dot : "123")));
  }
}

// A width 1e84 under the bound 1e97 is thirteen orders down and is refused. Against 1, a width of
// 1e-11 passes and 1e-12 does not. A bound of order −20 keeps the range, since the width must lie
// far below both bounds. Each call writes 0x300 plus its status.
TEST_F(ViewWindowTest, ARangeMoreThanElevenOrdersBelowBothBoundsIsTooNarrow) {
  const struct {
    const char *min, *max;
    uint8_t status;
  } cases[] = {
      {"1e97", "1.0000000000001e97", 4},  // width 1e84
      {"1", "1.00000000001", 0},          // width 1e-11: eleven orders
      {"1", "1.000000000001", 4},         // twelve
      {"1e-20", "1.000000000001", 0},     // refused only when both bounds lie far above the width
      {"0", "1e-50", 0},                  // zero's order is 0
      {"-9.5", "9.5", 0},
      {"1", "special:F3", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fw::CheckRangeWidth(Num(c.min), Num(c.max)), c.status) << c.min << " .. " << c.max;
    EXPECT_EQ(fw::graph_last_err, 0x300u + c.status);
  }
}

TEST_F(ViewWindowTest, PreparingTheWindowSetsCentresAndDotsOrNamesTheFirstFailure) {
  // −2..6 gives centre 2 and dot 8/190, and −1..30 gives centre 14.5 and dot 31/62 = 0.5.
  SetWindow("-2", "6", "-1", "30");
  EXPECT_EQ(fw::PrepareViewWindow(), 0);
  EXPECT_TRUE(SameNumber(fw::graph::Load(fw::graph_center), Num("2")));
  EXPECT_TRUE(SameNumber(fw::graph::Load(fw::graph_center_y), Num("14.5")));
  EXPECT_TRUE(SameNumber(fw::graph::Load(fw::graph_dotx), Num("0.042105263157894736842105")));
  EXPECT_TRUE(SameNumber(fw::graph::Load(fw::graph_doty), Num("0.5")));

  // The y range is checked first; a refusal leaves the dot sizes as they were.
  SetWindow("1", "1", "1e97", "1.0000000000001e97");
  // Both ranges here are bad. The 0x304 from the width check shows that y went first, and dotx
  // keeps its earlier value.
  EXPECT_EQ(fw::PrepareViewWindow(), 4);
  EXPECT_EQ(fw::graph_last_err, 0x304u);
  EXPECT_TRUE(SameNumber(fw::graph::Load(fw::graph_dotx), Num("0.042105263157894736842105")));
  // With y fine, the empty x range is refused by the strict dot check with 0x204.
  SetWindow("1", "1", "-1", "1");
  EXPECT_EQ(fw::PrepareViewWindow(), 4);
  EXPECT_EQ(fw::graph_last_err, 0x204u);
}

// Xmax becomes Xmin plus 190 dots: −9.5 + 190 × 0.1 = 9.5. 190 × 1e96 = 1.9e98 passes 1e98, so the
// call answers 4 and out keeps its 7.
TEST_F(ViewWindowTest, TypedXdotMovesXmaxWhenTheResultIsAValidBound) {
  fw::BcdNumber out = Num("7");
  EXPECT_EQ(fw::SetXmaxFromDot(Num("-9.5"), Num("0.1"), &out), 0);
  EXPECT_TRUE(SameNumber(out, Num("9.5")));
  out = Num("7");
  EXPECT_EQ(fw::SetXmaxFromDot(Num("0"), Num("1e96"), &out), 4);
  EXPECT_TRUE(SameNumber(out, Num("7")));
}

TEST_F(ViewWindowTest, EntriesAreCheckedByScreenAndRow) {
  SetWindow("-9.5", "9.5", "-3.1", "3.1");
  const struct {
    uint16_t view, row;
    const char* value;
    uint8_t answer, status;
  } cases[] = {
      {2, 1, "9.5", 0, 0},  // Xmin equal to Xmax is accepted here
      {2, 1, "20", 0, 0},   // even above Xmax: only the value check is made
      {2, 1, "1e98", 1, 4}, {2, 2, "-9.5", 0, 0}, {2, 3, "-2", 0, 0},   {2, 5, "1e97", 0, 0},
      {2, 6, "0", 0, 0},    {2, 7, "-1", 0, 0},   {2, 4, "0.2", 0, 0},  {2, 4, "0", 1, 4},
      {2, 4, "-0.1", 1, 4}, {2, 4, "1e96", 1, 4},  // Xmax would leave the range
      {2, 0, "1", 1, 4},    {2, 8, "1", 1, 4},    {3, 0, "9.5", 0, 0},  {3, 0, "-9.5", 0, 0},
      {3, 0, "9.51", 1, 8}, {3, 0, "-10", 1, 8},  {4, 0, "1e50", 0, 0}, {4, 0, "1e98", 1, 4},
      {1, 0, "1", 1, 4},    {0, 0, "1", 1, 4},
  };
  for (const auto& c : cases) {
    // The view id and the selected row pick the check. Answer 1 goes with a non-zero status and
    // answer 0 with status 0. Rows 0 and 8 and views 0 and 1 refuse everything with 4. View 3 row
    // 0 takes only values inside −9.5..9.5 and answers 8 outside.
    fw::graph_view_id = c.view;
    fw::graph_selected_item_index = c.row;
    // status starts at 99, so each case shows that the call wrote it.
    uint8_t status = 99;
    EXPECT_EQ(fw::CheckGraphEntry(Num(c.value), status), c.answer)
        << c.view << "/" << c.row << " " << c.value;
    EXPECT_EQ(status, c.status) << c.view << "/" << c.row << " " << c.value;
  }
}

// The eight targets in the order ViewWindowTargets takes them.
struct PresetWindow {
  const char *xmin, *xmax, *xscale, *xdot, *ymin, *ymax, *yscale, *ydot;
};

void ExpectPreset(uint16_t item, uint8_t angle, const PresetWindow& w) {
  SCOPED_TRACE(testing::Message() << std::hex << item << " angle " << int{angle});
  fw::SETUP_ANGLE = angle;
  fw::BcdNumber v[8];
  // Every target is set to 77 first, so a target the preset leaves alone reads back as 77.
  for (auto& n : v) n = Num("77");
  fw::SetViewWindowPreset(item, fw::ViewWindowTargets{v[0].data(), v[1].data(), v[2].data(), v[3].data(),
                                                      v[4].data(), v[5].data(), v[6].data(), v[7].data()});
  const char* expected[8] = {w.xmin, w.xmax, w.xscale, w.xdot, w.ymin, w.ymax, w.yscale, w.ydot};
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(SameNumber(v[i], Num(expected[i]))) << "target " << i;
}

TEST_F(ViewWindowTest, PresetsWriteTheirWindowsWithTheDotsThatFollow) {
  // The dots follow from the bounds over 190 and 62 steps: 20/190 = 0.105…, 20/62 = 0.322…,
  // 1080/190 = 5.684…, 1200/190 = 6.315…, 3.2/62 = 0.0516…. The unknown item 0xED1D writes
  // nothing.
  ExpectPreset(fw::ViewWindowInitial, 4, {"-9.5", "9.5", "1", "0.1", "-3.1", "3.1", "1", "0.1"});
  ExpectPreset(
      fw::ViewWindowStandard, 4,
      {"-10", "10", "1", "0.10526315789473684210526", "-10", "10", "1", "0.32258064516129032258064"});
  ExpectPreset(
      fw::ViewWindowTrigonometric, 4,
      {"-540", "540", "90", "5.6842105263157894736842", "-1.6", "1.6", "0.5", "0.051612903225806451612903"});
  ExpectPreset(
      fw::ViewWindowTrigonometric, 6,
      {"-600", "600", "100", "6.3157894736842105263157", "-1.6", "1.6", "0.5", "0.051612903225806451612903"});
  // Another angle unit: only the y values; x and both dots stay.
  ExpectPreset(fw::ViewWindowTrigonometric, 7, {"77", "77", "77", "77", "-1.6", "1.6", "0.5", "77"});
  ExpectPreset(0xED1D, 4, {"77", "77", "77", "77", "77", "77", "77", "77"});
}

TEST_F(ViewWindowTest, TheTrigonometricPresetInRadiansGivesSixPiOver190) {
  fw::SETUP_ANGLE = 5;
  fw::BcdNumber v[8];
  fw::SetViewWindowPreset(fw::ViewWindowTrigonometric,
                          fw::ViewWindowTargets{v[0].data(), v[1].data(), v[2].data(), v[3].data(),
                                                v[4].data(), v[5].data(), v[6].data(), nullptr});
  // 6 pi / 190 = 0.09920818906073031279355715947... (mpmath, 40 digits): 20 digits agree.
  EXPECT_EQ(BcdText(v[3]).substr(0, 21), "9.9208189060730312793") << BcdText(v[3]);
  EXPECT_EQ(BcdText(v[1]).substr(0, 10), "9.42477796") << BcdText(v[1]);
  EXPECT_EQ(BcdText(v[2]).substr(0, 10), "1.57079632") << BcdText(v[2]);
}

}  // namespace

// The mapping between the plane and the screen, the scale marks and the moves of the
// window, on a reset machine with the initial window (x -9.5..9.5 by 0.1, y -3.1..3.1 by 0.1).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/view_window.h"
#include "firmware/apps/graph/zoom_pan.h"
#include "tests/firmware/apps/graph/graph_test_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using fw::graph::Load;
using fw::graph::Store;

// SetUp stores the initial window with centres 0 and scales 1, and several tests call it again so
// that each move starts from the initial window rather than from the result of the move before.
class PlotMappingTest : public dorvelle::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    SetWindow("-9.5", "9.5", "0.1", "-3.1", "3.1", "0.1");
    Store(fw::graph_center, Num("0"));
    Store(fw::graph_center_y, Num("0"));
    Store(fw::graph_scale_x, Num("1"));
    Store(fw::graph_scale_y, Num("1"));
  }
  // The dots are stored as given and not derived from the bounds, so a caller must pass dots that
  // match its bounds, as the 1/190 and 2/62 dots of the column test do.
  static void SetWindow(const char* xmin, const char* xmax, const char* xdot, const char* ymin,
                        const char* ymax, const char* ydot) {
    Store(fw::graph_xmin, Num(xmin));
    Store(fw::graph_xmax, Num(xmax));
    Store(fw::graph_dotx, Num(xdot));
    Store(fw::graph_ymin, Num(ymin));
    Store(fw::graph_ymax, Num(ymax));
    Store(fw::graph_doty, Num(ydot));
  }
};

// The expected columns fit (x − Xmin) / dot rounded half away from zero, plus 1: 0.05 gives 95.5 →
// 96 → column 97, and −0.05 gives 94.5 → 95 → 96. 9.55 gives 190.5 → 191 → 192, past the screen,
// so it comes back clamped to 191 with status 4.
TEST_F(PlotMappingTest, XValuesMapToColumnsHalfAwayFromZeroAndAreClampedOffTheWindow) {
  const struct {
    const char* x;
    uint8_t status;
    int column;
  } cases[] = {
      {"-9.5", 0, 1},   {"9.5", 0, 191},  {"0", 0, 96},          {"0.05", 0, 97}, {"-0.05", 0, 96},
      {"0.049", 0, 96}, {"9.54", 0, 191}, {"9.55", 4, 191},      {"-9.55", 4, 1}, {"-9.549", 0, 1},
      {"1e90", 4, 191}, {"-1e90", 4, 1},  {"special:F3", 3, -7},
  };
  for (const auto& c : cases) {
    // The column starts at −7, so a call that writes nothing is visible, as for the special value,
    // which answers its kind 3.
    int column = -7;
    EXPECT_EQ(fw::XToColumn(Num(c.x), column), c.status) << c.x;
    EXPECT_EQ(column, c.column) << c.x;
  }
}

// The expected rows fit 63 − round((y − Ymin) / dot): 0.05 gives 31.5 → 32 → row 31. Rows just off
// the screen come back unclamped with status 4 (3.15 → 0, 50 → −468). Far ones stop at −818 and
// 882: 90 would give −868 and −90 would give 932.
TEST_F(PlotMappingTest, YValuesMapToRowsClampedFarOffTheScreen) {
  const struct {
    const char* y;
    uint8_t status;
    int32_t row;
  } cases[] = {
      {"3.1", 0, 1},     {"-3.1", 0, 63},  {"0", 0, 32},      {"0.05", 0, 31},       {"-0.05", 0, 32},
      {"3.15", 4, 0},    {"-3.15", 4, 64}, {"50", 4, -468},   {"-90", 4, 882},       {"90", 4, -818},
      {"1000", 4, -818}, {"-200", 4, 882}, {"1e95", 4, -818}, {"special:F3", 3, -7},
  };
  for (const auto& c : cases) {
    int32_t row = -7;
    EXPECT_EQ(fw::YToRow(Num(c.y), row), c.status) << c.y;
    EXPECT_EQ(row, c.row) << c.y;
  }
}

// Column n is Xmin plus n − 1 dots, except that column 191 gives Xmax itself. Columns outside
// 1..191 answer status 8 and leave x at the 5 it held.
TEST_F(PlotMappingTest, ColumnsGiveTheirXAndTheEndsExactly) {
  // A window whose dot does not reach Xmax exactly from Xmin: the last column is Xmax itself.
  SetWindow("0", "1", "0.0052631578947368421052631", "-1", "1", "0.032258064516129032258064");
  const struct {
    int column;
    uint8_t status;
    const char* x;
  } cases[] = {
      {1, 0, "0"},
      {191, 0, "1"},
      {2, 0, "0.0052631578947368421052631"},
      {190, 0, "0.99473684210526315789472"} /* 189 dots, cut */,
      {0, 8, "5"},
      {192, 8, "5"},
      {-1, 8, "5"},
  };
  for (const auto& c : cases) {
    fw::BcdNumber x = Num("5");
    EXPECT_EQ(fw::ColumnToX(c.column, x), c.status) << c.column;
    EXPECT_TRUE(SameNumber(x, Num(c.x))) << c.column;
  }
}

// With Xmin −9.5 and dot 0.1, column c holds −9.5 + (c − 1) × 0.1, so the multiples of scale 1
// fall on columns 6, 16, …, 186 (−9 … 9). Row r holds 3.1 − (r − 1) × 0.1, so rows 2 … 62 hold 3 …
// −3.
TEST_F(PlotMappingTest, ScaleMarksFallOnTheMultiplesOfTheScaleOrEverywhereWhenDenser) {
  dorvelle::test::GraphTestHost host;
  ASSERT_EQ(fw::ComputeScaleMarks(fw::AxisX), 0);
  for (int c = 0; c < 192; ++c) EXPECT_EQ(fw::grid_x[c], (c >= 6 && (c - 6) % 10 == 0) ? 1 : 0) << c;
  ASSERT_EQ(fw::ComputeScaleMarks(fw::AxisY), 0);
  for (int r = 0; r < 64; ++r)
    EXPECT_EQ(fw::grid_y[r], (r >= 2 && r <= 62 && (r - 2) % 10 == 0) ? 1 : 0) << r;
  // A scale below the dot size marks every column, index 0 included; no scale marks none.
  Store(fw::graph_scale_x, Num("0.05"));
  ASSERT_EQ(fw::ComputeScaleMarks(fw::AxisX), 0);
  for (int c = 0; c < 192; ++c) EXPECT_EQ(fw::grid_x[c], 1) << c;
  Store(fw::graph_scale_y, Num("0"));
  ASSERT_EQ(fw::ComputeScaleMarks(fw::AxisY), 0);
  for (int r = 0; r < 64; ++r) EXPECT_EQ(fw::grid_y[r], 0) << r;
  // The first multiple not below a negative minimum that is not one: -9.5 / 2 -> -8.
  Store(fw::graph_scale_x, Num("2"));
  ASSERT_EQ(fw::ComputeScaleMarks(fw::AxisX), 0);
  EXPECT_EQ(fw::grid_x[16], 1);  // x = -8
  EXPECT_EQ(fw::grid_x[6], 0);   // x = -9
}

// The windows tests/oracle/graph_plot.py computes for the moves of the initial window.
void ExpectOracleWindow(const std::string& name) {
  // The table is scanned on each call, and the first row whose first field is window and whose
  // second is the name is taken. Fields 2 to 7 hold the six values in the order of areas. A name
  // that never matches is reported through ADD_FAILURE, so the test goes on.
  for (const auto& row : dorvelle::test::ReadOracleTable("graph_plot.txt")) {
    if (row.fields[0] != "window" || row.fields[1] != name) continue;
    const emu::RamArea* areas[] = {&fw::graph_xmin, &fw::graph_xmax, &fw::graph_dotx,
                                   &fw::graph_ymin, &fw::graph_ymax, &fw::graph_doty};
    for (int i = 0; i < 6; ++i)
      EXPECT_TRUE(SameNumber(Load(*areas[i]), *fw::ParseBcdDecimal(row.fields[2 + i]))) << name << " " << i;
    return;
  }
  ADD_FAILURE() << "no window " << name;
}

TEST_F(PlotMappingTest, ZoomAndPanMoveTheWindowAsTheModelSays) {
  fw::graph_zoom_factor = 2;
  EXPECT_EQ(fw::ZoomViewWindow(fw::ZoomInKey), 0);
  EXPECT_EQ(fw::graph_operation, fw::PlotFull);
  ExpectOracleWindow("initial_zoom_in_2");
  SetUp();
  fw::graph_zoom_factor = 10;
  EXPECT_EQ(fw::ZoomViewWindow(fw::ZoomOutKey), 0);
  ExpectOracleWindow("initial_zoom_out_10");
  SetUp();
  // Any factor word but 2 and 3 zooms by 10.
  fw::graph_zoom_factor = 7;
  EXPECT_EQ(fw::ZoomViewWindow(fw::ZoomOutKey), 0);
  // Factor 7 must give the same window as factor 10, and the shared oracle row checks this.
  ExpectOracleWindow("initial_zoom_out_10");

  // Each key code is paired with the plot kind it must set and the oracle window it must give.
  const struct {
    uint16_t key;
    uint16_t operation;
    const char* window;
  } pans[] = {{0xFC1E, fw::PlotPanRight, "initial_right"},
              {0xFC1F, fw::PlotPanLeft, "initial_left"},
              {0xFC1C, fw::PlotPanUp, "initial_up"}};
  for (const auto& p : pans) {
    SetUp();
    EXPECT_EQ(fw::PanViewWindow(p.key), 0);
    EXPECT_EQ(fw::graph_operation, p.operation);
    ExpectOracleWindow(p.window);
  }
  SetUp();
  // graph_operation is set to 5 first, so the change to PlotNothing for a key that is not a pan is
  // visible.
  fw::graph_operation = 5;
  EXPECT_EQ(fw::PanViewWindow(0xA6), 0);
  EXPECT_EQ(fw::graph_operation, fw::PlotNothing);
}

// Each up pan adds 12 to graph_pan_y. After 63 presses (756) the store is still shifted, and the
// 64th press (768) asks for a full plot instead, yet the counter keeps counting, as the check on
// 12 × i shows. The down pans mirror this from 0 down to −768.
TEST_F(PlotMappingTest, VerticalPansShiftTheStoreUntil756RowsThenPlotAfresh) {
  for (int i = 1; i <= 64; ++i) {
    ASSERT_EQ(fw::PanViewWindow(0xFC1C), 0);
    EXPECT_EQ(fw::graph_pan_y.Get(), 12 * i);
    EXPECT_EQ(fw::graph_operation, i <= 63 ? fw::PlotPanUp : fw::PlotFull) << i;
  }
  // The counter is reset by hand, so the down pans start from zero.
  fw::graph_pan_y = 0;
  for (int i = 1; i <= 64; ++i) {
    ASSERT_EQ(fw::PanViewWindow(0xFC1D), 0);
    EXPECT_EQ(fw::graph_operation, i <= 63 ? fw::PlotPanDown : fw::PlotFull) << i;
  }
  EXPECT_EQ(fw::graph_pan_y.Get(), -768);
}

TEST_F(PlotMappingTest, RefusedMovesKeepTheWindow) {
  // A pan that takes Xmax past 1E98; a zoom out whose y bounds would.
  SetWindow("9.7e97", "9.99e97", "1.5263157894736842105263e94", "-3.1", "3.1", "0.1");
  // The refused pan answers 4 and leaves both graph_operation and Xmax as they were.
  fw::graph_operation = 5;
  EXPECT_EQ(fw::PanViewWindow(0xFC1E), 4);
  EXPECT_EQ(fw::graph_operation, 5u) << "a refused pan leaves the plot kind";
  EXPECT_TRUE(SameNumber(Load(fw::graph_xmax), Num("9.99e97")));

  // A refused zoom out, unlike the pan, sets PlotRedraw. It also keeps the x bounds, although
  // −1..1 alone could be widened.
  SetWindow("-1", "1", "0.010526315789473684210526", "-9e97", "9e97", "2.9032258064516129032258e96");
  fw::graph_zoom_factor = 2;
  fw::graph_operation = 0;
  EXPECT_EQ(fw::ZoomViewWindow(fw::ZoomOutKey), 4);
  EXPECT_EQ(fw::graph_operation, fw::PlotRedraw);
  EXPECT_TRUE(SameNumber(Load(fw::graph_xmin), Num("-1")));
  EXPECT_TRUE(SameNumber(Load(fw::graph_ymax), Num("9e97")));
}

// A constant keeps the height of 6.2 and centres it on the value: 2 gives −1.1..5.1 and 1 gives
// −2.1..4.1. The special value, with nothing plotted, leaves −3.1..3.1.
TEST_F(PlotMappingTest, TheFittedYRangeFollowsThePlottedValues) {
  const struct {
    const char *low, *high;
    uint8_t status;
    const char *ymin, *ymax;
    uint16_t operation;
  } cases[] = {
      {"-0.5", "0.8", 0, "-0.5", "0.8", fw::PlotFull},
      {"2", "2", 0, "-1.1", "5.1", fw::PlotFull},  // a constant: the height kept, centred on it
      {"special:F3", "special:F3", 0, "-3.1", "3.1", fw::PlotFull},  // nothing plotted
      {"1", "1", 0, "-2.1", "4.1", fw::PlotFull},
  };
  for (const auto& c : cases) {
    SetUp();
    Store(fw::graph_autozoom_ymin, Num(c.low));
    Store(fw::graph_autozoom_ymax, Num(c.high));
    EXPECT_EQ(fw::RescaleViewWindow(), c.status) << c.low;
    EXPECT_TRUE(SameNumber(Load(fw::graph_ymin), Num(c.ymin))) << c.low;
    EXPECT_TRUE(SameNumber(Load(fw::graph_ymax), Num(c.ymax))) << c.low;
    EXPECT_EQ(fw::graph_operation, c.operation);
  }
  // A y range the strict check refuses: the window stays and the screen is redrawn.
  SetUp();
  Store(fw::graph_autozoom_ymin, Num("-9.99e97"));
  Store(fw::graph_autozoom_ymax, Num("9.99e97"));
  EXPECT_EQ(fw::RescaleViewWindow(), 0) << "a wide range still has a valid dot size";
  SetUp();
  // With the window already at ±9.99e97, a constant of 9e97 keeps that height centred on itself,
  // which would put Ymax near 1.9e98, past 1e98. The move is refused with 4, PlotRedraw is set and
  // Ymin stays.
  Store(fw::graph_ymin, Num("-9.99e97"));
  Store(fw::graph_ymax, Num("9.99e97"));
  Store(fw::graph_autozoom_ymin, Num("9e97"));
  Store(fw::graph_autozoom_ymax, Num("9e97"));
  EXPECT_EQ(fw::RescaleViewWindow(), 4);
  EXPECT_EQ(fw::graph_operation, fw::PlotRedraw);
  EXPECT_TRUE(SameNumber(Load(fw::graph_ymin), Num("-9.99e97")));
}

}  // namespace

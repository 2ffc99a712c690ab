// The column store of the plotted functions, the curves drawn from it and the plot
// requests, run directly on a reset machine with the initial window (x -9.5..9.5 by 0.1,
// y -3.1..3.1 by 0.1).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_indicators.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_plot.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/errors.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/firmware/apps/graph/graph_test_host.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::GraphTestHost;
using dorvelle::test::Num;
using fw::graph::Store;

// Token bytes for building definitions in the function table; Open and Close bracket a
// subexpression, as in the 1 / (x - x) case.
constexpr uint8_t X = 0x47;
constexpr uint8_t One = 0x31;
constexpr uint8_t Divide = 0xA9;
constexpr uint8_t Minus = 0xA7;
constexpr uint8_t Open = 0x60;
constexpr uint8_t Close = 0xD0;

class FunctionColumnsTest : public dorvelle::test::MachineTest {
 protected:
  // This window maps column c to x = -9.5 + 0.1 (c - 1), so columns 1, 96 and 191 hold x -9.5, 0
  // and 9.5. Rows follow row = 63 - (y - ymin) / doty, so y -2 lands on row 63 - 11 = 52.
  void SetUp() override {
    MachineTest::SetUp();
    Store(fw::graph_xmin, Num("-9.5"));
    Store(fw::graph_xmax, Num("9.5"));
    Store(fw::graph_dotx, Num("0.1"));
    Store(fw::graph_ymin, Num("-3.1"));
    Store(fw::graph_ymax, Num("3.1"));
    Store(fw::graph_doty, Num("0.1"));
    Store(fw::graph_scale_x, Num("1"));
    Store(fw::graph_scale_y, Num("1"));
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
  }
  // The whole table is zeroed before copying because the token list carries no terminator and
  // relies on the zero byte after it; f is then marked as shown.
  static void Define(std::initializer_list<uint8_t> tokens) {
    std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size());
    std::copy(tokens.begin(), tokens.end(), emu::TBL_FX_KEEP.Data());
    fw::graph_show_fx = 1;
  }
  // A pixel's grey level 0-3 is plane1's bit plus twice plane2's bit, eight pixels per byte with
  // the leftmost in the high bit; for x 91 that is byte 11 of the row and bit 0x10.
  static int Grey(int x, int y) {
    const fw::PagePlanes page = fw::FirstPage();
    const int at = y * fw::kPageRowBytes + x / 8;
    const int bit = 0x80 >> (x % 8);
    return ((page.plane1[at] & bit) ? 1 : 0) + ((page.plane2[at] & bit) ? 2 : 0);
  }
  // Counts pixels of any nonzero grey in an inclusive rectangle; the default rows 1-63 leave row 0
  // out.
  static int LitInColumns(int from, int to, int first_row = 1, int last_row = 63) {
    int lit = 0;
    for (int x = from; x <= to; ++x)
      for (int y = first_row; y <= last_row; ++y) lit += Grey(x, y) != 0;
    return lit;
  }
};

TEST_F(FunctionColumnsTest, TheReciprocalIsNotJoinedAcrossItsAsymptoteButReachesTheBorders) {
  GraphTestHost host;
  Define({One, Divide, X});
  // Entry 0 of err_fx holds the store's fill state rather than a column; fresh makes the update
  // compute, after which it reads odd columns only.
  fw::err_fx[0] = fw::StoreFresh;
  ASSERT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), 0);
  EXPECT_EQ(fw::PlottedStatus(fw::GraphF, 0), fw::StoreOddColumns);
  // Status 4 goes with rows off the screen (65, 132, -68) and 0 with rows 1-63. For column 95, x =
  // -0.1 gives y = -10 and row 63 - (-10 + 3.1) / 0.1 = 132.
  const struct {
    int column;
    uint8_t status;
    int32_t row;
  } columns[] = {
      {91, 0, 52},   // x -0.5, y -2
      {93, 4, 65},   // y -3.33...
      {95, 4, 132},  // y -10
      {97, 4, -68},  // y 10
      {101, 0, 12},  // y 2
      {191, 0, 31},  // y 0.10526...: row 63 - 32
  };
  for (const auto& c : columns) {
    EXPECT_EQ(fw::PlottedStatus(fw::GraphF, c.column), c.status) << c.column;
    EXPECT_EQ(fw::PlottedRow(fw::GraphF, c.column), c.row) << c.column;
  }
  EXPECT_EQ(fw::PlottedStatus(fw::GraphF, 96), 0) << "the even column is not computed";
  // There are 96 odd columns from 1 to 191, each polled once before it and once in its evaluation.
  EXPECT_EQ(host.BreakPolls(), 2 * 96) << "a poll before each column and each evaluation";

  // The page and the line counter are cleared so the checks below see only the redrawn curve.
  fw::ClearVram(fw::ClearFirstPage);
  fw::graph_lineCount = 0;
  ASSERT_EQ(fw::DrawFunctionCurve(fw::GraphF, fw::PlotRedraw, 3), 0);
  EXPECT_EQ(LitInColumns(94, 98), 0) << "nothing crosses the asymptote";
  EXPECT_GT(LitInColumns(91, 93, 63, 63), 0) << "the left branch reaches the bottom";
  EXPECT_GT(LitInColumns(99, 101, 1, 1), 0) << "the right branch reaches the top";
  EXPECT_EQ(Grey(91, 52), 3);
  EXPECT_EQ(host.Pauses(), 0) << "a redraw does not pause";
}

TEST_F(FunctionColumnsTest, AGrowingCurvePausesAfterEachPointAndStopsAtABreak) {
  {
    GraphTestHost host;
    Define({X});
    fw::err_fx[0] = fw::StoreFresh;
    ASSERT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), 0);
    // Polls are counted from here so that only those of the drawing are compared.
    const int polls = host.BreakPolls();
    ASSERT_EQ(fw::DrawFunctionCurve(fw::GraphF, fw::PlotFull, 3), 0);
    // y = x lies on the screen for x -3.1..3.1: the odd columns 65-127, then the line to the
    // first point above the screen.
    EXPECT_EQ(host.Pauses(), 33);
    // One poll per odd column, 96 of them, whether or not its point is on the screen.
    EXPECT_EQ(host.BreakPolls() - polls, 96);
  }
  {
    // With a count, the host makes its polls report a break, and the draw stops with BreakError.
    GraphTestHost host(5);
    EXPECT_EQ(fw::DrawFunctionCurve(fw::GraphF, fw::PlotFull, 3), fw::BreakError);
    EXPECT_EQ(fw::LastKey, 0x1004u);
  }
  {
    GraphTestHost host(3);
    EXPECT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), fw::BreakError);
    EXPECT_EQ(host.BreakPolls(), 3) << "the break ends the computation; no second pass starts";
  }
}

TEST_F(FunctionColumnsTest, EvaluationFailuresEndTheComputationWhileMathErrorsLeaveAColumnEmpty) {
  GraphTestHost host;
  // Undefined: the first column fails, nothing evaluated, so the even pass runs and fails too.
  std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size());
  fw::graph_show_fx = 1;
  fw::err_fx[0] = fw::StoreFresh;
  EXPECT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), 15);
  // 1 / (x - x): a math error everywhere; every column is tried and none has a value.
  Define({One, Divide, Open, X, Minus, X, Close});
  // ymax is marked invalid beforehand, so the last check shows that no column's value reached the
  // y range.
  Store(fw::graph_autozoom_ymax, fw::BcdInvalidValue);
  EXPECT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), 0);
  EXPECT_EQ(fw::PlottedStatus(fw::GraphF, 0), fw::StoreAllColumns);
  for (int c = 1; c <= 191; ++c) ASSERT_EQ(fw::PlottedStatus(fw::GraphF, c), fw::ColumnNoValue) << c;
  EXPECT_TRUE(fw::graph::IsSpecial(fw::graph::Load(fw::graph_autozoom_ymax))) << "no y range yet";
}

TEST_F(FunctionColumnsTest, TheStackGuardKeepsRoomForTheEvaluator) {
  GraphTestHost host;
  Define({X});
  const uint16_t sp = emu::Regs.SP;
  fw::BcdNumber y{};
  // A stack pointer one byte short of the reserve above the floor is already refused with
  // MemoryError.
  emu::Regs.SP = static_cast<uint16_t>(emu::StackFloor + fw::EvaluationStackReserve - 1);
  EXPECT_EQ(fw::EvaluateForPlot(fw::GraphF, Num("2"), y), fw::MemoryError);
  emu::Regs.SP = static_cast<uint16_t>(emu::StackFloor - 2);  // below the floor: wraps, refused
  EXPECT_EQ(fw::EvaluateForPlot(fw::GraphF, Num("2"), y), fw::MemoryError);
  emu::Regs.SP = sp;
  EXPECT_EQ(fw::EvaluateForPlot(fw::GraphF, Num("2"), y), 0);
  EXPECT_TRUE(dorvelle::test::SameNumber(y, Num("2")));
  EXPECT_EQ(fw::EvaluateForPlot(fw::GraphF, Num("special:F3"), y), 3);
  EXPECT_EQ(y[0], 0xF3);
}

TEST_F(FunctionColumnsTest, TheYRangeCollectsTheSmallestAndLargestValidValue) {
  Store(fw::graph_autozoom_ymin, fw::BcdInvalidValue);
  Store(fw::graph_autozoom_ymax, fw::BcdInvalidValue);
  // Both 1e98 and -1e99 are left out of the range, and the repeated 5 changes nothing, so -1 and 5
  // remain.
  for (const char* y : {"2", "5", "-1", "1e98", "3", "-1e99", "5"}) fw::UpdateYRange(Num(y));
  EXPECT_TRUE(dorvelle::test::SameNumber(fw::graph::Load(fw::graph_autozoom_ymin), Num("-1")));
  EXPECT_TRUE(dorvelle::test::SameNumber(fw::graph::Load(fw::graph_autozoom_ymax), Num("5")));
}

// The cases show 0xFC1C adding 12 to stored rows and 0xFC1D subtracting 12. Status 4 is set when a
// row leaves 1-63 and cleared when it comes back, while a status 3 column keeps its row.
TEST_F(FunctionColumnsTest, StoredRowsShiftByTwelveOnTheStepOfTheStore) {
  const struct {
    uint8_t fill;
    uint16_t key;
    int column;
    uint8_t status;
    int32_t row;
    uint8_t new_status;
    int32_t new_row;
  } cases[] = {
      {1, 0xFC1C, 1, 0, 60, 4, 72},
      {1, 0xFC1C, 3, 4, -5, 0, 7},
      {1, 0xFC1C, 5, 3, 10, 3, 10},
      {1, 0xFC1C, 2, 0, 10, 0, 10},  // even columns belong to no odd-only store
      {2, 0xFC1C, 2, 0, 10, 0, 22},
      {2, 0xFC1D, 4, 0, 10, 4, -2},
      {7, 0xFC1D, 2, 0, 10, 0, 10},  // a fill outside 0-2 counts as odd columns only
      {1, 0xFC1D, 191, 4, -818, 4, -830},
  };
  for (const auto& c : cases) {
    // The fill state in entry 0 decides which columns shift: 1 covers odd columns, 2 all columns,
    // and 7 is treated as 1.
    fw::err_fx[0] = c.fill;
    fw::err_fx[c.column] = c.status;
    const auto row = static_cast<uint32_t>(c.row);
    // Rows are stored as four little-endian bytes at 4 * column, so -5 becomes FB FF FF FF.
    for (int i = 0; i < 4; ++i) fw::loc_y_fx[4 * c.column + i] = static_cast<uint8_t>(row >> (8 * i));
    fw::ShiftPlottedRows(fw::GraphF, c.key);
    EXPECT_EQ(fw::PlottedStatus(fw::GraphF, c.column), c.new_status) << c.column << " fill " << int{c.fill};
    EXPECT_EQ(fw::PlottedRow(fw::GraphF, c.column), c.new_row) << c.column << " fill " << int{c.fill};
  }
}

// Each style draws on row 10 from column 1 to 12, and only row 10 is inspected.
TEST_F(FunctionColumnsTest, StyledLinesStepAsTheLineRoutineAndRefuseFarPoints) {
  struct Case {
    uint8_t style;
    std::vector<int> lit_columns;  // of row 10, x 1..12, for a line from (1, 10) to (12, 10)
  };
  const Case cases[] = {
      {fw::LineStyleThin, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {fw::LineStyleDotted, {1, 3, 5, 7, 9, 11}},
      // A 2 x 2 block up and left of every fourth point; the first stays off column 0.
      {fw::LineStyleBroken, {1, 4, 5, 8, 9}},
      {fw::LineStyleThick, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    fw::ClearVram(fw::ClearFirstPage);
    fw::graph_lineCount = 0;
    fw::DrawStyledLine(1, 10, 12, 10, c.style, 3);
    std::vector<int> lit;
    for (int x = 0; x <= 14; ++x)
      if (Grey(x, 10) != 0) lit.push_back(x);
    EXPECT_EQ(lit, c.lit_columns) << "style " << int{c.style};
    // Twelve steps for columns 1 to 12 in every style, whether or not a point is lit.
    EXPECT_EQ(fw::graph_lineCount, 12u);
  }
  // A steep line to a far point: one dot on each row down to the border.
  fw::ClearVram(fw::ClearFirstPage);
  fw::graph_lineCount = 0;
  // Row -818 lies far above the screen; only rows 1-32, between the start and the top border, are
  // checked.
  fw::DrawStyledLine(1, 32, 3, -818, fw::LineStyleThin, 3);
  for (int y = 1; y <= 32; ++y) EXPECT_EQ(LitInColumns(1, 3, y, y), 1) << y;
  // Refused: a start right of the window, an end outside its columns, a row past -1574..1638.
  for (const auto& l : {std::vector<int>{192, 10, 12, 10},
                        {1, 10, 192, 10},
                        {1, 10, 0, 10},
                        {1, 1639, 3, 10},
                        {1, 10, 3, -1575}}) {
    fw::ClearVram(fw::ClearFirstPage);
    fw::graph_lineCount = 0;
    fw::DrawStyledLine(l[0], l[1], l[2], l[3], fw::LineStyleThin, 3);
    EXPECT_EQ(LitInColumns(0, 191), 0) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
  fw::graph_lineCount = 0;
  // The limit itself is accepted: -1574 draws where -1575 was refused.
  fw::DrawStyledLine(1, 10, 3, -1574, fw::LineStyleThin, 3);
  EXPECT_GT(LitInColumns(0, 191), 0);
}

TEST_F(FunctionColumnsTest, PlotRequestsRefuseABadWindowAndKeepTrackOfTheFullStore) {
  GraphTestHost host;
  Define({X});
  fw::graph_all_cal = 1;
  Store(fw::graph_xmax, Num("-9.5"));  // Xmin = Xmax
  EXPECT_EQ(fw::PlotGraph(fw::PlotFull), 4);
  EXPECT_EQ(fw::graph_all_cal, 0u);
  Store(fw::graph_xmax, Num("9.5"));
  // ComputeOnly and Full set graph_all_cal and PanRight clears it. PanUp, Redraw, Nothing and kind
  // 9 leave the value they were given unchanged.
  const struct {
    uint16_t kind;
    uint16_t all_cal_before, all_cal_after;
  } kinds[] = {{fw::PlotComputeOnly, 0, 1},
               {fw::PlotPanRight, 1, 0},
               {fw::PlotFull, 0, 1},
               {fw::PlotPanUp, 1, 1},
               {fw::PlotRedraw, 0, 0},
               {fw::PlotNothing, 1, 1},
               {9, 0, 0}};
  for (const auto& k : kinds) {
    fw::graph_all_cal = k.all_cal_before;
    EXPECT_EQ(fw::PlotGraph(k.kind), 0) << k.kind;
    EXPECT_EQ(fw::graph_all_cal, k.all_cal_after) << k.kind;
  }
  // Kind 7 computes without drawing: the page stays as it was.
  fw::ClearVram(fw::ClearFirstPage);
  fw::PlotGraph(fw::PlotComputeOnly);
  EXPECT_EQ(LitInColumns(0, 191), 0);
  EXPECT_EQ(fw::PlottedStatus(fw::GraphF, 65), 0);
  // x = 0 falls on column 96, and y = 0 on row 63 - (0 + 3.1) / 0.1 = 32.
  EXPECT_EQ(fw::graph_y_axis.Get(), 96);
  EXPECT_EQ(fw::graph_x_axis.Get(), 32);
  // x = 0 exactly at Xmax is the last column; just beyond it there is no y axis.
  Store(fw::graph_xmin, Num("-1"));
  Store(fw::graph_xmax, Num("0"));
  ASSERT_EQ(fw::PlotGraph(fw::PlotComputeOnly), 0);
  EXPECT_EQ(fw::graph_y_axis.Get(), 191);
  Store(fw::graph_xmax, Num("-0.01"));
  ASSERT_EQ(fw::PlotGraph(fw::PlotComputeOnly), 0);
  EXPECT_EQ(fw::graph_y_axis.Get(), 192);
}

TEST_F(FunctionColumnsTest, ArrowIndicatorsShowWhereShownFunctionsLeaveTheWindow) {
  struct Case {
    const char* what;
    uint16_t show_f, show_g;
    uint8_t fill;
    std::vector<int> column_status;  // column, status, row triples for f
    std::vector<int> lit;
  };
  const Case cases[] = {
      {"a fresh store", 1, 0, 0, {1, 0, 10}, {}},
      {"values in the first and last columns", 1, 0, 1, {1, 0, 10, 191, 4, 70}, {16, 17, 19}},
      {"above the screen", 1, 0, 1, {51, 4, -3}, {18}},
      {"hidden", 0, 0, 1, {1, 0, 10, 51, 4, -3}, {}},
      {"no value in the last column", 1, 0, 1, {191, 3, 10}, {}},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::graph_show_fx = c.show_f;
    fw::graph_show_gx = c.show_g;
    // Every column starts with no value, so only the listed triples count.
    std::memset(fw::err_fx.Data(), fw::ColumnNoValue, fw::err_fx.Size());
    fw::err_fx[0] = c.fill;
    // The condition i + 2 < size + 1 stops at the last full triple and, unlike size - 2, cannot
    // wrap on an empty list.
    for (std::size_t i = 0; i + 2 < c.column_status.size() + 1; i += 3) {
      const int column = c.column_status[i];
      fw::err_fx[column] = static_cast<uint8_t>(c.column_status[i + 1]);
      const auto row = static_cast<uint32_t>(c.column_status[i + 2]);
      for (int b = 0; b < 4; ++b) fw::loc_y_fx[4 * column + b] = static_cast<uint8_t>(row >> (8 * b));
    }
    // The arrows are looked for in bit 0 of the first 24 VRAM bytes, so just those bytes of both
    // planes are cleared.
    std::memset(emu::VRAM.Data(), 0, 24);
    std::memset(emu::VRAMUPPER.Data(), 0, 24);
    fw::DrawGraphArrowIndicators();
    std::vector<int> lit;
    for (int k = 0; k < 24; ++k)
      if (emu::VRAM[k] & 1) lit.push_back(k);
    EXPECT_EQ(lit, c.lit) << c.what;
  }
}

TEST_F(FunctionColumnsTest, AxisLabelsChangeOnlyTheirBoxesBesideTheAxes) {
  GraphTestHost host;
  Define({X});
  fw::graph_axis_on = 1;
  // Each plot runs the full kind on the same machine and returns rows 1-63 as one flat row-major
  // list, 192 values per row.
  const auto plot = [](uint16_t labels) {
    fw::graph_label_on = labels;
    EXPECT_EQ(fw::PlotGraph(fw::PlotFull), 0);
    std::vector<int> page;
    for (int y = 1; y < 64; ++y)
      for (int x = 0; x < 192; ++x) page.push_back(Grey(x, y));
    return page;
  };
  const std::vector<int> without = plot(0);
  const std::vector<int> with = plot(1);
  // The axes cross at column 96, row 32: the x beside the x axis's right end above it, the
  // y right of the y axis's top, the o left under the origin.
  struct Box {
    int x, y;
    bool changed = false;
  };
  Box boxes[] = {{185, 21}, {98, 1}, {88, 33}};
  for (int y = 1; y < 64; ++y) {
    for (int x = 0; x < 192; ++x) {
      // The flat list starts at row 1, hence y - 1.
      const std::size_t at = static_cast<std::size_t>((y - 1) * 192 + x);
      if (with[at] == without[at]) continue;
      bool inside = false;
      for (Box& b : boxes) {
        // Each box is 7 pixels wide and 10 high from its corner; every change must fall in some
        // box, and every box must change.
        if (x >= b.x && x < b.x + 7 && y >= b.y && y < b.y + 10) {
          inside = true;
          b.changed = true;
        }
      }
      EXPECT_TRUE(inside) << x << "," << y;
    }
  }
  for (const Box& b : boxes) EXPECT_TRUE(b.changed) << b.x << "," << b.y;
  // The axis below the screen: the x label at row 52, no origin.
  Store(fw::graph_ymin, Num("1"));
  Store(fw::graph_ymax, Num("5"));
  fw::graph_label_on = 1;
  ASSERT_EQ(fw::PlotGraph(fw::PlotFull), 0);
  int lit = 0;
  for (int y = 52; y < 62; ++y)
    for (int x = 185; x < 192; ++x) lit += Grey(x, y) != 0;
  EXPECT_GT(lit, 0);
}

TEST_F(FunctionColumnsTest, AHorizontalPanEvaluatesOnlyTheNewOddColumnsAndAVerticalOneNone) {
  GraphTestHost host;
  Define({X});
  fw::err_fx[0] = fw::StoreFresh;
  ASSERT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotFull), 0);
  const int32_t row_of_column_13 = fw::PlottedRow(fw::GraphF, 13);
  // Both bounds move right by 1.2, which is twelve columns, so column 13's old point becomes
  // column 1.
  Store(fw::graph_xmin, Num("-8.3"));
  Store(fw::graph_xmax, Num("10.7"));
  const int before = host.BreakPolls();
  ASSERT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotPanRight), 0);
  // One poll before each column and one in each evaluation: columns 181-191, six of them.
  EXPECT_EQ(host.BreakPolls() - before, 12);
  EXPECT_EQ(fw::PlottedRow(fw::GraphF, 1), row_of_column_13);
  const int after = host.BreakPolls();
  ASSERT_EQ(fw::UpdateFunctionColumns(fw::GraphF, fw::PlotPanUp), 0);
  EXPECT_EQ(host.BreakPolls(), after);
  // A vertical pan evaluates nothing and only moves the stored rows by 12, matching the shift by
  // twelve tested above.
  EXPECT_EQ(fw::PlottedRow(fw::GraphF, 1), row_of_column_13 + 12);
}

}  // namespace

// Tangent lines and their equations, and the trace cursor's steps, on a reset machine with
// the initial window (x -9.5..9.5 by 0.1, y -3.1..3.1 by 0.1).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_overlay.h"
#include "firmware/apps/graph/graph_trace.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "tests/firmware/apps/graph/graph_test_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::Num;
using fw::graph::Store;

class GraphTraceTest : public dorvelle::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Store(fw::graph_xmin, Num("-9.5"));
    Store(fw::graph_xmax, Num("9.5"));
    Store(fw::graph_dotx, Num("0.1"));
    Store(fw::graph_ymin, Num("-3.1"));
    Store(fw::graph_ymax, Num("3.1"));
    Store(fw::graph_doty, Num("0.1"));
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
    fw::ClearVram(fw::ClearFirstPage);
  }
  static std::string Equation() {
    return std::string(reinterpret_cast<const char*>(fw::Y_Keep.Data()));
  }
  static bool Lit(int x, int y) {
    const fw::PagePlanes page = fw::FirstPage();
    return (page.plane1[y * fw::kPageRowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
  }
  // The lit pixels of rows 1-63 as (column, row) pairs.
  static std::vector<std::pair<int, int>> LitPixels() {
    std::vector<std::pair<int, int>> lit;
    for (int y = 1; y < 64; ++y)
      for (int x = 0; x < 192; ++x)
        if (Lit(x, y)) lit.emplace_back(x, y);
    return lit;
  }
};

// Values are written as the calculator shows them: decimal comma, 0x60 for a negative sign;
// the intercept's own sign is "-" or "+".
TEST_F(GraphTraceTest, TheEquationTextFollowsTheSlopeAndTheInterceptsSign) {
  const struct {
    const char* m;
    const char* b;
    bool with_slope;
    std::string text;
  } cases[] = {
      {"-1", "-2", true, "\x60\x10-2"}, {"1", "0", true, "\x10"},     {"0", "0", false, "0"},
      {"2", "3", true, "2\x10+3"},      {"2", "-1", true, "2\x10-1"}, {"0", "-1.5", false, "-1,5"},
      {"0", "4", false, "4"},           {"-3", "0", true, "\x60" "3\x10"},
  };
  for (const auto& c : cases) {
    fw::FormatTangentEquation(Num(c.m), Num(c.b), c.with_slope);
    EXPECT_EQ(Equation(), c.text) << c.m << " " << c.b;
  }
  // A long slope is cut to six characters before the letter x.
  fw::FormatTangentEquation(Num("1.23456789"), Num("0"), true);
  const std::string text = Equation();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\x10');
  EXPECT_LE(text.size(), 7u);
  EXPECT_EQ(fw::Y_Keep[fw::Y_Keep.Size() - 1], 0u);
}

TEST_F(GraphTraceTest, FlatSteepAndMissingTangentsAreDrawnAsTheirKind) {
  dorvelle::test::GraphTestHost host;
  // Flat: row 22 (y = 1) from column 1 to 191, the equation the value of y.
  EXPECT_EQ(fw::DrawTangentLine(Num("0"), Num("1"), Num("0")), 0);
  std::vector<std::pair<int, int>> flat;
  for (int x = 1; x <= 191; ++x) flat.emplace_back(x, 22);
  std::sort(flat.begin(), flat.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
  EXPECT_EQ(LitPixels(), flat);
  EXPECT_EQ(Equation(), "1");

  // Steep: both ends inside the window less than a third of a dot apart: column 96 all up.
  fw::ClearVram(fw::ClearFirstPage);
  EXPECT_EQ(fw::DrawTangentLine(Num("0"), Num("0"), Num("1000")), 0);
  std::vector<std::pair<int, int>> steep;
  for (int y = 1; y <= 63; ++y) steep.emplace_back(96, y);
  EXPECT_EQ(LitPixels(), steep);

  // y = x + 50 never enters the window.
  fw::ClearVram(fw::ClearFirstPage);
  EXPECT_EQ(fw::DrawTangentLine(Num("0"), Num("50"), Num("1")), fw::TangentOffScreen);
  EXPECT_TRUE(LitPixels().empty());

  // y = x: from the odd column below y = -3.1 to the odd column past y = 3.1.
  EXPECT_EQ(fw::DrawTangentLine(Num("0"), Num("0"), Num("1")), 0);
  const auto line = LitPixels();
  ASSERT_FALSE(line.empty());
  EXPECT_TRUE(Lit(96, 32));
  EXPECT_TRUE(Lit(65, 63));   // x = -3.1
  EXPECT_TRUE(Lit(127, 1));   // x = 3.1
}

TEST_F(GraphTraceTest, TheCursorStepsToTheNextColumnAndTangentsStopAtTheEdges) {
  dorvelle::test::GraphTestHost host;
  const struct {
    uint16_t key;
    int column;
    const char* x;
    uint16_t item;
    uint8_t status;
    int to;
    const char* to_x;
  } cases[] = {
      {0xFC1E, 96, "0", 0xED04, 0, 97, "0.1"},      {0xFC1F, 96, "0", 0xED04, 0, 95, "-0.1"},
      {0xFC1E, 99, "0.25", 0xED04, 0, 99, "0.3"},   {0xFC1F, 99, "0.25", 0xED04, 0, 98, "0.2"},
      {0xFC1E, 191, "9.5", 0xED06, fw::TraceNoMove, 191, "9.5"},
      {0xFC1F, 1, "-9.5", 0xED06, fw::TraceNoMove, 1, "-9.5"},
      {0xFC1E, 190, "9.4", 0xED06, 0, 191, "9.5"},
  };
  for (const auto& c : cases) {
    int column = c.column;
    fw::BcdNumber x = Num(c.x);
    EXPECT_EQ(fw::TraceStep(c.key, column, x, c.item), c.status) << c.column << " " << c.x;
    EXPECT_EQ(column, c.to) << c.column << " " << c.x;
    EXPECT_EQ(x, Num(c.to_x)) << c.column << " " << c.x;
  }
}

// Each picture of tests/oracle/graph_tangent.py drawn on a cleared page, row for row.
TEST_F(GraphTraceTest, TangentPixelsMatchTheModel) {
  dorvelle::test::GraphTestHost host;
  std::string name;
  std::vector<std::string> rows;
  const auto check = [&] {
    if (name.empty()) return;
    for (int y = 1; y < 64; ++y) {
      std::string art(192, '-');
      const fw::PagePlanes page = fw::FirstPage();
      for (int x = 0; x < 192; ++x) {
        const int at = y * fw::kPageRowBytes + x / 8;
        const int bit = 0x80 >> (x % 8);
        art[static_cast<std::size_t>(x)] = "-.o#"[((page.plane1[at] & bit) ? 1 : 0) + ((page.plane2[at] & bit) ? 2 : 0)];
      }
      EXPECT_EQ(art, rows[static_cast<std::size_t>(y - 1)]) << name << ", row " << y;
    }
  };
  int pictures = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("graph_tangent.txt")) {
    if (row.fields[0] != "picture") {
      rows.push_back(row.fields[0]);
      continue;
    }
    check();
    name = row.fields[1];
    rows.clear();
    ++pictures;
    fw::ClearVram(fw::ClearFirstPage);
    fw::GradationType = 3;
    EXPECT_EQ(fw::DrawTangentLine(Num(row.fields[2]), Num(row.fields[3]), Num(row.fields[4])), 0) << name;
  }
  check();
  EXPECT_EQ(pictures, 6);
}

// A text box that would pass the right edge is cleared up to it (a box off the page would
// not be cleared at all and the text would be drawn over the curves).
TEST_F(GraphTraceTest, ATextBoxReachingTheRightEdgeIsStillCleared) {
  const fw::PagePlanes page = fw::FirstPage();
  for (int y = 40; y <= 54; ++y) {
    std::memset(page.plane1 + y * fw::kPageRowBytes, 0xFF, fw::kPageRowBytes);
    std::memset(page.plane2 + y * fw::kPageRowBytes, 0xFF, fw::kPageRowBytes);
  }
  fw::DrawBoxedSmallText(150, 42, std::string_view("ABCDEFGHIJ"));
  for (int x = 150; x < 192; ++x) EXPECT_FALSE(Lit(x, 42)) << x;  // the box's top row, above the glyphs
  EXPECT_TRUE(Lit(149, 42));
  EXPECT_TRUE(Lit(160, 41));
  EXPECT_TRUE(Lit(160, 53));
}

}  // namespace

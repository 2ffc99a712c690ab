// The graph's tools on the running machine from a fresh RAM image: definitions typed on the
// list screen, G-Solve, trace and the free cursor reached by keys, the results read from the
// variable slots x (7) and y (8); expected points from tests/oracle/graph_solve.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/expected_screen.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using Keys = std::vector<const char*>;

const std::map<std::string, std::string>& Expected() {
  static const auto table = [] {
    std::map<std::string, std::string> t;
    for (const auto& row : dorvelle::test::ReadOracleTable("graph_solve.txt")) t[row.fields[0]] = row.fields[1];
    return t;
  }();
  return table;
}

fw::BcdNumber Slot(fw::VariableSlot slot) {
  fw::BcdNumber n{};
  std::memcpy(n.data(), fw::VariableSlotRe(slot).Data(), fw::BcdBytes);
  return n;
}

fw::BcdNumber Number(const char* text) {
  return *fw::ParseBcdDecimal(text);
}

void Type(MachineHarness& machine, const Keys& keys) {
  for (const char* key : keys) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle(std::chrono::milliseconds(60000)));
}

// A fresh machine on the graph screen with f (and g when given) drawn, radians.
void DrawGraph(MachineHarness& machine, const Keys& f, const Keys& g = {}) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  Type(machine, {"→", "→", "→", "→", "OK"});
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeGraph);
  fw::graph_label_on = 0;
  fw::SETUP_ANGLE = 5;
  Keys keys{"OK", "OK"};
  keys.insert(keys.end(), f.begin(), f.end());
  keys.push_back("OK");
  if (g.empty()) {
    keys.push_back("↓");
  } else {
    keys.insert(keys.end(), {"OK", "OK"});
    keys.insert(keys.end(), g.begin(), g.end());
    keys.push_back("OK");
  }
  keys.push_back("OK");
  Type(machine, keys);
  ASSERT_EQ(fw::graph_view_id, 1u);
}

void ExpectX(const std::string& name, long double relative) {
  const std::string& text = Expected().at(name);
  const long double tolerance = relative * std::max(1.0L, std::fabs(std::stold(text)));
  EXPECT_LE(dorvelle::test::AbsoluteError(Slot(fw::VariableSlot::X), text), tolerance) << name;
}

constexpr const char* Root[] = {"TOOLS", "↓", "OK", "OK"};
constexpr const char* Trace[] = {"TOOLS", "↓", "↓", "OK"};

TEST(GraphToolsOnMachineTest, GSolveStepsThroughTheRootsOfASquareMinusTwo) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2", "-", "2"});
  Type(machine, Keys(std::begin(Root), std::end(Root)));
  EXPECT_EQ(fw::NowKeyCode, 0u);
  ExpectX("root_x2m2_0", 1e-13L);
  EXPECT_EQ(Slot(fw::VariableSlot::Y), fw::BcdNumber{});
  Type(machine, {"→"});
  ExpectX("root_x2m2_1", 1e-13L);
  Type(machine, {"→"});  // none further: the same root again
  ExpectX("root_x2m2_1", 1e-13L);
  Type(machine, {"←"});
  ExpectX("root_x2m2_0", 1e-13L);
  Type(machine, {"BACK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
}

TEST(GraphToolsOnMachineTest, GSolveItemsFindTurningPointsCrossingsAndGivenValues) {
  {
    MachineHarness machine;
    DrawGraph(machine, {"sin", "x", ")"});
    Type(machine, {"TOOLS", "↓", "OK", "↓", "OK"});  // Max
    EXPECT_LE(dorvelle::test::AbsoluteError(Slot(fw::VariableSlot::X), Expected().at("max_sin_0")), 1e-9L);
    Type(machine, {"→"});
    EXPECT_LE(dorvelle::test::AbsoluteError(Slot(fw::VariableSlot::X), Expected().at("max_sin_1")), 1e-9L);
    EXPECT_LE(dorvelle::test::AbsoluteError(Slot(fw::VariableSlot::Y), "1"), 1e-15L);
  }
  {
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2"}, {"x", "+", "2"});
    Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "OK"});  // intersection
    EXPECT_EQ(Slot(fw::VariableSlot::X), Number("-1"));
    EXPECT_EQ(Slot(fw::VariableSlot::Y), Number("1"));
    Type(machine, {"→"});
    EXPECT_EQ(Slot(fw::VariableSlot::X), Number("2"));
    EXPECT_EQ(Slot(fw::VariableSlot::Y), Number("4"));
  }
  {
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2", "-", "2"});
    Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "OK"});  // y-Icept
    EXPECT_EQ(Slot(fw::VariableSlot::X), fw::BcdNumber{});
    EXPECT_EQ(Slot(fw::VariableSlot::Y), Number("-2"));
  }
  {
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2"});
    // x-Cal: y = 2 typed on the entry screen, then confirmed on its second line.
    Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "↓", "↓", "OK", "2", "OK", "OK"});
    ExpectX("xcal_0", 1e-13L);
    Type(machine, {"→"});
    ExpectX("xcal_1", 1e-13L);
  }
  {
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2"});
    Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "↓", "OK", "1", ".", "5", "OK", "OK"});  // y-Cal
    EXPECT_EQ(Slot(fw::VariableSlot::X), Number("1.5"));
    EXPECT_EQ(Slot(fw::VariableSlot::Y), Number("2.25"));
  }
}

}  // namespace

namespace {

constexpr const char* NoSolution = "Can*t Solve!";

struct ErrorCase {
  const char* name;
  Keys f;
  Keys keys;
  const char* report;
};

TEST(GraphToolsOnMachineTest, SearchesWithoutASolutionOrStoppedByACShowTheirErrors) {
  const ErrorCase cases[] = {
      {"Max of a constant", {"2"}, {"TOOLS", "↓", "OK", "↓", "OK"}, NoSolution},
      {"Min of a constant", {"2"}, {"TOOLS", "↓", "OK", "↓", "↓", "OK"}, NoSolution},
      {"intersection with g undefined", {"x", "x^2"}, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "OK"}, NoSolution},
      {"root of a positive square", {"x", "x^2", "+", "1"}, {"TOOLS", "↓", "OK", "OK"}, NoSolution},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MachineHarness machine;
    DrawGraph(machine, c.f);
    Type(machine, c.keys);
    EXPECT_EQ(machine.ReportText(), c.report);
    Type(machine, {"OK"});
    EXPECT_EQ(fw::graph_view_id, 1u) << "back on the graph screen";
  }
  {
    // y-Icept with the y axis left of the window.
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2", "-", "2"});
    std::memcpy(fw::graph_xmin.Data(), Number("1").data(), fw::BcdBytes);
    Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "OK"});
    EXPECT_EQ(machine.ReportText(), NoSolution);
  }
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2", "-", "2"});
  Type(machine, {"TOOLS", "↓", "OK"});
  machine.PressWithKeyBehind("OK", "AC");
  ASSERT_TRUE(machine.WaitUntilIdle(std::chrono::milliseconds(60000)));
  EXPECT_EQ(machine.ReportText(), "ACBREAK");
  Type(machine, {"OK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
  // The same behind the key that starts a trace pass.
  Type(machine, Keys(std::begin(Trace), std::end(Trace)));
  machine.PressWithKeyBehind("→", "AC");
  ASSERT_TRUE(machine.WaitUntilIdle(std::chrono::milliseconds(60000)));
  EXPECT_EQ(machine.ReportText(), "ACBREAK");
}

}  // namespace

namespace {

constexpr const char* Tangent[] = {"TOOLS", "↓", "↓", "↓", "↓", "↓", "OK"};

void ExpectPoint(const char* x, const char* y) {
  EXPECT_EQ(Slot(fw::VariableSlot::X), Number(x)) << x;
  EXPECT_EQ(Slot(fw::VariableSlot::Y), Number(y)) << y;
}

TEST(GraphToolsOnMachineTest, TraceStepsAlongASquareAndPansAtTheRightEdge) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  fw::graph_derivative_on = 1;
  Type(machine, Keys(std::begin(Trace), std::end(Trace)));
  ExpectPoint("0", "0");
  Type(machine, {"→", "→", "→", "→", "→"});
  ExpectPoint("0.5", "0.25");
  // A typed x between columns: right goes to the column on its right, left to its left.
  Type(machine, {"x", "0", ".", "2", "5", "OK", "OK"});
  ExpectPoint("0.25", "0.0625");
  Type(machine, {"→"});
  ExpectPoint("0.3", "0.09");
  Type(machine, {"x", "0", ".", "2", "5", "OK", "OK", "←"});
  ExpectPoint("0.2", "0.04");
  // Up and down do nothing with one function shown.
  Type(machine, {"↑", "↓"});
  ExpectPoint("0.2", "0.04");
  // From column 98 to 191 and one more: the window pans 12 dots and the cursor stands at 180.
  Type(machine, Keys(93, "→"));
  ExpectPoint("9.5", "90.25");
  Type(machine, {"→"});
  EXPECT_EQ(Slot(fw::VariableSlot::X), Number("9.6"));
  EXPECT_EQ(fw::graph::Load(fw::graph_xmin), Number("-8.3"));
  Type(machine, {"BACK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
}

TEST(GraphToolsOnMachineTest, TangentsShowTheirEquationAndStayInsideTheWindow) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  fw::graph_derivative_on = 1;
  Type(machine, Keys(std::begin(Tangent), std::end(Tangent)));
  Type(machine, {"x", "1", "OK", "OK", "OK"});
  ExpectPoint("1", "1");
  const std::vector<uint8_t> two_x_minus_one{'2', 0x10, '-', '1', 0};
  EXPECT_EQ(std::vector<uint8_t>(fw::Y_Keep.Data(), fw::Y_Keep.Data() + 5), two_x_minus_one);
  Type(machine, {"x", "0", "OK", "OK", "OK"});
  EXPECT_EQ(fw::Y_Keep[0], '0');
  EXPECT_EQ(fw::Y_Keep[1], 0);
  // The tangent tool does not pan: column 191 is the last.
  Type(machine, Keys(100, "→"));
  ExpectPoint("9.5", "90.25");
  EXPECT_EQ(fw::graph::Load(fw::graph_xmin), Number("-9.5"));
  Type(machine, {"AC"});
}

}  // namespace

namespace {

constexpr const char* FreeCursor[] = {"TOOLS", "↓", "↓", "↓", "↓", "OK"};

TEST(GraphToolsOnMachineTest, TheFreeCursorShowsThePlanePointAndPicksTheZoomCentre) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  Type(machine, Keys(std::begin(FreeCursor), std::end(FreeCursor)));
  EXPECT_EQ(fw::graph_view_id, 1u);
  // The coordinates are drawn, not stored: compare the text line with the centre's.
  const std::string centre = machine.ScreenArt(53, 11);
  Type(machine, {"→", "↑"});
  EXPECT_NE(machine.ScreenArt(53, 11), centre);
  Type(machine, {"←", "↓"});
  EXPECT_EQ(machine.ScreenArt(53, 11), centre);
  // At the top edge up is ignored without a redraw: the screen stays as it is.
  Type(machine, Keys(31, "↑"));
  const std::string top = machine.ScreenArt();
  Type(machine, {"↑"});
  EXPECT_EQ(machine.ScreenArt(), top);
  Type(machine, {"BACK"});

  // Zoom in from the tools list with the cursor ten dots right of the centre: x = 1.
  Type(machine, {"TOOLS", "↓", "↓", "↓", "OK", "↓", "OK", "→", "→", "→", "→", "→", "→", "→", "→", "→", "→", "OK"});
  EXPECT_EQ(fw::graph::Load(fw::graph_center), Number("1"));
  EXPECT_EQ(fw::graph::Load(fw::graph_xmin), Number("-3.75"));
  EXPECT_EQ(fw::graph::Load(fw::graph_xmax), Number("5.75"));
  EXPECT_EQ(fw::graph::Load(fw::graph_ymin), Number("-1.55"));
  EXPECT_EQ(fw::graph::Load(fw::graph_ymax), Number("1.55"));
}

}  // namespace

namespace {

TEST(GraphToolsOnMachineTest, GSolveAsksWhichFunctionWhenBothAreShown) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2", "-", "2"}, {"x", "-", "1"});
  Type(machine, Keys(std::begin(Root), std::end(Root)));
  const std::string f_chosen = machine.ScreenArt();
  Type(machine, {"↓"});
  EXPECT_NE(machine.ScreenArt(), f_chosen) << "g highlighted";
  Type(machine, {"OK"});
  EXPECT_EQ(Slot(fw::VariableSlot::X), Number("1"));
  Type(machine, {"BACK", "TOOLS", "↓", "OK", "OK", "OK"});
  ExpectX("root_x2m2_0", 1e-13L);
}

TEST(GraphToolsOnMachineTest, TheSlopeLineShowsForTurningPointsOnly) {
  for (const bool max : {false, true}) {
    std::string screens[2];
    for (const int derivative : {0, 1}) {
      MachineHarness machine;
      DrawGraph(machine, {"sin", "x", ")"});
      fw::graph_derivative_on = static_cast<uint16_t>(derivative);
      Type(machine, max ? Keys{"TOOLS", "↓", "OK", "↓", "OK"} : Keys(std::begin(Root), std::end(Root)));
      screens[derivative] = machine.ScreenArt(42, 11);
    }
    if (max) {
      EXPECT_NE(screens[0], screens[1]) << "Max shows dy/dx";
    } else {
      EXPECT_EQ(screens[0], screens[1]) << "Root does not";
    }
  }
}

TEST(GraphToolsOnMachineTest, GivenValuesAreAskedAgainByTheXKeyAndCheckedAgainstTheWindow) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "↓", "↓", "OK", "2", "OK", "OK", "→"});
  ExpectX("xcal_1", 1e-13L);
  // The x key asks for y again and the search starts over at Xmin.
  Type(machine, {"x", "2", "OK", "OK"});
  ExpectX("xcal_0", 1e-13L);
  Type(machine, {"BACK"});
  // y-Cal refuses an x outside the window on the entry screen.
  Type(machine, {"TOOLS", "↓", "OK", "↓", "↓", "↓", "↓", "↓", "OK", "2", "0", "OK"});
  EXPECT_EQ(machine.ReportText(), "ArgumentERROR");
}

}  // namespace

namespace {

TEST(GraphToolsOnMachineTest, TraceOnTheSineGivesItsValueInEveryColumnItPasses) {
  MachineHarness machine;
  DrawGraph(machine, {"sin", "x", ")"});
  Type(machine, Keys(std::begin(Trace), std::end(Trace)));
  Type(machine, Keys(95, "←"));
  for (int column = 1; column <= 191; ++column) {
    if (column > 1) Type(machine, {"→"});
    const std::string& expected = Expected().at("sin_" + std::to_string(column - 1));
    const long double tolerance = std::max(1e-21L, 1e-19L * std::fabs(std::stold(expected)));
    EXPECT_LE(dorvelle::test::AbsoluteError(Slot(fw::VariableSlot::Y), expected), tolerance) << column;
  }
}

}  // namespace

namespace {

// The screen after marking tangents at the given columns of x² (from column 96, in order;
// a repeated column marks the same point again) and then stepping once to the right.
std::string TangentsMarkedAt(const std::vector<int>& columns) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  Keys keys(std::begin(Tangent), std::end(Tangent));
  int at = 96;
  for (const int column : columns) {
    for (; at < column; ++at) keys.push_back("→");
    keys.push_back("OK");
  }
  keys.push_back("→");
  Type(machine, keys);
  return machine.ScreenArt();
}

TEST(GraphToolsOnMachineTest, TenTangentsAreKeptAndTheSamePointIsMarkedOnce) {
  const std::vector<int> ten{96, 99, 102, 105, 108, 111, 114, 117, 120, 123};
  std::vector<int> eleven = ten;
  eleven.push_back(126);
  // The eleventh is drawn when marked but not kept: one step on, the screen is the ten's.
  EXPECT_EQ(TangentsMarkedAt(eleven), [&] {
    MachineHarness machine;
    DrawGraph(machine, {"x", "x^2"});
    Keys keys(std::begin(Tangent), std::end(Tangent));
    for (int at = 96, i = 0; i < 10; ++i) {
      for (; at < ten[static_cast<std::size_t>(i)]; ++at) keys.push_back("→");
      keys.push_back("OK");
    }
    for (int i = 0; i < 4; ++i) keys.push_back("→");
    Type(machine, keys);
    return machine.ScreenArt();
  }());
  // Marking 96 twice keeps one record, so a tenth distinct tangent still fits.
  const std::vector<int> ten_distinct{96, 99, 102, 105, 108, 111, 114, 117, 120, 126};
  std::vector<int> twice = ten_distinct;
  twice.insert(twice.begin(), 96);
  EXPECT_EQ(TangentsMarkedAt(twice), TangentsMarkedAt(ten_distinct));
  EXPECT_NE(TangentsMarkedAt(ten_distinct), TangentsMarkedAt({96, 99, 102, 105, 108, 111, 114, 117, 120}))
      << "a kept tangent shows after the step";
}

}  // namespace

namespace {

struct ToolRow {
  const char* caption;  // UTF-8, as a French reader reads it
  bool opens_list;      // drawn with the sub-menu mark
};

// The tools list as its rows should read, the cursor row inverted.
std::string ExpectedToolRows(const std::vector<ToolRow>& rows, int cursor) {
  return dorvelle::test::ExpectedScreenArt([&] {
    for (int t = 0; t < static_cast<int>(rows.size()); ++t) {
      std::string text;
      EXPECT_TRUE(fw::Utf8ToCalcText(rows[t].caption, text)) << rows[t].caption;
      fw::DrawMessageText(0, 16 * t + 2, text);
      if (rows[t].opens_list) {
        fw::GradationType = 2;
        fw::DrawGlyph(176, 16 * t + 2, fw::kCharSubMenuMark);
        fw::GradationType = 3;
      }
    }
    fw::bWriteType = 3;
    fw::FillRect(0, 16 * cursor + 1, 188, 15, 1);
  });
}

// Whether any dot of the 11-dot cell at x of the row drawn at y is lit in the shown art,
// whose first line is the screen's row 1.
bool CellLit(const std::string& art, int x, int y) {
  std::vector<std::string> lines;
  std::istringstream in(art);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  for (int row = y; row < y + 13; ++row)
    for (int column = x; column < x + 11; ++column)
      if (row - 1 < static_cast<int>(lines.size()) && column < static_cast<int>(lines[row - 1].size()) &&
          lines[row - 1][column] != ' ')
        return true;
  return false;
}

TEST(GraphToolsOnMachineTest, TheToolsListNamesEachToolByWhatItDoes) {
  MachineHarness machine;
  DrawGraph(machine, {"x", "x^2"});
  const auto shown = [&] { return dorvelle::test::ShownScreenArt(machine.Pixels()); };
  const std::vector<ToolRow> top{
      {"Fenêtre", false}, {"Résol. graph.", true}, {"Suivre la courbe", false}, {"Zoom", true}};
  const std::vector<ToolRow> tangent_row{
      {"Suivre la courbe", false}, {"Zoom", true}, {"Curseur libre", false}, {"Tangente", false}};
  Type(machine, {"TOOLS"});
  EXPECT_EQ(shown(), ExpectedToolRows(top, 0));
  // A row that opens a list: its caption, a blank cell, then the mark at x 176.
  for (int row : {1, 3}) {
    SCOPED_TRACE(top[static_cast<std::size_t>(row)].caption);
    const int y = 16 * row + 2;
    EXPECT_TRUE(CellLit(shown(), 0, y));
    EXPECT_FALSE(CellLit(shown(), 165, y)) << shown();
    EXPECT_TRUE(CellLit(shown(), 176, y));
  }
  Type(machine, {"↓", "↓", "↓", "↓", "↓"});
  EXPECT_EQ(shown(), ExpectedToolRows(tangent_row, 3));
  // The row named for the tangent runs the tangent: an execute key there records one.
  Type(machine, {"OK", "x", "1", "OK", "OK", "OK"});
  const std::vector<uint8_t> two_x_minus_one{'2', 0x10, '-', '1', 0};
  EXPECT_EQ(std::vector<uint8_t>(fw::Y_Keep.Data(), fw::Y_Keep.Data() + 5), two_x_minus_one);
}

}  // namespace

// The graph application on the running machine from a fresh RAM image: a definition typed
// on the list screen, plotted, panned and zoomed, the screen compared with the pictures and
// windows of tests/oracle/graph_plot.py.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::ReadOracleTable;

struct OraclePictures {
  std::map<std::string, std::vector<std::string>> pictures;  // rows 1-63
  std::map<std::string, std::vector<std::string>> windows;   // xmin xmax xdot ymin ymax ydot
};

const OraclePictures& Oracle() {
  static const OraclePictures oracle = [] {
    OraclePictures o;
    std::vector<std::string>* picture = nullptr;
    for (const auto& row : ReadOracleTable("graph_plot.txt")) {
      if (row.fields[0] == "window") {
        o.windows[row.fields[1]] = {row.fields.begin() + 2, row.fields.end()};
      } else if (row.fields[0] == "picture") {
        picture = &o.pictures[row.fields[1]];
      } else if (picture != nullptr) {
        picture->push_back(row.fields[0]);
      }
    }
    return o;
  }();
  return oracle;
}

// Rows 1-63 of the screen as the oracle writes them: 192 characters, '-' for a clear pixel.
std::vector<std::string> ScreenRows(const MachineHarness& machine) {
  const std::string art = machine.ScreenArt(1, 63);
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (rows.size() < 63) {
    const std::size_t end = art.find('\n', start);
    std::string line = art.substr(start, end == std::string::npos ? std::string::npos : end - start);
    line.resize(192, ' ');
    for (char& c : line)
      if (c == ' ') c = '-';
    rows.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  rows.resize(63, std::string(192, '-'));
  return rows;
}

void ExpectPicture(const MachineHarness& machine, const std::string& name) {
  const auto found = Oracle().pictures.find(name);
  ASSERT_NE(found, Oracle().pictures.end()) << name;
  ASSERT_EQ(found->second.size(), 63u) << name;
  const std::vector<std::string> rows = ScreenRows(machine);
  for (std::size_t r = 0; r < 63; ++r) EXPECT_EQ(rows[r], found->second[r]) << name << ", row " << r + 1;
}

fw::BcdNumber RamNumber(const emu::RamArea& area) {
  fw::BcdNumber n{};
  std::memcpy(n.data(), area.Data(), fw::BcdBytes);
  return n;
}

void ExpectWindow(const std::string& name) {
  const auto found = Oracle().windows.find(name);
  ASSERT_NE(found, Oracle().windows.end()) << name;
  const emu::RamArea* areas[] = {&fw::graph_xmin, &fw::graph_xmax, &fw::graph_dotx,
                                 &fw::graph_ymin, &fw::graph_ymax, &fw::graph_doty};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto expected = fw::ParseBcdDecimal(found->second[i]);
    ASSERT_TRUE(expected.has_value()) << found->second[i];
    EXPECT_EQ(RamNumber(*areas[i]), *expected) << name << ", value " << i << " (" << found->second[i] << ")";
  }
}

void Type(MachineHarness& machine, std::initializer_list<const char*> keys) {
  for (const char* key : keys) machine.Press(key);
  ASSERT_TRUE(machine.WaitUntilIdle(std::chrono::milliseconds(30000)));
}

// A fresh machine in the graph application's list screen, axis labels off (the pictures
// carry no glyphs).
void EnterGraph(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  Type(machine, {"→", "→", "→", "→", "OK"});
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeGraph);
  fw::graph_label_on = 0;
}

TEST(GraphOnMachineTest, ASquareTypedOnTheListIsPlottedPannedAndZoomedAsTheModelSays) {
  MachineHarness machine;
  EnterGraph(machine);
  EXPECT_EQ(fw::graph_view_id, 0u);
  Type(machine, {"OK", "OK", "x", "x^2", "OK"});
  EXPECT_NE(emu::TBL_FX_KEEP[0], 0u);
  EXPECT_EQ(fw::graph_show_fx, 1u);

  Type(machine, {"↓", "OK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
  ExpectWindow("initial");
  ExpectPicture(machine, "x2_initial");

  Type(machine, {"→"});
  ExpectWindow("initial_right");
  ExpectPicture(machine, "x2_initial_right");
  Type(machine, {"←"});
  ExpectWindow("initial");
  ExpectPicture(machine, "x2_initial");

  Type(machine, {"+"});
  ExpectWindow("initial_zoom_in_2");
  Type(machine, {"-"});
  ExpectWindow("initial");
  ExpectPicture(machine, "x2_initial");

  Type(machine, {"BACK"});
  EXPECT_EQ(fw::graph_view_id, 0u);
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeGraph);
}

TEST(GraphOnMachineTest, TheStandardPresetChosenFromTheGraphScreenReturnsToTheListAndIsPlotted) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "x", "x^2", "OK", "↓", "OK"});
  ASSERT_EQ(fw::graph_view_id, 1u);
  // TOOLS, the view window, its title row's preset list, the third preset.
  Type(machine, {"TOOLS", "OK"});
  EXPECT_EQ(fw::graph_view_id, 2u);
  Type(machine, {"OK", "↓", "↓", "OK"});
  ExpectWindow("standard");
  Type(machine, {"↓"});
  EXPECT_EQ(fw::graph_selected_item_index, 2u) << "the preset moved the cursor down from the title";
  Type(machine, {"BACK"});
  EXPECT_EQ(fw::graph_view_id, 0u) << "a changed window goes back to the list";
  Type(machine, {"↑", "OK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
  ExpectPicture(machine, "x2_standard");
}

TEST(GraphOnMachineTest, ANegatedSquareIsPlottedAndDelClearsAndHidesIt) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "-", "x", "x^2", "OK"});
  EXPECT_EQ(fw::graph_show_fx, 1u);
  Type(machine, {"↓", "OK"});
  ExpectPicture(machine, "-x2_initial");
  Type(machine, {"BACK"});
  EXPECT_EQ(fw::graph_view_id, 0u);
  Type(machine, {"DEL"});
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0u);
  EXPECT_EQ(fw::graph_show_fx, 0u);
  // Nothing to draw: the draw line's OK does nothing.
  Type(machine, {"↑", "OK"});
  EXPECT_EQ(fw::graph_view_id, 0u);
  Type(machine, {"BACK"});
  EXPECT_NE(machine.Variable("StateMain"), 0u) << "BACK on the list leaves the mode";
}

TEST(GraphOnMachineTest, AnAcQueuedBehindTheDrawKeyBreaksThePlotAndTheListComesBack) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "x", "x^2", "OK", "↓"});
  machine.Press("OK");
  // The plot pauses 5 ms after each of its points, so it is still running when the AC
  // arrives; the AC must not be queued before the OK has been taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto ac = dorvelle::test::KeyPairOf(35);
  machine.Control().PushKey(ac.bKI, ac.bKO);
  ASSERT_TRUE(machine.WaitUntilIdle(std::chrono::milliseconds(30000)));
  // The break's error screen waits for a key; any key but HOME goes back to the list.
  EXPECT_EQ(machine.ReportText(), "ACBREAK");
  Type(machine, {"AC"});
  EXPECT_EQ(fw::graph_view_id, 0u);
  EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeGraph);
}

struct PictureCase {
  const char* picture;
  std::vector<const char*> definition;
  uint16_t style, grid;
  const char* ymin = nullptr;  // with ymax, the window's y range; x as the bounds say
  const char* ymax = nullptr;
  const char* xbound = nullptr;  // -xbound .. xbound
  bool labels = false;
};

TEST(GraphOnMachineTest, StylesGridsLabelsAsymptotesAndAxesOffTheScreenAreDrawnAsTheModelSays) {
  const PictureCase cases[] = {
      {"1/x_initial", {"1", "÷", "x"}, 0, 0},
      {"sqrt_initial", {"√", "x"}, 0, 0},                   // a lone first dot
      {"sqrt(-x2)_initial", {"√", "-", "x", "x^2"}, 0, 0},  // column 96 only: every column computed

      {"x2_initial_thick", {"x", "x^2"}, 1, 0},
      {"x2_initial_broken", {"x", "x^2"}, 2, 0},
      {"x2_initial_dotted", {"x", "x^2"}, 3, 0},
      {"x2_initial_grid_dots", {"x", "x^2"}, 0, 1},
      {"x2_initial_grid_lines", {"x", "x^2"}, 0, 2},
      {"x2_standard_grid_too_dense", {"x", "x^2"}, 0, 2, "-10", "10", "10"},
      {"x2_x_axis_below", {"x", "x^2"}, 0, 0, "1", "5"},
      {"x2_initial_labels", {"x", "x^2"}, 0, 0, nullptr, nullptr, nullptr, true},
      {"x2_x_axis_below_labels", {"x", "x^2"}, 0, 0, "1", "5", nullptr, true},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.picture);
    MachineHarness machine;
    EnterGraph(machine);
    fw::graph_line_type_fx = c.style;
    fw::graph_grid_on = c.grid;
    fw::graph_label_on = c.labels ? 1 : 0;
    if (c.ymin != nullptr) {
      std::memcpy(fw::graph_ymin.Data(), fw::ParseBcdDecimal(c.ymin)->data(), fw::BcdBytes);
      std::memcpy(fw::graph_ymax.Data(), fw::ParseBcdDecimal(c.ymax)->data(), fw::BcdBytes);
    }
    if (c.xbound != nullptr) {
      std::memcpy(fw::graph_xmax.Data(), fw::ParseBcdDecimal(c.xbound)->data(), fw::BcdBytes);
      std::memcpy(fw::graph_xmin.Data(), fw::ParseBcdDecimal(std::string("-") + c.xbound)->data(),
                  fw::BcdBytes);
    }
    Type(machine, {"OK", "OK"});
    for (const char* key : c.definition) machine.Press(key);
    Type(machine, {"OK", "↓", "OK"});
    ASSERT_EQ(fw::graph_view_id, 1u);
    ExpectPicture(machine, c.picture);
  }
}

fw::BcdNumber Number(const char* text) {
  return *fw::ParseBcdDecimal(text);
}

TEST(GraphOnMachineTest, TheFittedYRangeIsTheSmallestAndLargestValueOfTheOddColumns) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "x", "x^2", "OK", "↓", "OK"});
  // TOOLS, zoom, the fitted y range. The odd columns hold x = +-0.1 ... +-9.5.
  Type(machine, {"TOOLS", "↓", "↓", "↓", "OK", "OK"});
  EXPECT_EQ(fw::graph_view_id, 1u);
  EXPECT_EQ(RamNumber(fw::graph_ymin), Number("0.01"));
  EXPECT_EQ(RamNumber(fw::graph_ymax), Number("90.25"));
  EXPECT_EQ(RamNumber(fw::graph_xmin), Number("-9.5"));
}

TEST(GraphOnMachineTest, ZoomingInTooFarIsStoredAndThePlotThenEndsWithTheRangeError) {
  MachineHarness machine;
  EnterGraph(machine);
  std::memcpy(fw::graph_xmin.Data(), Number("0").data(), fw::BcdBytes);
  std::memcpy(fw::graph_xmax.Data(), Number("2").data(), fw::BcdBytes);
  fw::graph_zoom_factor = 10;
  Type(machine, {"OK", "OK", "x", "OK", "↓", "OK"});
  // The range 2E-n about 1 is refused once it lies twelve orders below both bounds: the
  // lower bound 0.99... is of order -1, so at n = 13.
  for (int n = 1; n <= 12; ++n) {
    Type(machine, {"+"});
    ASSERT_EQ(fw::graph_view_id, 1u) << n;
  }
  Type(machine, {"+"});
  EXPECT_EQ(RamNumber(fw::graph_xmax), Number("1.0000000000001"));
  EXPECT_EQ(machine.ReportText(), "RangeERROR");
  Type(machine, {"AC"});
  EXPECT_EQ(fw::graph_view_id, 0u);
}

TEST(GraphOnMachineTest, LeavingAndEnteringTheModeKeepsTheWindowAndTheSettings) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "x", "OK", "↓", "OK", "→", "BACK"});
  fw::graph_grid_on = 2;
  Type(machine, {"HOME", "OK"});  // the menu stands on the graph icon
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeGraph);
  EXPECT_EQ(RamNumber(fw::graph_xmin), Number("-8.3"));
  EXPECT_EQ(fw::graph_grid_on, 2u);
  EXPECT_EQ(fw::graph_show_fx, 1u) << "the definition is shown again";
}

TEST(GraphOnMachineTest, TheSineInRadiansIsPlottedInTheInitialAndTrigonometricWindows) {
  for (const bool trigonometric : {false, true}) {
    SCOPED_TRACE(trigonometric ? "trigonometric" : "initial");
    MachineHarness machine;
    EnterGraph(machine);
    fw::SETUP_ANGLE = 5;
    Type(machine, {"OK", "OK", "sin", "x", "OK"});
    // The view window from the list: its title row's preset list, the second preset.
    if (trigonometric) Type(machine, {"TOOLS", "OK", "OK", "↓", "OK", "BACK"});
    EXPECT_EQ(fw::graph_view_id, 0u);
    Type(machine, {"↓", "OK"});
    ASSERT_EQ(fw::graph_view_id, 1u);
    ExpectPicture(machine, trigonometric ? "sin_trigonometric" : "sin_initial");
  }
}

// The grey levels found in a rectangle of the screen: bit g set for grey g.
int GreysIn(const MachineHarness& machine, int x0, int x1, int y0, int y1) {
  const std::vector<std::string> rows = ScreenRows(machine);
  int greys = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) greys |= 1 << std::string("-.o#").find(rows[y - 1][x]);
  return greys;
}

TEST(GraphOnMachineTest, TheListShowsTheDefinitionsAndGreysWhatCannotBeDrawn) {
  constexpr int Grey2 = 1 << 2, Grey3 = 1 << 3;
  MachineHarness machine;
  EnterGraph(machine);
  // Nothing defined: the g line and the draw line in grey 2 only, no text after "g(x):".
  EXPECT_EQ(GreysIn(machine, 0, 175, 18, 31) & Grey3, 0);
  EXPECT_NE(GreysIn(machine, 0, 175, 18, 31) & Grey2, 0);
  EXPECT_EQ(GreysIn(machine, 0, 187, 34, 47) & Grey3, 0);
  EXPECT_EQ(GreysIn(machine, 66, 175, 18, 31), 1) << "no text";
  const std::vector<std::string> empty = ScreenRows(machine);

  Type(machine, {"OK", "OK", "x", "x^2", "OK"});
  // Shown: the style mark at x 0 and the whole line in grey 3; the text after x 66; the
  // draw line enabled.
  EXPECT_EQ(GreysIn(machine, 0, 175, 2, 15) & Grey2, 0);
  EXPECT_NE(GreysIn(machine, 0, 9, 2, 15) & Grey3, 0);
  EXPECT_NE(GreysIn(machine, 66, 175, 2, 15) & Grey3, 0);
  EXPECT_NE(GreysIn(machine, 0, 187, 34, 47) & Grey3, 0);
  // "=" instead of ":" after the label.
  const std::vector<std::string> defined = ScreenRows(machine);
  bool separator_changed = false;
  for (int y = 2; y <= 15; ++y)
    separator_changed |= defined[y - 1].substr(55, 11) != empty[y - 1].substr(55, 11);
  EXPECT_TRUE(separator_changed);
  EXPECT_EQ(fw::graph_view_id, 0u);

  Type(machine, {"↑", "DEL", "↓"});
  EXPECT_EQ(GreysIn(machine, 66, 175, 2, 15), 1) << "the text is gone";
  EXPECT_EQ(GreysIn(machine, 0, 187, 34, 47) & Grey3, 0) << "nothing to draw";
}

TEST(GraphOnMachineTest, HomeFromTheToolsListOrTheGraphScreenLeavesTheMode) {
  for (const char* leave : {"TOOLS HOME", "HOME"}) {
    SCOPED_TRACE(leave);
    MachineHarness machine;
    EnterGraph(machine);
    Type(machine, {"OK", "OK", "x", "OK", "↓", "OK"});
    ASSERT_EQ(fw::graph_view_id, 1u);
    if (std::string(leave) == "TOOLS HOME") machine.Press("TOOLS");
    Type(machine, {"HOME"});
    EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
  }
}

TEST(GraphOnMachineTest, RefusedMovesShowTheRangeErrorKeepTheWindowAndRedraw) {
  const struct {
    const char* what;
    const char *xmin, *xmax, *ymin, *ymax;
    const char* key;
  } cases[] = {
      {"a pan past 1E98", "9.7e97", "9.99e97", "-3.1", "3.1", "→"},
      {"a pan below -1E98", "-9.99e97", "-9.7e97", "-3.1", "3.1", "←"},
      {"a pan up past 1E98", "-9.5", "9.5", "9e97", "9.99e97", "↑"},
      {"a zoom out past 1E98", "-9.5", "9.5", "-9e97", "9e97", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MachineHarness machine;
    EnterGraph(machine);
    std::memcpy(fw::graph_xmin.Data(), Number(c.xmin).data(), fw::BcdBytes);
    std::memcpy(fw::graph_xmax.Data(), Number(c.xmax).data(), fw::BcdBytes);
    std::memcpy(fw::graph_ymin.Data(), Number(c.ymin).data(), fw::BcdBytes);
    std::memcpy(fw::graph_ymax.Data(), Number(c.ymax).data(), fw::BcdBytes);
    Type(machine, {"OK", "OK", "x", "OK", "↓", "OK"});
    ASSERT_EQ(fw::graph_view_id, 1u);
    const std::vector<std::string> before = ScreenRows(machine);
    Type(machine, {c.key});
    EXPECT_EQ(machine.ReportText(), "RangeERROR");
    EXPECT_EQ(RamNumber(fw::graph_xmin), Number(c.xmin));
    EXPECT_EQ(RamNumber(fw::graph_ymax), Number(c.ymax));
    Type(machine, {"AC"});
    EXPECT_EQ(fw::graph_view_id, 1u) << "the graph screen stays";
    EXPECT_EQ(ScreenRows(machine), before) << "redrawn as it was";
  }
}

TEST(GraphOnMachineTest, TwoDefinitionsAreStoredInTurnAndPlottedTogether) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"OK", "OK", "x", "x^2", "OK"});
  Type(machine, {"OK", "OK", "-", "x", "x^2", "OK"});
  EXPECT_EQ(fw::graph_show_gx, 1u);
  // The cursor is on the draw line after g(x) was stored.
  Type(machine, {"OK"});
  ASSERT_EQ(fw::graph_view_id, 1u);
  ExpectPicture(machine, "x2_and_-x2_thick_initial");
}

TEST(GraphOnMachineTest, TheViewWindowEditorHandsTypedKeysToTheValueEntryAndStaysUp) {
  MachineHarness machine;
  EnterGraph(machine);
  Type(machine, {"TOOLS", "OK"});
  ASSERT_EQ(fw::graph_view_id, 2u);
  // A value typed on the Xmin row is stored when the entry ends; the editor stays up.
  Type(machine, {"↓", "SHIFT", "-", "5", "OK"});
  EXPECT_EQ(fw::graph_view_id, 2u);
  EXPECT_EQ(RamNumber(fw::graph_xmin), Number("-5"));
  // Page down shows rows 4-7 with the cursor on row 4.
  Type(machine, {"PAGEDOWN", "↓"});
  EXPECT_EQ(fw::graph_selected_item_index, 5u);
  Type(machine, {"AC"});
  EXPECT_EQ(fw::graph_view_id, 0u) << "the list, which opened it";
}

}  // namespace

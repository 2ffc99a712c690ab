// The RAM map lists the firmware's RAM by the same names and places as the headers that
// native code reads it through: the catalogue's ranges, the system variables and the
// applications' labelled lines are checked against those headers here.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data_areas.h"
#include "firmware/system/calc/variable_slots.h"
#include "front/devtools/ram_map_catalogue.h"
#include "front/devtools/ram_map_listings.h"
#include "runtime/ram_areas.h"

namespace {

// The label as the listing prints it, less the firmware's trailing "; " decoration.
std::string_view Bare(std::string_view label) {
  while (!label.empty() && (label.back() == ' ' || label.back() == ';')) label.remove_suffix(1);
  // For example "AREA; " comes back as "AREA"; semicolons and spaces inside the label stay.
  return label;
}

// Indexes the catalogue by position, so every number in these tests is a place in its order, and
// an inserted entry moves all those after it.
const RamAreaEntry& Node(std::size_t index) {
  return RamAreaCatalogue()[index];
}

// Rows and the header's variables are paired by index, so the listing must keep the header's count
// and order. Rows of form MatKanriAll skip the label check; every other label, once bare, must
// equal the variable's name.
TEST(RamMapLayoutTest, SystemVariablesAreListedWhereTheHeaderKeepsThem) {
  const auto rows = AdminMcsListing();
  // ASSERT stops the test before lists of unequal length are indexed together.
  ASSERT_EQ(rows.size(), fw::AdminMcsVariables.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const emu::RamVariableInfo& variable = fw::AdminMcsVariables[i];
    const AdminMcsRow& row = rows[i];
    EXPECT_EQ(row.address, variable.address) << variable.name;
    EXPECT_EQ(row.bytes, variable.width) << variable.name;
    if (row.form != LineForm::MatKanriAll) {
      EXPECT_EQ(Bare(row.label), variable.name);
    }
    // A line never shows more than its variable; only the references show less.
    EXPECT_LE(LineFormWidth(row.form), variable.width) << variable.name;
    // Only 4-byte variables may be shown narrower than they are; any other width must be shown
    // whole.
    if (variable.width != 4) {
      EXPECT_EQ(LineFormWidth(row.form), variable.width) << variable.name;
    }
  }
}

// Both sets are built from every byte each variable declares and each row shows, then compared
// with every address of ADMINMCS, End() being one past its last byte. Three addresses belong to no
// variable. The listing leaves those unshown, and beyond them the pairs 91D6–91D7, 91DA–91DB and
// 921A–921B, which are declared but lie past the narrower lines.
TEST(RamMapLayoutTest, OnlyTheGapsAndTheUpperHalvesOfTheReferencesGoUnshown) {
  std::set<unsigned> declared, shown;
  for (const emu::RamVariableInfo& variable : fw::AdminMcsVariables)
    for (unsigned a = variable.address; a < variable.address + variable.width; ++a) declared.insert(a);
  for (const AdminMcsRow& row : AdminMcsListing())
    for (unsigned a = row.address; a < row.address + LineFormWidth(row.form); ++a) shown.insert(a);
  std::set<unsigned> undeclared, unshown;
  for (unsigned a = fw::ADMINMCS.Address(); a < fw::ADMINMCS.End(); ++a) {
    if (!declared.count(a)) undeclared.insert(a);
    if (!shown.count(a)) unshown.insert(a);
  }
  EXPECT_EQ(undeclared, (std::set<unsigned>{0x9206, 0x9216, 0x9217}));
  EXPECT_EQ(unshown,
            (std::set<unsigned>{0x91D6, 0x91D7, 0x91DA, 0x91DB, 0x9206, 0x9216, 0x9217, 0x921A, 0x921B}));
}

// Each case ties a catalogue index to a header area by both start and size. The indices are not
// contiguous, nodes 38 and 39 are both expected to cover APPDATA_GRAPH, and several cases build a
// one-, two- or four-byte area from a variable's address, so those nodes cover only that
// variable's first bytes.
TEST(RamMapLayoutTest, NodeRangesAreTheHeadersAreas) {
  struct Case {
    std::size_t node;
    emu::RamArea area;
  };
  const Case cases[] = {
      {1, emu::MAIN},
      {2, emu::CALBIOSWORKTOP},
      {3, emu::FUNCSTACKTOP},
      {4, emu::NUMSTACKTOP},
      {5, emu::ADMINTOP},
      {6, fw::ADMINMCS},
      {7, emu::KEKKADATA},
      {8, emu::INPUTBUFTOP},
      {9, emu::CALCBUFTOP},
      {10, emu::MULTIREPBUFTOP},
      {11, emu::EXECODEBUFTOP},
      {12, emu::RAN},
      {13, emu::OBCD_RE},
      {14, emu::OBCD_IM},
      {15, emu::SOLVE_VAL_NO},
      {16, emu::CALC_VAL_LIST_P},
      {17, emu::CALC_VAL_LIST},
      {18, emu::TBL_FX_KEEP},
      {19, emu::TBL_GX_KEEP},
      {20, emu::APPDATA},
      {21, fw::APPDATA_STAT},
      {25, fw::APPDATA_MAT},
      {28, fw::APPDATA_VECT},
      {31, fw::APPDATA_DISTR},
      {33, fw::APPDATA_SS},
      {37, fw::APPDATA_ALGO},
      {38, fw::APPDATA_GRAPH},
      {39, fw::APPDATA_GRAPH},
      {40, emu::APPWORK},
      {93, emu::WORK},
      {94, emu::RAM_CHECK_ADR},
      {95, emu::ROOTCALWORK},
      {96, emu::NATDISPWORK},
      {97, emu::NATDISPWORK2},
      {68, emu::RamArea{fw::now_page.Address(), 1}},
      {69, emu::RamArea{fw::pageno.Address(), 1}},
      {70, fw::dice_table},
      {71, emu::RamArea{fw::dicecoin_num.Address(), 1}},
      {72, fw::dicecoin_attempts},
      {73, emu::RamArea{fw::dicecoin_results.Address(), 1}},
      {74, fw::DiceProbData},
      {75, fw::CoinProbData},
      {76, fw::line_a},
      {77, fw::line_b},
      {78, fw::line_c},
      {79, emu::RamArea{fw::now_edit_line.Address(), 4}},
      {80, emu::RamArea{fw::line_review.Address(), 2}},
      {81, fw::line_result_data.area},
      {82, emu::RamArea{fw::circle_type.Address(), 2}},
      {83, fw::unit},
      {86, fw::loc_y_fx},
      {87, fw::loc_y_gx},
      {88, fw::err_fx},
      {89, fw::err_gx},
      {90, fw::grid_x},
      {91, fw::grid_y},
      {92, fw::Y_Keep},
      {98, emu::VRAM_AREA},
      {99, emu::VRAM},
      {100, emu::VRAMUPPER},
      {101, emu::VRAM2},
      {102, emu::VRAM2UPPER},
      {103, emu::CSTACK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Node(c.node).start, c.area.Address()) << Node(c.node).name;
    EXPECT_EQ(Node(c.node).size, c.area.Size()) << Node(c.node).name;
  }
  // The Reri Zaz and graph overlays end where their headers end them.
  EXPECT_EQ(Node(67).start + Node(67).size, fw::MathBoxWorkEnd);
  EXPECT_EQ(Node(84).start + Node(84).size, fw::GraphWorkEnd);
  // Node 85 is checked only by its size, which must equal node 84's.
  EXPECT_EQ(Node(85).size, Node(84).size);
  // Every overlay of APPWORK stays inside it.
  for (std::size_t node = 41; node <= 92; ++node)
    EXPECT_LE(Node(node).start + Node(node).size, emu::APPWORK.End()) << Node(node).name;
}

// Each helper turns a label and a header variable into the expected address and width. number,
// field and range take an area's address and size against the graph work, line result and table
// range listings. word takes a variable's Address and Width against any listing. record takes the
// area that GraphRecordNumberArea gives for a graph record number.
TEST(RamMapLayoutTest, LabelledLinesSitOnTheirVariables) {
  struct Case {
    std::span<const ListingLine> listing;
    const char* label;
    uint16_t address;
    std::size_t width;
  };
  const auto area = [](const emu::RamArea& a) {
    return std::pair<uint16_t, std::size_t>{a.Address(), a.Size()};
  };
  const auto number = [&](const char* label, const emu::RamArea& a) {
    return Case{GraphWorkListing(), label, area(a).first, area(a).second};
  };
  const auto field = [&](const char* label, const emu::RamArea& a) {
    return Case{LineResultListing(), label, area(a).first, area(a).second};
  };
  const auto range = [&](const char* label, const emu::RamArea& a) {
    return Case{TableRangeListing(), label, area(a).first, area(a).second};
  };
  const auto word = [](std::span<const ListingLine> listing, const char* label, auto variable) {
    return Case{listing, label, variable.Address(), variable.Width()};
  };
  const auto record = [&](const char* label, fw::GraphRecordNumber n) {
    const emu::RamArea a = fw::GraphRecordNumberArea(n);
    return Case{GraphDataListing(), label, a.Address(), a.Size()};
  };
  using N = fw::GraphRecordNumber;
  const Case cases[] = {
      number("graph_xmin", fw::graph_xmin),
      number("graph_xmax", fw::graph_xmax),
      number("graph_dotx", fw::graph_dotx),
      number("graph_ymin", fw::graph_ymin),
      number("graph_ymax", fw::graph_ymax),
      number("graph_scale_x", fw::graph_scale_x),
      number("graph_scale_y", fw::graph_scale_y),
      number("graph_doty", fw::graph_doty),
      number("graph_center", fw::graph_center),
      number("graph_center_y", fw::graph_center_y),
      number("graph_gsolve_input", fw::graph_gsolve_input),
      number("graph_autozoom_ymin", fw::graph_autozoom_ymin),
      number("graph_autozoom_ymax", fw::graph_autozoom_ymax),
      word(GraphWorkListing(), "graph_edit_fxgx", fw::graph_edit_fxgx),
      word(GraphWorkListing(), "graph_x_axis", fw::graph_x_axis),
      word(GraphWorkListing(), "graph_y_axis", fw::graph_y_axis),
      word(GraphWorkListing(), "graph_operation", fw::graph_operation),
      word(GraphWorkListing(), "graph_selected_item_index", fw::graph_selected_item_index),
      word(GraphWorkListing(), "graph_zoom_mode", fw::graph_zoom_mode),
      word(GraphWorkListing(), "graph_pan_y", fw::graph_pan_y),
      word(GraphWorkListing(), "graph_all_cal", fw::graph_all_cal),
      word(GraphWorkListing(), "graph_last_err", fw::graph_last_err),
      word(LineResultListing(), "pLines[0]", fw::line_result_data.pLines[0]),
      word(LineResultListing(), "pLines[1]", fw::line_result_data.pLines[1]),
      word(LineResultListing(), "pLines[2]", fw::line_result_data.pLines[2]),
      field("zoomScale", fw::line_result_data.zoomScale),
      field("center", fw::line_result_data.center),
      field("min", fw::line_result_data.min),
      field("max", fw::line_result_data.max),
      field("scaleSize", fw::line_result_data.scaleSize),
      range("Start", fw::TableStart),
      range("End", fw::TableEnd),
      range("Step", fw::TableStep),
      word(GraphWorkListing(), "graph_show_fx", fw::graph_show_fx),
      word(GraphWorkListing(), "graph_show_gx", fw::graph_show_gx),
      word(GraphWorkListing(), "graph_grid_on", fw::graph_grid_on),
      word(GraphWorkListing(), "graph_label_on", fw::graph_label_on),
      word(GraphWorkListing(), "graph_axis_on", fw::graph_axis_on),
      word(GraphWorkListing(), "graph_derivative_on", fw::graph_derivative_on),
      word(GraphWorkListing(), "graph_function_on", fw::graph_function_on),
      word(GraphWorkListing(), "graph_view_id", fw::graph_view_id),
      word(GraphWorkListing(), "graph_lineCount", fw::graph_lineCount),
      word(GraphWorkListing(), "graph_line_type_fx", fw::graph_line_type_fx),
      word(GraphWorkListing(), "graph_line_type_gx", fw::graph_line_type_gx),
      word(GraphWorkListing(), "graph_fx_ineq", fw::graph_fx_ineq),
      word(GraphWorkListing(), "graph_gx_ineq", fw::graph_gx_ineq),
      word(GraphWorkListing(), "graph_ineq_calc", fw::graph_ineq_calc),
      word(GraphWorkListing(), "graph_zoom_factor", fw::graph_zoom_factor),
      record("xmin", N::Xmin),
      record("xmax", N::Xmax),
      record("xscale", N::Xscale),
      record("xdot", N::Xdot),
      record("ymin", N::Ymin),
      record("ymax", N::Ymax),
      record("yscale", N::Yscale),
      word(GraphDataListing(), "line_type_gx", fw::GraphRecordLineStyleGx),
      word(GraphDataListing(), "axis_on", fw::GraphRecordAxes),
      word(GraphDataListing(), "label_on", fw::GraphRecordLabels),
      word(GraphDataListing(), "function_on", fw::GraphRecordDefinitionShown),
      word(GraphDataListing(), "ineq_type", fw::GraphRecordIneqCalc),
      word(GraphDataListing(), "zoom_factor", fw::GraphRecordZoomFactor),
  };
  for (const Case& c : cases) {
    // find_if stops at the first line with the label, so when a label repeats in a listing only
    // that first line is checked.
    const auto line = std::find_if(c.listing.begin(), c.listing.end(), [&](const ListingLine& l) {
      return std::string_view(l.label) == c.label;
    });
    // ASSERT rather than EXPECT, so a missing label ends the test before the end iterator is
    // dereferenced below.
    ASSERT_NE(line, c.listing.end()) << c.label;
    EXPECT_EQ(line->address, c.address) << c.label;
    EXPECT_EQ(LineFormWidth(line->form), c.width) << c.label;
  }
  // The graph record's words follow its numbers, two bytes each up to the end of the record.
  EXPECT_EQ(fw::GraphRecordWordsStart, fw::APPDATA_GRAPH.Address() + 14 * fw::GraphRecordNumbers);
  EXPECT_EQ(fw::GraphRecordWordsStart + 2 * fw::GraphRecordWords, fw::APPDATA_GRAPH.End());
}

// The snapshot is made by make_unique with no arguments, so it is value-initialised, which is why
// the expected field texts read as zero words.
TEST(RamMapLayoutTest, RecordListingsFollowTheRecordLayouts) {
  // The number line's records and the outcome records, listed by offset.
  auto image = std::make_unique<RamSnapshot>();
  const RamDumpFormatter f(*image);
  std::string lines;
  FormatLineData(f, lines, "line_a", f.At(fw::line_a.Address()));
  // Builds the start of a listing line; for example, 0x9A10 gives "\r\n9A10: ". The leading line
  // break means a match must begin a line rather than fall inside another line's bytes.
  const auto at = [&](unsigned address) { return QString::asprintf("\r\n%04X: ", address).toStdString(); };
  // A field is found at the record's address plus its offset from the header, and the line type's
  // line must also read as a zero word labelled line_type.
  EXPECT_NE(lines.find(at(fw::line_a.Address() + fw::LineTypeOffset) + "0000 (00000) --- line_type"),
            std::string::npos);
  EXPECT_NE(lines.find(at(fw::line_a.Address() + fw::LineDataAOffset)), std::string::npos);
  EXPECT_NE(lines.find(at(fw::line_a.Address() + fw::LineDataBOffset)), std::string::npos);
  EXPECT_NE(lines.find(at(fw::line_a.Address() + fw::LineObcdAOffset)), std::string::npos);
  EXPECT_NE(lines.find(at(fw::line_a.Address() + fw::LineObcdBOffset)), std::string::npos);
  std::string outcomes;
  FormatProbData(f, outcomes, "CoinProbData", f.At(fw::CoinProbData.Address()), 4);
  // Four records are formatted, so index 3 is the last. Finding its fields shows the formatter
  // steps OutcomeRecordBytes per record all the way through.
  const unsigned last = fw::CoinProbData.Address() + 3 * fw::OutcomeRecordBytes;
  EXPECT_NE(outcomes.find(at(last + fw::OutcomeCountOffset) + "0000 (00000) --- Count"), std::string::npos);
  EXPECT_NE(outcomes.find(at(last + fw::OutcomeProbDataOffset)), std::string::npos);
}

// Slot n's real part must lie at node 13's start plus 14n and its imaginary part at node 14's, so
// slot 2 lies 28 bytes in. Distribution number i sits at node 32's start plus 14i.
TEST(RamMapLayoutTest, NumberListingsStepThroughTheHeadersNumbers) {
  // The variable slots and the distribution numbers lie 14 bytes apart from their node's start.
  for (unsigned slot = 0; slot < fw::VariableSlotCount; ++slot) {
    EXPECT_EQ(fw::VariableSlotRe(static_cast<fw::VariableSlot>(slot)).Address(), Node(13).start + 14 * slot);
    EXPECT_EQ(fw::VariableSlotIm(static_cast<fw::VariableSlot>(slot)).Address(), Node(14).start + 14 * slot);
  }
  for (uint16_t i = 0; i < fw::DistrNumberCount; ++i)
    EXPECT_EQ(fw::DistrNumber(i).Address(), Node(32).start + 14 * i);
}

}  // namespace

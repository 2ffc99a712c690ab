// The statistics list sorted from its TOOLS menu by keys on the real firmware thread: whole
// rows move, in the order of the sort's model (tests/oracle/stat_list_sort.txt); descending
// is the exact reverse.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

// Before each column, TypeColumns presses this key to put the cursor back on row 1. Each column's
// typing then starts from the same cell.
constexpr int FirstRowKey = 86;  // the list's first row

// Splits on commas. "1,2,3" gives three parts and "" gives none. Because getline drops a trailing
// empty field, "1,2," gives two parts.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

// One model of the oracle table. cells is the number of cells in each row. The value at row r,
// column c is values[r * cells + c]. order lists the typed row indexes in ascending sorted order.
struct Model {
  unsigned cells = 0;
  std::vector<std::string> values;  // row by row
  std::vector<unsigned> order;
};

// Each oracle row gives: field 1 the model name, field 2 the cell count, field 6 the
// comma-separated values and field 8 the sorted order. A repeated name replaces the earlier model,
// and std::stoi throws on a non-numeric count or index.
std::map<std::string, Model> Models() {
  std::map<std::string, Model> models;
  for (const auto& row : dorvelle::test::ReadOracleTable("stat_list_sort.txt")) {
    const auto& f = row.fields;
    Model m{static_cast<unsigned>(std::stoi(f[2])), Split(f[6]), {}};
    for (const auto& i : Split(f[8])) m.order.push_back(static_cast<unsigned>(std::stoi(i)));
    models[f[1]] = m;
  }
  return models;
}

// Copies the first rows * cells numbers of StatList, BcdBytes each, in row order. This is the same
// layout that Expected builds.
std::vector<uint8_t> ListBytes(unsigned rows, unsigned cells) {
  return {fw::StatList.Data(), fw::StatList.Data() + rows * cells * fw::BcdBytes};
}

// The i-th output row copies every cell of row order[i]; descending reads order from its end
// instead. For example, order {2, 0, 1} gives rows 2, 0, 1 ascending and 1, 0, 2 descending.
// Because each row's cells stay together, a sort that moved single cells would fail the
// comparison.
std::vector<uint8_t> Expected(const Model& m, bool descending) {
  std::vector<uint8_t> bytes;
  const unsigned n = static_cast<unsigned>(m.order.size());
  for (unsigned i = 0; i < n; ++i) {
    const unsigned source = m.order[descending ? n - 1 - i : i];
    for (unsigned c = 0; c < m.cells; ++c) {
      const auto number = dorvelle::test::Num(m.values[source * m.cells + c]);
      bytes.insert(bytes.end(), number.begin(), number.end());
    }
  }
  return bytes;
}

// Shows the list as text in a failure message: cells joined by commas, each row ended by "; ".
// With two cells a row, this reads "1,3; 2,5; ".
std::string Shown(unsigned rows, unsigned cells) {
  std::string text;
  for (unsigned i = 0; i < rows * cells; ++i) {
    fw::BcdNumber number;
    std::memcpy(number.data(), fw::StatList.Data() + i * fw::BcdBytes, fw::BcdBytes);
    text += dorvelle::test::BcdText(number) + (i % cells + 1 < cells ? "," : "; ");
  }
  return text;
}

// Column by column from the first row: each value, then OK.
void TypeColumns(MachineHarness& machine, const Model& m) {
  const unsigned n = static_cast<unsigned>(m.order.size());
  for (unsigned c = 0; c < m.cells; ++c) {
    // c right arrows after the press move the cursor from row 1 to column c.
    machine.Press(FirstRowKey);
    std::string keys;
    for (unsigned i = 0; i < c; ++i) keys += "→ ";
    for (unsigned r = 0; r < n; ++r) {
      // Each character is typed as its own key, so "12" becomes "1 2 " before its OK.
      for (const char ch : m.values[r * m.cells + c]) keys += std::string(1, ch) + " ";
      keys += "OK ";
    }
    TypeKeys(machine, keys);
  }
}

TEST(StatSortOnMachine, EachSortItemMovesWholeRows) {
  struct Case {
    const char* model;
    const char* mode_keys;  // from the mode menu to the list
    const char* setup_keys;
    const char* item_keys;  // on the sort list
    bool descending;
  };
  // One variable (TOOLS, frequency on: the sort list offers x and frequency), then two
  // variables with frequencies (x, y and frequency).
  constexpr const char* OneVariable = "→ OK OK";
  constexpr const char* Frequencies = "TOOLS ↓ OK OK BACK BACK";
  constexpr const char* TwoVariables = "→ OK ↓ OK";
  // In each model's pair of cases, the sort item one down press further gives the descending order
  // of the same column.
  const Case cases[] = {
      {"OneVariableByX", OneVariable, Frequencies, "OK", false},
      {"OneVariableByX", OneVariable, Frequencies, "↓ OK", true},
      {"OneVariableByFrequency", OneVariable, Frequencies, "↓ ↓ OK", false},
      {"OneVariableByFrequency", OneVariable, Frequencies, "↓ ↓ ↓ OK", true},
      {"TwoVariableFrequencyColumn0", TwoVariables, "", "OK", false},
      {"TwoVariableFrequencyColumn0", TwoVariables, "", "↓ OK", true},
      {"TwoVariableFrequencyColumn1", TwoVariables, "", "↓ ↓ OK", false},
      {"TwoVariableFrequencyColumn1", TwoVariables, "", "↓ ↓ ↓ OK", true},
      {"TwoVariableFrequencyColumn2", TwoVariables, "", "↓ ↓ ↓ ↓ OK", false},
      {"TwoVariableFrequencyColumn2", TwoVariables, "", "↓ ↓ ↓ ↓ ↓ OK", true},
  };
  const auto models = Models();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.descending ? " descending" : " ascending"));
    const Model& m = models.at(c.model);
    MachineHarness machine;
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    TypeKeys(machine, c.mode_keys);
    TypeKeys(machine, c.setup_keys);
    ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeStatistics);
    ASSERT_EQ(machine.Variable("StateDisp"), fw::DispList);
    ASSERT_EQ(machine.Variable("IsFrequency"), 1u);
    TypeColumns(machine, m);
    const unsigned n = static_cast<unsigned>(m.order.size());
    ASSERT_EQ(machine.Variable("xListLine"), n);
    // The identity order makes Expected lay the rows out exactly as typed. A wrong entry is
    // therefore caught before sorting, and Shown prints what the list holds.
    ASSERT_EQ(ListBytes(n, m.cells), Expected({m.cells, m.values, {0, 1, 2, 3, 4}}, false)) << "as typed: " << Shown(n, m.cells);
    // "TOOLS ↓ ↓ OK" opens the sort list from the TOOLS menu; item_keys then picks the item.
    TypeKeys(machine, std::string("TOOLS ↓ ↓ OK ") + c.item_keys);
    EXPECT_EQ(ListBytes(n, m.cells), Expected(m, c.descending));
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispList) << "back on the list";
    // After the sort, the cursor stands on the list's first row.
    EXPECT_EQ(machine.Variable("bCurGyou"), 1u);
  }
}

}  // namespace

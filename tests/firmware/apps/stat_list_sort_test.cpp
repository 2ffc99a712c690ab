// The statistics list's sort against tests/oracle/stat_list_sort.txt (a model of the Shell
// sort with Knuth's gaps, keys compared as fractions), its edge cases, and the menu's sort
// of the list in RAM.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/stat_list_sort.h"
#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::Fraction;
using dorvelle::test::Marked;
using dorvelle::test::Num;

// Splits on commas and keeps an empty field between two commas; a trailing comma adds no field,
// since getline stops at the end of the text.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, ',');) parts.push_back(part);
  return parts;
}

// Rows of numbers laid out as the list holds them.
std::vector<uint8_t> Rows(const std::vector<std::vector<fw::BcdNumber>>& rows) {
  std::vector<uint8_t> bytes;
  for (const auto& row : rows)
    for (const auto& cell : row) bytes.insert(bytes.end(), cell.begin(), cell.end());
  return bytes;
}

// Output row i is input row order[i], each stride bytes long; the order {2, 0, 1} puts the third
// row first.
std::vector<uint8_t> Reordered(const std::vector<uint8_t>& bytes, unsigned stride,
                               const std::vector<unsigned>& order) {
  std::vector<uint8_t> out;
  for (unsigned source : order)
    out.insert(out.end(), bytes.begin() + source * stride, bytes.begin() + (source + 1) * stride);
  return out;
}

struct OracleCase {
  std::string name;
  unsigned cells = 0;
  unsigned column = 0;
  uint8_t mode_sub = 0;
  std::vector<uint8_t> bytes;
  std::vector<unsigned> order;
};

// Fields 1 to 4 give the name, cells per row, sort column and MODE_sub, field 6 the flat cell
// values and field 8 the resulting row order; fields 5 and 7 are the separators.
std::vector<OracleCase> OracleCases() {
  std::vector<OracleCase> cases;
  for (const auto& row : dorvelle::test::ReadOracleTable("stat_list_sort.txt")) {
    const auto& f = row.fields;  // sort NAME CELLS COLUMN MODESUB | CELLS | ORDER
    OracleCase c{f[1], static_cast<unsigned>(std::stoi(f[2])), static_cast<unsigned>(std::stoi(f[3])),
                 static_cast<uint8_t>(std::stoi(f[4])), {}, {}};
    for (const auto& cell : Split(f[6])) {
      const auto number = Num(cell);
      c.bytes.insert(c.bytes.end(), number.begin(), number.end());
    }
    for (const auto& index : Split(f[8])) c.order.push_back(static_cast<unsigned>(std::stoi(index)));
    cases.push_back(std::move(c));
  }
  return cases;
}

class StatListSortTest : public dorvelle::test::BcdTest {};

// The row count comes from the order list, and the sorted copy must equal the input permuted by
// that order; the emulated stack is checked after each sort.
TEST_F(StatListSortTest, RowsEndInTheOrderOfTheModel) {
  const auto cases = OracleCases();
  // At least 70 cases, so a short table cannot pass unnoticed.
  ASSERT_GE(cases.size(), 70u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fw::MODE_sub = c.mode_sub;
    const unsigned stride = c.cells * fw::BcdBytes;
    auto bytes = c.bytes;
    EXPECT_EQ(fw::SortStatList(bytes, static_cast<unsigned>(c.order.size()), stride, c.column), 0);
    EXPECT_EQ(bytes, Reordered(c.bytes, stride, c.order));
    ExpectStackBalanced();
  }
}

// The keys end in numeric order: -1, 0.3, 1/3, 0.34, 0.5, 2/3, 1.5, marked 2, 2.5, which is the
// index order 8, 4, 5, 3, 7, 2, 6, 1, 0.
TEST_F(StatListSortTest, KeysCompareAsPlainNumbers) {
  fw::MODE_sub = 1;
  // Marked 2 lies between 1.5 and 2.5; 1/3 between 0.3 and 0.34, 2/3 above 0.5.
  auto bytes = Rows({{Num("2.5")}, {Marked("2")}, {Fraction("2/3")}, {Num("0.34")}, {Num("0.3")},
                     {Fraction("1/3")}, {Num("1.5")}, {Num("0.5")}, {Num("-1")}});
  const auto before = bytes;
  fw::SortStatList(bytes, 9, fw::BcdBytes, 0);
  EXPECT_EQ(bytes, Reordered(before, fw::BcdBytes, {8, 4, 5, 3, 7, 2, 6, 1, 0}));
}

// Each case returns 0 and leaves the descending rows unmoved: fewer than two rows, a sort column
// the row lacks (column 1 or 2 in shorter rows), or four-number rows.
TEST_F(StatListSortTest, EdgeCasesLeaveTheRowsAsTheyCame) {
  struct Case {
    const char* what;
    unsigned rows, stride, column;
    uint8_t mode_sub;
  };
  // Rows in descending order, so any sort would move them.
  const auto source = Rows({{Num("3"), Num("30"), Num("300")},
                            {Num("2"), Num("20"), Num("200")},
                            {Num("1"), Num("10"), Num("100")}});
  for (const Case& c : {Case{"no rows", 0, 3 * fw::BcdBytes, 0, 2},
                        Case{"one row", 1, 3 * fw::BcdBytes, 0, 2},
                        Case{"y of x alone", 3, fw::BcdBytes, 1, 2},
                        Case{"frequency of x and y", 3, 2 * fw::BcdBytes, 2, 2},
                        Case{"frequency of x alone", 3, fw::BcdBytes, 2, 1},
                        Case{"rows longer than three numbers", 2, 4 * fw::BcdBytes, 0, 2}}) {
    SCOPED_TRACE(c.what);
    fw::MODE_sub = c.mode_sub;
    auto bytes = source;
    EXPECT_EQ(fw::SortStatList(bytes, c.rows, c.stride, c.column), 0);
    EXPECT_EQ(bytes, source);
  }
}

// Keys 2, 1, 2, 1 tagged 1 to 4 must end with the tags 2, 4, 1, 3, so equal keys keep their input
// order.
TEST_F(StatListSortTest, UpToFourRowsKeepEqualKeysInTheirOrder) {
  fw::MODE_sub = 2;
  // x and a row tag; the keys 2, 1, 2, 1 need moves past equal keys.
  const auto source = Rows({{Num("2"), Num("1")}, {Num("1"), Num("2")}, {Num("2"), Num("3")},
                            {Num("1"), Num("4")}});
  auto bytes = source;
  fw::SortStatList(bytes, 4, 2 * fw::BcdBytes, 0);
  EXPECT_EQ(bytes, Reordered(source, 2 * fw::BcdBytes, {1, 3, 0, 2}));
}

// The call claims 200 rows but the span holds two, so only those two swap and the third row's
// bytes stay as they were.
TEST_F(StatListSortTest, RowsPastTheBufferAreNotTouched) {
  fw::MODE_sub = 1;
  std::vector<uint8_t> bytes = Rows({{Num("3")}, {Num("2")}, {Num("1")}});
  std::span<uint8_t> two_rows(bytes.data(), 2 * fw::BcdBytes);
  fw::SortStatList(two_rows, 200, fw::BcdBytes, 0);
  EXPECT_EQ(bytes, Rows({{Num("2")}, {Num("3")}, {Num("1")}}));
}

// The menu's sort items 0xED1C-0xED21: x, y, frequency ascending, then the same descending.
TEST_F(StatListSortTest, TheMenuSortsTheListInRam) {
  // Random cases are skipped. The item code is 0xED1C plus the column, plus 3 for descending, and
  // the descending expectation is the ascending order reversed, equal keys included.
  for (const auto& c : OracleCases()) {
    if (c.name.rfind("Random", 0) == 0) continue;
    fw::MODE_sub = c.mode_sub;
    // IsFrequency is 1 for three-cell rows, and for two-cell rows in MODE_sub 1, so the list's own
    // column count matches the case's cells.
    fw::IsFrequency = (c.cells == 3 || (c.cells == 2 && c.mode_sub == 1)) ? 1 : 0;
    const unsigned stride = c.cells * fw::BcdBytes;
    const unsigned n = static_cast<unsigned>(c.order.size());
    const auto ascending = Reordered(c.bytes, stride, c.order);
    std::vector<unsigned> reversed(c.order.rbegin(), c.order.rend());
    const auto descending = Reordered(c.bytes, stride, reversed);
    for (const bool down : {false, true}) {
      SCOPED_TRACE(c.name + (down ? " descending" : " ascending"));
      std::memset(fw::StatList.Data(), 0x77, fw::StatListBytes);
      std::memcpy(fw::StatList.Data(), c.bytes.data(), c.bytes.size());
      fw::xListLine = static_cast<uint8_t>(n);
      // These flags are set to 1 beforehand, so the check below sees the sort clear each of them.
      fw::StateConve = 1;
      fw::ComplexDispState = 1;
      fw::IsResScrol = 1;
      fw::SortStatColumn(static_cast<uint16_t>(0xED1C + c.column + (down ? 3 : 0)));
      const std::vector<uint8_t> list(fw::StatList.Data(), fw::StatList.Data() + c.bytes.size());
      EXPECT_EQ(list, down ? descending : ascending);
      // The 0x77 fill right after the rows must survive, so the sort writes nothing past xListLine
      // rows.
      EXPECT_EQ(fw::StatList.Data()[c.bytes.size()], 0x77) << "past the rows";
      EXPECT_EQ(fw::StateConve + fw::ComplexDispState + fw::IsResScrol, 0);
    }
  }
}

// A row count from a damaged memory file: the copy stays within the list and its buffer.
TEST_F(StatListSortTest, ADamagedRowCountSortsOnlyWhatTheListHolds) {
  fw::MODE_sub = 2;
  fw::IsFrequency = 1;  // 42 bytes a row: 53 rows fit
  // Every cell of the list gets a number, counting down from 1000, one per cell.
  for (unsigned i = 0; i < fw::StatListBytes / fw::BcdBytes; ++i) {
    const auto number = Num(std::to_string(1000 - i));
    std::memcpy(fw::StatList.Data() + i * fw::BcdBytes, number.data(), fw::BcdBytes);
  }
  const uint8_t* past = fw::StatList.Data() + fw::StatListBytes;
  const std::vector<uint8_t> after_list(past, past + 64);
  // A row count of 200 is more than fits; the sort covers StatListBytes / (3 * BcdBytes) rows, 53
  // by the comment above, so the first key becomes the last whole row's, 1000 - 3 * 52 = 844, and
  // the 64 bytes after the list stay unchanged.
  fw::xListLine = 200;
  fw::SortStatColumn(0xED1C);
  const unsigned rows = fw::StatListBytes / (3 * fw::BcdBytes);
  EXPECT_TRUE(dorvelle::test::SameNumber(
      [] {
        fw::BcdNumber n;
        std::memcpy(n.data(), fw::StatList.Data(), fw::BcdBytes);
        return n;
      }(),
      Num(std::to_string(1000 - 3 * (rows - 1)))));
  const std::vector<uint8_t> now(past, past + 64);
  EXPECT_EQ(now, after_list);
}

}  // namespace

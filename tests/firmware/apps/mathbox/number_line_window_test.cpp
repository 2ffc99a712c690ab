// The number line's window against the exact model of tests/oracle/number_line.py: the
// automatic view, the limits of pans and zooms, and the column of a value.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "tests/support/bcd_fixture.h"
#include "runtime/bcd_bridges.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::SameNumber;

// Splits on commas only, with no trimming. An empty text gives no parts, and a trailing comma adds
// no empty last part because getline then reaches the end.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  return parts;
}

// Zeroes the whole record, then writes the type low byte first and bounds a and b at their
// offsets. Pointing pLines[index] at the record is what makes ComputeAutoView see it. index must
// be 0, 1 or 2.
void PutLine(int index, uint16_t type, const fw::BcdNumber& a, const fw::BcdNumber& b = {}) {
  const emu::RamArea lines[] = {fw::line_a, fw::line_b, fw::line_c};
  const emu::RamArea& line = lines[index];
  std::memset(line.Data(), 0, line.Size());
  line[fw::LineTypeOffset] = type & 0xFF;
  line[fw::LineTypeOffset + 1] = type >> 8;
  std::memcpy(line.Data() + fw::LineObcdAOffset, a.data(), fw::BcdBytes);
  std::memcpy(line.Data() + fw::LineObcdBOffset, b.data(), fw::BcdBytes);
  fw::line_result_data.pLines[index] = line.Address();
}

class NumberLineWindowTest : public dorvelle::test::BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    // Clearing line_result_data leaves every pLines entry at 0, so no line is referenced until
    // PutLine sets one.
    std::memset(fw::line_result_data.area.Data(), 0, fw::line_result_data.area.Size());
    for (const auto& line : {fw::line_a, fw::line_b, fw::line_c}) {
      // Writes the type 0xFFFF, which marks the line undefined.
      line[0] = 0xFF;
      line[1] = 0xFF;
    }
  }
};

// Bounds given as points (x = a), then the two-bound ones as one segment a <= x <= b: the
// window depends only on the extreme bounds.
TEST_F(NumberLineWindowTest, TheAutomaticViewFollowsTheModel) {
  int checked = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("number_line.txt")) {
    // Only "auto" rows are used. Field 1 holds the bounds, and fields 2 to 5 hold graduation,
    // centre, min and max, or "error" in field 2.
    if (row.fields[0] != "auto") continue;
    const std::vector<std::string> bounds = Split(row.fields[1]);
    // Each row is tried twice: as points of type 2, one per line from A onward, and, only when
    // there are exactly two bounds, as a single type-8 segment on line B.
    for (bool as_segment : {false, true}) {
      if (as_segment && bounds.size() != 2) continue;
      SCOPED_TRACE(row.line + (as_segment ? " (segment)" : " (points)"));
      // SetUp is called again because the fixture ran it only once, and the previous pass left
      // lines and pLines filled.
      SetUp();
      if (as_segment) {
        PutLine(1, 8, Num(bounds[0]), Num(bounds[1]));
      } else {
        for (std::size_t i = 0; i < bounds.size(); ++i) PutLine(static_cast<int>(i), 2, Num(bounds[i]));
      }
      fw::NumberLineWindow w;
      const uint8_t answer = fw::ComputeAutoView(w);
      if (row.fields[2] == "error") {
        // A window the model rejects must give answer 4.
        EXPECT_EQ(answer, 4);
        continue;
      }
      ASSERT_EQ(answer, 0);
      EXPECT_TRUE(SameNumber(w.scale, Num(row.fields[2]))) << "graduation";
      EXPECT_TRUE(SameNumber(w.center, Num(row.fields[3]))) << "centre";
      EXPECT_TRUE(SameNumber(w.min, Num(row.fields[4]))) << "min";
      EXPECT_TRUE(SameNumber(w.max, Num(row.fields[5]))) << "max";
      ++checked;
    }
  }
  // The minimum count guards against a table that was not read or rows that were all skipped.
  EXPECT_GE(checked, 20);
}

TEST_F(NumberLineWindowTest, LinesThatAreMissingOrUnknownAreLeftOut) {
  fw::NumberLineWindow w;
  // Answer 8 means no line could be used.
  EXPECT_EQ(fw::ComputeAutoView(w), 8) << "no line";
  PutLine(0, 9, Num("100"));  // a type past the last counts as undefined
  PutLine(2, 0xFFFE, Num("-100"));
  EXPECT_EQ(fw::ComputeAutoView(w), 8);
  PutLine(1, 3, Num("5"));
  // Line C points to an address that holds no line record, so only B's point 5 counts. The result
  // is the same window as on the machine: centre 5, graduation 0.5.
  fw::line_result_data.pLines[2] = 0x9000;  // a reference to no line record
  ASSERT_EQ(fw::ComputeAutoView(w), 0);
  EXPECT_TRUE(SameNumber(w.center, Num("5")));
  EXPECT_TRUE(SameNumber(w.scale, Num("0.5")));
  // With B unreferenced and A and C unusable, no line is left.
  fw::line_result_data.pLines[1] = 0;
  EXPECT_EQ(fw::ComputeAutoView(w), 8);
}

TEST_F(NumberLineWindowTest, PansAndZoomsStayWithinTheLimits) {
  // Accepted windows are centre ± 8 graduations, for example 1e10 ± 8e10 gives -7e10 to 9e10. The
  // cases refuse centres past ±1e10 and graduations of 5e-11, 2e10 and -1.
  struct Case {
    const char* center;
    const char* scale;
    uint8_t answer;
    const char* min;
    const char* max;
  } cases[] = {
      {"0", "1", 0, "-8", "8"},
      {"1e10", "1e10", 0, "-7e10", "9e10"},
      {"-1e10", "1e-10", 0, "-1.00000000000000000008e10", "-9.9999999999999999992e9"},
      {"1.0000000001e10", "1", 4, nullptr, nullptr},
      {"-1.0000000001e10", "1", 4, nullptr, nullptr},
      {"0", "5e-11", 4, nullptr, nullptr},
      {"0", "2e10", 4, nullptr, nullptr},
      {"0", "-1", 4, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.center) + " " + c.scale);
    fw::NumberLineWindow w;
    w.center = Num(c.center);
    w.scale = Num(c.scale);
    // min starts at 123 so that a refusal can be shown to leave it untouched.
    w.min = Num("123");
    const fw::BcdNumber kept = w.min;
    EXPECT_EQ(fw::ComputeViewBounds(w), c.answer);
    if (c.min == nullptr) {
      EXPECT_TRUE(SameNumber(w.min, kept)) << "a refused window changes nothing";
      continue;
    }
    EXPECT_TRUE(SameNumber(w.min, Num(c.min)));
    EXPECT_TRUE(SameNumber(w.max, Num(c.max)));
  }
  fw::NumberLineWindow w;
  w.scale = Num("3");
  w.zoom = Num("1");
  // Direction 1 halves the graduation and doubles the zoom: 3 becomes 1.5 and zoom 1 becomes 2.
  // Two steps of -1 give 3 and then 6, with zoom 1 and then 0.5.
  EXPECT_EQ(fw::ZoomNumberLine(w, 1), 0);
  EXPECT_TRUE(SameNumber(w.scale, Num("1.5")));
  EXPECT_TRUE(SameNumber(w.zoom, Num("2")));
  EXPECT_EQ(fw::ZoomNumberLine(w, -1), 0);
  EXPECT_EQ(fw::ZoomNumberLine(w, -1), 0);
  EXPECT_TRUE(SameNumber(w.scale, Num("6")));
  EXPECT_TRUE(SameNumber(w.zoom, Num("0.5")));
  // An invalid graduation must make the zoom report failure.
  w.scale = fw::BcdInvalidValue;
  EXPECT_NE(fw::ZoomNumberLine(w, 1), 0);
}

TEST_F(NumberLineWindowTest, ValuesLandOnTheModelsColumns) {
  int checked = 0;
  for (const auto& row : dorvelle::test::ReadOracleTable("number_line.txt")) {
    if (row.fields[0] != "column") continue;
    SCOPED_TRACE(row.line);
    fw::NumberLineWindow w;
    w.scale = Num(row.fields[2]);
    w.min = Num(row.fields[1]);
    w.max = w.min;
    // max = min + 16 × graduation, the same width that ComputeViewBounds gives.
    fw::BcdNumber span = w.scale;
    emu::CallBcdMul(span.data(), Num("16").data());
    emu::CallBcdAdd(w.max.data(), span.data());
    int column = -1;
    // On answer 0 the column is written through the reference, and it is compared with field 4.
    ASSERT_EQ(fw::MapValueToPixel(column, Num(row.fields[3]), w), 0);
    EXPECT_EQ(column, std::stoi(row.fields[4]));
    ++checked;
  }
  EXPECT_GE(checked, 30);
  fw::NumberLineWindow w;
  w.min = Num("-8");
  w.max = Num("8");
  w.scale = Num("1");
  int column = -1;
  // An invalid value must give answer 8, and the column is not checked.
  EXPECT_EQ(fw::MapValueToPixel(column, fw::BcdInvalidValue, w), 8) << "a value that cannot be compared";
}

}  // namespace

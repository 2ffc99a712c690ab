// Statistics variables and the standardised variate in token lines run by CalcEntry, as the
// input line runs them, over data written into the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/firmware/statcalc/stat_list_fixture.h"

namespace {

using namespace dorvelle::test;

constexpr uint8_t Stat = 0xFD;  // first byte of a statistics-variable token
constexpr uint8_t Plus = 0xA6;
constexpr uint8_t Times = 0xA8;
constexpr uint8_t Standardised = 0xD1;

struct LineCase {
  const char* name;
  std::vector<uint8_t> tokens;
  uint8_t status;
  const char* value;  // nullptr after an error
};

class StatTokenLineTest : public StatListTest {
 protected:
  void RunLines(const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
      const ScanOutcome outcome = RunCalcEntry(c.tokens, c.name);
      EXPECT_EQ(outcome.status, c.status) << c.name;
      if (c.value == nullptr) continue;
      fw::BcdNumber value{};
      std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
      EXPECT_TRUE(SameNumber(value, Num(c.value))) << c.name;
    }
  }
};

TEST_F(StatTokenLineTest, OneVariableData) {
  SetData(1, false, {{"1"}, {"2"}, {"3"}, {"4"}});
  RunLines({
      {"Σx", {Stat, 0x02}, 0, "10"},
      {"Σx + n", {Stat, 0x02, Plus, Stat, 0x03}, 0, "14"},
      {"mean × 2", {Stat, 0x0E, Times, 0x32}, 0, "5"},
      {"2σ²x", {0x32, Stat, 0x1C}, 0, "2.5"},
      {"Q1 + Med + Q3", {Stat, 0x19, Plus, Stat, 0x1B, Plus, Stat, 0x1A}, 0, "6.5"},
      {"maxX", {Stat, 0x0B}, 0, "4"},
      {"4▸t", {0x34, Standardised}, 0, "1.3416407864998738178456"},
      {"Σy without a y column", {Stat, 0x05}, 3, nullptr},
  });
}

TEST_F(StatTokenLineTest, NoDataIsAMathError) {
  SetData(1, false, {});
  RunLines({{"Σx", {Stat, 0x02}, 3, nullptr},
            {"Med", {Stat, 0x1B}, 3, nullptr},
            {"1▸t", {0x31, Standardised}, 3, nullptr}});
}

}  // namespace

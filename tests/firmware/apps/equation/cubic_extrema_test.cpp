// The local extrema of solved cubics against tests/oracle/cubic_extrema.txt (mpmath), and
// the cubics without them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "firmware/apps/equation/equation_results.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;

class CubicExtremaTest : public EvalTest {
 protected:
  // SetUp runs again for every oracle row and case, so each cubic starts from the same state:
  // equation mode with sub-mode 5 in the coefficient editor, Siml_AnsType back at 0 and 400 bytes
  // cleared from 0xBEC8. Without the reset, a value left by the previous case could let a later
  // check pass.
  void SetUp() override {
    EvalTest::SetUp();
    fw::MODE_Main = fw::ModeEquation;
    fw::MODE_sub = 5;
    fw::StateDisp = fw::DispCoefficientEditor;
    fw::Siml_AnsType = 0;
    std::memset(&emu::EmuRam[0xBEC8 - emu::RamStart], 0, 400);
  }
  // Writes a, b, c and d 14 bytes apart from 0xBA68, so a lands at 0xBA68 and d at 0xBA68 + 42 =
  // 0xBA92.
  void Cubic(const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    const std::string k[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) PutNumber(static_cast<uint16_t>(0xBA68 + 14 * i), Num(k[i]));
  }
  // CurrentEntryIndex is read with StateDisp switched to the calculation display, and the editor
  // state is put back afterwards, so the fixture stays in the editor for the next call; the tests
  // use the value as the number of result entries.
  uint8_t Entries() const {
    fw::StateDisp = fw::DispCalculation;
    const uint8_t n = fw::CurrentEntryIndex();
    fw::StateDisp = fw::DispCoefficientEditor;
    return n;
  }
  // Selects entry n through DispNo and loads it into the input, then copies only the first
  // BcdBytes of KEKKADATA, that is, the entry's first number.
  fw::BcdNumber Entry(uint8_t n) {
    fw::DispNo = n;
    fw::LoadEntryIntoInput();
    fw::BcdNumber value;
    std::memcpy(value.data(), emu::KEKKADATA.Data(), fw::BcdBytes);
    return value;
  }
};

// A row holds 11 fields: the four coefficients, then x2, y2, x1 and y1, then one tolerance shared
// by both x values and one each for y2 and y1. Entries 1 to 4 come in the order x2, y2, x1, y1.
TEST_F(CubicExtremaTest, RandomCubicsAgainstTheOracle) {
  const auto rows = ReadOracleTable("cubic_extrema.txt");
  ASSERT_GE(rows.size(), 30u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 11u) << row.line;
    SetUp();
    Cubic(f[0], f[1], f[2], f[3]);
    ASSERT_EQ(fw::FindCubicExtrema(), 0) << row.line;
    ASSERT_EQ(Entries(), 4) << row.line;
    const long double xtol = std::stold(f[8]);
    EXPECT_LE(AbsoluteError(Entry(1), f[4]), xtol) << row.line << " x2 " << BcdText(Entry(1));
    EXPECT_LE(AbsoluteError(Entry(2), f[5]), std::stold(f[9])) << row.line << " y2 " << BcdText(Entry(2));
    EXPECT_LE(AbsoluteError(Entry(3), f[6]), xtol) << row.line << " x1 " << BcdText(Entry(3));
    EXPECT_LE(AbsoluteError(Entry(4), f[7]), std::stold(f[10])) << row.line << " y1 " << BcdText(Entry(4));
    EXPECT_EQ(fw::Siml_AnsType, 0) << row.line;
  }
}

// In order, the derivatives are 3x^2+1 (no real root), 3(x-1)^2 and 3x^2 (double roots), and
// -6x^2+2x-5 (discriminant 4-120 < 0). Each case still returns 0, but it sets Siml_AnsType to 5
// and leaves no entries.
TEST_F(CubicExtremaTest, NoTwoDistinctExtrema) {
  // p' without real roots, with a double root, and of a pure cube.
  const char* cases[][4] = {{"1", "0", "1", "0"}, {"1", "-3", "3", "-1"}, {"1", "0", "0", "0"}, {"-2", "1", "-5", "7"}};
  for (const auto& k : cases) {
    SetUp();
    Cubic(k[0], k[1], k[2], k[3]);
    EXPECT_EQ(fw::FindCubicExtrema(), 0) << k[0] << k[1] << k[2];
    EXPECT_EQ(fw::Siml_AnsType, 5) << k[0] << " " << k[1] << " " << k[2];
    EXPECT_EQ(Entries(), 0);
  }
}

TEST_F(CubicExtremaTest, QuadraticHelpers) {
  // 3x^2 - 12x + 11 (the derivative of x^3 - 6x^2 + 11x - 6): D = 12, roots 2 +- sqrt(3)/3.
  fw::BcdNumber d{}, x1{}, x2{};
  ASSERT_EQ(fw::QuadDiscriminant(Num("3"), Num("-12"), Num("11"), d), 0);
  EXPECT_TRUE(SameNumber(d, Num("12")));
  ASSERT_EQ(fw::QuadraticRoots(Num("3"), Num("-12"), d, x1, x2), 0);
  EXPECT_LE(AbsoluteError(x1, "2.57735026918962576450914878050"), 1e-21L) << BcdText(x1);
  EXPECT_LE(AbsoluteError(x2, "1.42264973081037423549085121950"), 1e-21L) << BcdText(x2);
  fw::BcdNumber y{};
  EXPECT_EQ(fw::EvalCubic({Num("1"), Num("-6"), Num("11"), Num("-6")}, Num("1.5"), y), 0);
  EXPECT_TRUE(SameNumber(y, Num("0.375")));
  // a = 0: the division fails.
  fw::BcdNumber d0 = Num("4");
  EXPECT_NE(fw::QuadraticRoots(Num("0"), Num("2"), d0, x1, x2), 0);
}

}  // namespace

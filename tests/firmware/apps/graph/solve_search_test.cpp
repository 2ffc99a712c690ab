// The numeric searches run directly on a reset machine with the initial window (x -9.5..9.5
// by 0.1, y -3.1..3.1 by 0.1), radians; expected points from tests/oracle/graph_solve.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "firmware/apps/graph/function_columns.h"
#include "firmware/apps/graph/graph_numbers.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/graph/solve_search.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/firmware/apps/graph/graph_test_host.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::GraphTestHost;
using dorvelle::test::Num;
using fw::BcdNumber;
using fw::graph::Store;

// These are the token bytes of the expressions the tests define; each vector below is a plain
// sequence of them, and Close also ends the sine call.
constexpr uint8_t X = 0x47, One = 0x31, Two = 0x32, Plus = 0xA6, Minus = 0xA7, Times = 0xA8;
constexpr uint8_t Open = 0x60, Close = 0xD0, Sin = 0x77;
using Tokens = std::vector<uint8_t>;
const Tokens XSquaredMinusTwo{X, Times, X, Minus, Two};
const Tokens XTimesXMinusOne{X, Open, X, Minus, One, Close};
const Tokens SineX{Sin, X, Close};
const Tokens XSquared{X, Times, X};
const Tokens XPlusTwo{X, Plus, Two};

// The table is built once on first use: each oracle row maps its first field to its second, and a
// name that appears twice keeps its last value.
const std::map<std::string, std::string>& Expected() {
  static const auto table = [] {
    std::map<std::string, std::string> t;
    for (const auto& row : dorvelle::test::ReadOracleTable("graph_solve.txt")) t[row.fields[0]] = row.fields[1];
    return t;
  }();
  return table;
}

long double Value(const std::string& name) {
  // at() throws std::out_of_range for a name the table lacks, and gtest reports that as a failed
  // test.
  return std::stold(Expected().at(name));
}

class SolveSearchTest : public dorvelle::test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Store(fw::graph_xmin, Num("-9.5"));
    Store(fw::graph_xmax, Num("9.5"));
    Store(fw::graph_dotx, Num("0.1"));
    Store(fw::graph_ymin, Num("-3.1"));
    Store(fw::graph_ymax, Num("3.1"));
    Store(fw::graph_doty, Num("0.1"));
    // Angle setting 5, which the header calls radians, is the one the sine roots, maxima and
    // slopes below depend on.
    fw::SETUP_ANGLE = 5;
  }
  static void Define(const emu::RamArea& area, const Tokens& tokens) {
    // The area is zeroed before the copy so that no bytes of a longer, earlier definition stay
    // behind. The tokens must fit in the area, because the copy is not bounded by its size.
    std::memset(area.Data(), 0, area.Size());
    std::copy(tokens.begin(), tokens.end(), area.Data());
  }
  static void DefineF(const Tokens& tokens) { Define(emu::TBL_FX_KEEP, tokens); }

  // Successive searches from the left edge; each key is a direction, the found x's are returned
  // (a search with status 10 repeats the previous one, as the command shows it).
  static std::vector<BcdNumber> Searches(uint16_t kind, std::initializer_list<uint16_t> keys,
                                         const BcdNumber& target = BcdNumber{}) {
    // position and previous carry from one key to the next, so each search goes on from where the
    // last one stopped. previous holds the x that a found search reports.
    BcdNumber position = Num("-9.5");
    BcdNumber previous = fw::BcdInvalidValue;
    std::vector<BcdNumber> found;
    for (const uint16_t key : keys) {
      const bool extremum = kind == fw::SolveMax || kind == fw::SolveMin;
      const uint8_t status = extremum ? fw::ScanForExtremum({}, key, kind, position, previous)
                                      : fw::ScanForSolution({}, key, target, position, previous, kind);
      // Any other status, such as a break or a memory error, fails the test here, while its slot
      // still gets the invalid value.
      EXPECT_TRUE(status == fw::SolveFound || status == fw::SolveNone) << int{status};
      found.push_back(status == fw::SolveFound ? previous : fw::BcdInvalidValue);
    }
    return found;
  }
};

constexpr uint16_t R = fw::KeyCodeRight, L = fw::KeyCodeLeft;

void ExpectNear(const BcdNumber& actual, const std::string& name, long double relative) {
  const long double expected = Value(name);
  // The tolerance is absolute below a size of 1 and relative above it: with 1e-13, an expected 0.5
  // allows 1e-13 and an expected −250 allows 2.5e-11.
  const long double tolerance = relative * std::max(1.0L, std::fabs(expected));
  EXPECT_LE(dorvelle::test::AbsoluteError(actual, Expected().at(name)), tolerance) << name;
}

TEST_F(SolveSearchTest, RootsAreFoundInTurnAndTheLastOneAgainWhenNoneFollows) {
  GraphTestHost host;
  DefineF(XSquaredMinusTwo);
  // x² − 2 has roots −√2 and √2 in −9.5..9.5. After the third search finds nothing to the right,
  // the left search returns to −√2, the first root found.
  const auto found = Searches(fw::SolveRoot, {R, R, R, L});
  ASSERT_EQ(found.size(), 4u);
  ExpectNear(found[0], "root_x2m2_0", 1e-13L);
  ExpectNear(found[1], "root_x2m2_1", 1e-13L);
  EXPECT_EQ(found[2], fw::BcdInvalidValue);  // 10: no further root to the right
  ExpectNear(found[3], "root_x2m2_0", 1e-13L);

  DefineF(XTimesXMinusOne);
  // x(x − 1) has roots 0 and 1, and the search must hit them exactly, since EXPECT_EQ compares
  // whole numbers. BcdNumber{} is the value expected for 0.
  const auto exact = Searches(fw::SolveRoot, {R, R, R});
  EXPECT_EQ(exact[0], BcdNumber{});
  EXPECT_EQ(exact[1], Num("1"));
  EXPECT_EQ(exact[2], fw::BcdInvalidValue);

  DefineF(SineX);
  // sin x vanishes at kπ for k = −3..3 inside ±9.5 (3π ≈ 9.42), which gives seven roots, so the
  // eighth search finds none.
  const auto sines = Searches(fw::SolveRoot, {R, R, R, R, R, R, R, R});
  for (int k = 0; k < 7; ++k) ExpectNear(sines[static_cast<std::size_t>(k)], "root_sin_" + std::to_string(k), 1e-13L);
  EXPECT_EQ(sines[7], fw::BcdInvalidValue);
}

TEST_F(SolveSearchTest, TurningPointsAndIntersectionsAndGivenValues) {
  GraphTestHost host;
  DefineF(SineX);
  // The maxima of sin x in the window are −3π/2, π/2 and 5π/2 (−7π/2 ≈ −11 lies outside). A
  // special result is turned into 1e9 so that it fails rather than being measured.
  const auto maxima = Searches(fw::SolveMax, {R, R, R, R});
  for (int k = 0; k < 3; ++k) {
    const std::string name = "max_sin_" + std::to_string(k);
    EXPECT_LE(std::fabs(fw::graph::IsSpecial(maxima[static_cast<std::size_t>(k)])
                            ? 1e9L
                            : dorvelle::test::AbsoluteError(maxima[static_cast<std::size_t>(k)], Expected().at(name))),
              1e-9L)
        << name;
  }
  EXPECT_EQ(maxima[3], fw::BcdInvalidValue);

  DefineF(XTimesXMinusOne);
  // The minimum of x² − x lies at 0.5 and must come out exactly.
  EXPECT_EQ(Searches(fw::SolveMin, {R})[0], Num("0.5"));
  // A constant has no turning point: every bracket is dropped.
  DefineF({Two});
  EXPECT_EQ(Searches(fw::SolveMax, {R})[0], fw::BcdInvalidValue);
  EXPECT_EQ(Searches(fw::SolveMin, {R})[0], fw::BcdInvalidValue);

  DefineF(XSquared);
  Define(emu::TBL_GX_KEEP, XPlusTwo);
  // x² = x + 2 meets at −1 and 2, both of which must come out exactly, and then at nothing further
  // right.
  const auto meets = Searches(fw::SolveIntersection, {R, R, R});
  EXPECT_EQ(meets[0], Num("-1"));
  EXPECT_EQ(meets[1], Num("2"));
  EXPECT_EQ(meets[2], fw::BcdInvalidValue);
  // Parallel lines 0.2 apart (more than half a dot): no sign change, nothing near zero.
  DefineF({X, Plus, Two});
  Define(emu::TBL_GX_KEEP, {X, Plus, Two, Plus, 0x30, 0x2E, Two});
  EXPECT_EQ(Searches(fw::SolveIntersection, {R})[0], fw::BcdInvalidValue);

  DefineF(XSquared);
  // x² = 2 is met at −√2 and √2, and a third search finds nothing.
  const auto given = Searches(fw::SolveXCal, {R, R, R}, Num("2"));
  ExpectNear(given[0], "xcal_0", 1e-13L);
  ExpectNear(given[1], "xcal_1", 1e-13L);
  EXPECT_EQ(given[2], fw::BcdInvalidValue);
}

TEST_F(SolveSearchTest, BreaksAndAShortStackEndTheSearchWithTheirStatus) {
  DefineF(XSquaredMinusTwo);
  {
    GraphTestHost host(5);
    BcdNumber position = Num("-9.5"), previous = fw::BcdInvalidValue;
    // A break ends the search with BreakError and leaves previous invalid, so no x is reported.
    EXPECT_EQ(fw::ScanForSolution({}, R, {}, position, previous, fw::SolveRoot), fw::BreakError);
    EXPECT_EQ(previous, fw::BcdInvalidValue);
  }
  GraphTestHost host;
  const uint32_t sp = emu::Regs.SP;
  // SP is put where two bytes less than EvaluationStackReserve remain above StackFloor, so each
  // entry point refuses with MemoryError. SP is restored at the end for the code that runs after
  // the test.
  emu::Regs.SP = emu::StackFloor + fw::EvaluationStackReserve - 2;
  BcdNumber position = Num("-9.5"), previous = fw::BcdInvalidValue;
  EXPECT_EQ(fw::ScanForSolution({}, R, {}, position, previous, fw::SolveRoot), fw::MemoryError);
  EXPECT_EQ(fw::ScanForExtremum({}, R, fw::SolveMax, position, previous), fw::MemoryError);
  BcdNumber y{};
  EXPECT_EQ(fw::EvaluateForSolve(Num("1"), y, fw::GraphF), fw::MemoryError);
  // On this refusal, EvaluateForSolve marks y by writing 0xFE into its first byte.
  EXPECT_EQ(y[0], 0xFEu);
  emu::Regs.SP = sp;
}

TEST_F(SolveSearchTest, TheCentralDifferenceSlopeOfTheSineIsWithinATenBillionthEverywhere) {
  GraphTestHost host;
  DefineF(SineX);
  for (int n = 0; n <= 190; ++n) {
    // The 191 points from −9.5 to 9.5 in steps of 0.1 are built with the firmware's own Sum and
    // Product rather than parsed from text.
    BcdNumber x = fw::graph::Sum(Num("-9.5"), fw::graph::Product(fw::IntegerToNumber(n), Num("0.1")));
    BcdNumber m{};
    ASSERT_EQ(fw::NumericDerivative(m, x, fw::GraphF), 0);
    EXPECT_LE(dorvelle::test::AbsoluteError(m, Expected().at("slope_" + std::to_string(n))), 1e-10L) << n;
  }
  // A special x passes its kind on: quiet kinds answer 0, a break its own status.
  BcdNumber m{};
  EXPECT_EQ(fw::NumericDerivative(m, fw::BcdInvalidValue, fw::GraphF), 0);
  EXPECT_EQ(m, fw::BcdInvalidValue);
  EXPECT_EQ(fw::NumericDerivative(m, BcdNumber{0xF2}, fw::GraphF), 2);
}

TEST_F(SolveSearchTest, TheSmallHelpersMatchTheirDefinitions) {
  GraphTestHost host;
  const struct {
    const char* x;
    int n;
    const char* step;
  } steps[] = {{"0", 8, "1e-8"}, {"1", 8, "1e-8"}, {"-250", 8, "1e-6"}, {"0.1", 8, "1e-9"}, {"1e-91", 8, "1e-99"}};
  // The step is 10 to the power of (order of x minus n), with zero taken as order 0: −250 (order
  // 2) gives 1e-6 and 0.1 (order −1) gives 1e-9. For 1e-95 the step would be 1e-103, and the
  // invalid value comes back instead.
  for (const auto& s : steps) EXPECT_EQ(fw::DerivativeStep(Num(s.x), s.n), Num(s.step)) << s.x;
  EXPECT_EQ(fw::DerivativeStep(Num("1e-95"), 8), fw::BcdInvalidValue);

  const struct {
    const char* a;
    const char* b;
    uint8_t nearly;
  } pairs[] = {{"1", "1.0000009", 1}, {"1", "1.000001", 0}, {"0", "9.99e-7", 1}, {"0", "-1e-6", 0},
               {"-2000", "-2000.0019", 1}, {"-2000", "-2000.002", 0}, {"1e-20", "2e-20", 0}};
  // The line falls at a millionth: 1.0000009 is nearly 1 but 1.000001 is not, and −2000.0019 is
  // nearly −2000 but −2000.002 is not. Against 0 the bound is 1e-6 itself. 1e-20 and 2e-20 differ
  // by a factor of two and are not nearly equal, however small their difference.
  for (const auto& p : pairs) EXPECT_EQ(fw::IsNearlyEqual(Num(p.a), Num(p.b)), p.nearly) << p.a << " " << p.b;
  EXPECT_EQ(fw::IsNearlyEqual(fw::BcdInvalidValue, Num("1")), 0);

  // The values cover zero, negatives and −2147483647, and each must match the number parsed from
  // its decimal text.
  for (const int n : {0, 7, -95, 190, 12345, -2147483647})
    EXPECT_EQ(fw::IntegerToNumber(n), Num(std::to_string(n))) << n;

  // Rounded values that solve exactly replace x; at 7 digits for 1.5000000001 (x² = 2.25),
  // only at 12 for 0.333333333333333 against 3x = 1.
  DefineF(XSquared);
  BcdNumber x = Num("1.50000000012");
  EXPECT_EQ(fw::TryRoundedSolution({}, x, Num("2.25"), fw::SolveXCal), 0);
  EXPECT_EQ(x, Num("1.5"));
  DefineF({0x33, Times, X});
  x = Num("0.33333333333349");
  EXPECT_EQ(fw::TryRoundedSolution({}, x, Num("1"), fw::SolveXCal), fw::SolveNotExact);
  DefineF({X, Times, 0x31, 0x30, 0x30, 0x30});
  x = Num("0.00123456789012345");
  // With 1000x against 1.23456789012, rounding x to twelve significant digits gives
  // 0.00123456789012, whose product meets the target exactly.
  EXPECT_EQ(fw::TryRoundedSolution({}, x, Num("1.23456789012"), fw::SolveXCal), 0);
  EXPECT_EQ(x, Num("0.00123456789012"));
  x = Num("5");
  // TryZeroSolution tries x = 0 while 1000x is still defined. f(0) = 0 misses 1, so it answers
  // SolveNotExact, and it meets a target of zero, after which x is 0.
  EXPECT_EQ(fw::TryZeroSolution({}, x, Num("1"), fw::SolveXCal), fw::SolveNotExact);
  EXPECT_EQ(fw::TryZeroSolution({}, x, BcdNumber{}, fw::SolveXCal), 0);
  EXPECT_EQ(x, BcdNumber{});
}

}  // namespace

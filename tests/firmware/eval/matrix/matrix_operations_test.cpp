// Whole-matrix and vector operations through the calculation entry, against
// tests/oracle/matrix_operations.py (Python fractions and mpmath, and a fractions model of
// the echelon steps), and the handlers' edges that need a look at the slots themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/matrix/matrix_handlers.h"
#include "firmware/eval/matrix/matrix_products.h"
#include "firmware/eval/matrix/matrix_unary.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;
using fw::ModeMatrix;
using fw::ModeVector;
using Tokens = std::vector<uint8_t>;
constexpr uint8_t kEqual = 0x01;

// Elements sit four to a row, so element (r, c) is 4 * r + c numbers into the slot's block.
uint16_t ElementAddress(uint8_t slot, unsigned row, unsigned column) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(slot) + fw::BcdBytes * (4 * row + column));
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    std::replace(item.begin(), item.end(), '_', ' ');  // "1_2/3" is the mixed fraction 1 2/3
    items.push_back(item);
  }
  return items;
}

// The value as a decimal (a fraction converted as the engine converts it).
BcdNumber AsDecimal(BcdNumber number) {
  // The value is put at NumberAddressA with ER0 naming it, and it is converted there in place.
  PutNumber(NumberAddressA, number);
  emu::Regs.SetER(0, NumberAddressA);
  fw::BcdNormalizeCode3();
  return NumberAt(NumberAddressA);
}

::testing::AssertionResult Matches(const BcdNumber& actual, const std::string& expected,
                                   long double tolerance) {
  // A tolerance of 0 asks for exact equality by the engine's comparison, so fractions and root
  // forms are compared as values.
  if (tolerance == 0) {
    const BcdNumber want = ExactValue(expected);
    if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << BcdText(actual) << " where exactly " << expected << " was expected";
  }
  // The difference formed by the engine in decimal: exact for operands this close.
  BcdNumber difference = AsDecimal(actual);
  // The expected value is read as a plain decimal here, since the difference is formed in decimal.
  const BcdNumber want = Num(expected);
  emu::CallBcdSubAlt(difference.data(), want.data());
  const long double error = std::fabs(Approximate(DecimalFromNumber(difference)));
  // A first byte of 0xF0 or more is an error value, which fails whatever its approximation.
  if (difference[0] < 0xF0 && error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << BcdText(actual) << " where " << expected << " within " << tolerance
                                       << " was expected (error " << error << ")";
}

class MatrixOperationsTest : public EvalTest {
 protected:
  // Every slot starts undefined with a zero block, so no test sees a matrix left by an earlier
  // one.
  void SetUp() override {
    EvalTest::SetUp();
    fw::StateDisp = fw::DispCalculation;
    for (uint8_t slot = 0; slot < fw::MatrixSlotCount; ++slot) Put(slot, "-");
  }

  // "RxC:e,e,..." row by row (decimals or fractions "W_N/D"); "-" leaves the slot undefined.
  static void Put(uint8_t slot, const std::string& text) {
    // The block and the recorded order are cleared first, so "-" leaves the slot zero with order 0
    // x 0.
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(slot) - emu::RamStart], 0, fw::MatrixBlockBytes);
    fw::MatKanriAll[slot].bGyou = 0;
    fw::MatKanriAll[slot].bRetu = 0;
    if (text == "-") return;
    // The order is read from single digits: "2x3:..." gives 2 rows and 3 columns, and the elements
    // start at index 4.
    const unsigned columns = static_cast<unsigned>(text[2] - '0');
    fw::MatKanriAll[slot].bGyou = static_cast<uint8_t>(text[0] - '0');
    fw::MatKanriAll[slot].bRetu = static_cast<uint8_t>(columns);
    const auto items = Split(text.substr(4));
    for (unsigned i = 0; i < items.size(); ++i)
      PutNumber(ElementAddress(slot, i / columns, i % columns), ExactValue(items[i]));
  }

  // The order recorded in MatKanriAll must match before any element is compared, so a result of
  // the wrong shape fails with its size reported.
  static ::testing::AssertionResult Holds(uint8_t slot, const std::string& text, long double tolerance) {
    const unsigned rows = static_cast<unsigned>(text[0] - '0');
    const unsigned columns = static_cast<unsigned>(text[2] - '0');
    if (fw::MatKanriAll[slot].bGyou != rows || fw::MatKanriAll[slot].bRetu != columns)
      return ::testing::AssertionFailure()
             << "slot " << int{slot} << " is " << int{fw::MatKanriAll[slot].bGyou} << "x"
             << int{fw::MatKanriAll[slot].bRetu};
    const auto items = Split(text.substr(4));
    for (unsigned i = 0; i < items.size(); ++i) {
      auto same = Matches(NumberAt(ElementAddress(slot, i / columns, i % columns)), items[i], tolerance);
      if (!same) return same << " (element " << i << ")";
    }
    return ::testing::AssertionSuccess();
  }
};

// The line of each operation: A and B name slots 0 and 1.
const std::map<std::string, std::pair<uint8_t, Tokens>>& Lines() {
  // Each operation name maps to the mode the line runs in and its token line. The static map is
  // built once.
  static const std::map<std::string, std::pair<uint8_t, Tokens>> lines = {
      {"det", {ModeVector, {0x6A, 0xFB, 0x20, 0xD0}}},
      {"inv", {ModeVector, {0xFB, 0x20, 0xD4}}},
      {"trn", {ModeVector, {0x6B, 0xFB, 0x20, 0xD0}}},
      {"ref", {ModeVector, {0x85, 0xFB, 0x20, 0xD0}}},
      {"rref", {ModeVector, {0x86, 0xFB, 0x20, 0xD0}}},
      {"mul", {ModeVector, {0xFB, 0x20, 0xA8, 0xFB, 0x21}}},
      {"sq", {ModeVector, {0xFB, 0x20, 0xD5}}},
      {"cube", {ModeVector, {0xFB, 0x20, 0xD6}}},
      {"neg", {ModeVector, {0xC0, 0xFB, 0x25}}},
      {"abs", {ModeVector, {0x68, 0xFB, 0x20, 0xD0}}},
      {"times7", {ModeVector, {0x37, 0xA8, 0xFB, 0x20}}},
      {"div3", {ModeVector, {0xFB, 0x20, 0xA9, 0x33}}},
      {"dot", {ModeVector, {0xFB, 0x25, 0xAB, 0xFB, 0x26}}},
      {"cross", {ModeVector, {0xFB, 0x25, 0xA8, 0xFB, 0x26}}},
      {"norm", {ModeVector, {0x68, 0xFB, 0x25, 0xD0}}},
      {"unit", {ModeVector, {0x92, 0xFB, 0x25, 0xD0}}},
      {"ident1", {ModeMatrix, {0x91, 0x31, 0xD0}}},
      {"ident2", {ModeMatrix, {0x91, 0x32, 0xD0}}},
      {"ident3", {ModeMatrix, {0x91, 0x33, 0xD0}}},
      {"ident4", {ModeMatrix, {0x91, 0x34, 0xD0}}},
      {"ident5", {ModeMatrix, {0x91, 0x35, 0xD0}}},
  };
  return lines;
}

TEST_F(MatrixOperationsTest, LinesAgainstTheOracle) {
  const auto rows = ReadOracleTable("matrix_operations.txt");
  ASSERT_GT(rows.size(), 150u);
  for (const OracleRow& row : rows) {
    // The fields are copied, since the expected field is changed below.
    auto f = row.fields;
    ASSERT_EQ(f.size(), 7u) << row.line;
    // Underscores in a single expected number become spaces, so mixed fractions parse; matrix
    // results are split by Split, which does the same.
    std::replace(f[4].begin(), f[4].end(), '_', ' ');
    const auto line = Lines().find(f[0]);
    ASSERT_NE(line, Lines().end()) << row.line;
    Put(0, f[1]);
    Put(1, f[2]);
    fw::MODE_Main = line->second.first;
    const ScanOutcome outcome = RunCalcEntry(line->second.second, row.line);
    // The expected status is written in hex.
    const auto status = static_cast<uint8_t>(std::stoi(f[3], nullptr, 16));
    EXPECT_EQ(outcome.status, status) << row.line;
    // When either status is nonzero there is no value to compare; a status mismatch has already
    // been reported.
    if (status != 0 || outcome.status != 0) continue;
    const long double tolerance = std::stold(f[5]);
    // A colon marks a matrix or vector result, which is read from the first temporary; otherwise
    // the number is at the start of the record.
    if (f[4].find(':') != std::string::npos) {
      EXPECT_TRUE(Holds(fw::FirstTempSlot, f[4], tolerance)) << row.line;
    } else {
      BcdNumber value{};
      std::copy_n(outcome.record.begin(), fw::BcdBytes, value.begin());
      EXPECT_TRUE(Matches(value, f[4], tolerance)) << row.line;
    }
  }
}

TEST_F(MatrixOperationsTest, TransposingTwiceRestoresEveryByte) {
  // The mix of decimals, a negative number, a fraction and a tiny exponent tests that every kind
  // of number comes back unchanged.
  Put(0, "2x3:1.5,-2,3/7,4,5e-50,6");
  std::array<uint8_t, fw::MatrixBlockBytes> before{};
  std::memcpy(before.data(), &emu::EmuRam[fw::MatrixBlockOf(0) - emu::RamStart], before.size());
  fw::MODE_Main = ModeVector;
  // The whole block is compared, including the unused elements, so any stray write by either
  // transpose fails the test.
  const ScanOutcome outcome = RunCalcEntry({0x6B, 0x6B, 0xFB, 0x20, 0xD0, 0xD0}, "Trn(Trn(MatA))");
  ASSERT_EQ(outcome.status, 0);
  EXPECT_EQ(int{fw::MatKanriAll[fw::FirstTempSlot].bGyou}, 2);
  EXPECT_EQ(int{fw::MatKanriAll[fw::FirstTempSlot].bRetu}, 3);
  EXPECT_EQ(std::memcmp(before.data(), &emu::EmuRam[fw::MatrixBlockOf(fw::FirstTempSlot) - emu::RamStart],
                        before.size()),
            0);
}

// The handlers called directly, with the value at ER0 and its neighbour at ER2.
TEST_F(MatrixOperationsTest, HandlersRefuseWhatTheyCannotUse) {
  struct Case {
    const char* what;
    void (*handler)();
    std::string a;
    uint8_t lead0;
    uint8_t lead1;  // 0: a number 2 in the second value
    uint8_t status;
  };
  // Each case gives the lead byte of the first value, and for the second value either a lead byte
  // or, with 0, the number 2. The last field is the status the handler must give.
  const Case cases[] = {
      {"Det( of a 0x0 record", fw::MatDeterminant, "-", 0x60, 0, 9},
      {"Det( of a vector reference", fw::MatDeterminant, "2x2:1,2,3,4", 0x90, 0, 3},
      {"Trn( of a number", fw::MatTranspose, "2x2:1,2,3,4", 0x02, 0, 3},
      {"a slot beyond the ten", fw::MatInverse, "2x2:1,2,3,4", 0x6C, 0, 3},
      {"a matrix times a root form", fw::MatrixTimesNumber, "2x2:1,2,3,4", 0x60, 0x81, 3},
      {"a matrix times a matrix through the scalar entry", fw::MatrixTimesNumber, "2x2:1,2,3,4", 0x60, 0x61,
       3},
      {"Identity(2.5)", fw::MatrixIdentity, "-", 0x65, 0x25, 8},
      {"UnitV( of a matrix", fw::VectorUnit, "2x2:1,2,3,4", 0x60, 0, 3},
      {"Abs( of a 0x0 vector", fw::VectorNorm, "-", 0x90, 0, 9},
      {"Rnd( of a vector is allowed", fw::MatrixRnd, "1x2:1,2", 0x90, 0, 0},
      {"Abs( of a vector through the matrix member", fw::MatrixAbs, "1x2:1,2", 0x90, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put(0, c.a);
    BcdNumber first{c.lead0};
    BcdNumber second = Num("2");
    // 0x25 does not stand for a lead byte; it selects the number 2.5, the non-integer that
    // Identity( refuses.
    if (c.lead1 == 0x25)
      second = Num("2.5");
    else if (c.lead1 != 0)
      second = BcdNumber{c.lead1};
    PutSlot(0, first);
    PutSlot(1, second);
    // Each handler must give back the stack it used, whatever the status.
    const uint16_t sp = emu::Regs.SP;
    emu::Regs.SetER(0, SlotAddress(0));
    emu::Regs.SetER(2, SlotAddress(1));
    c.handler();
    EXPECT_EQ(emu::Regs.R[0], c.status);
    EXPECT_EQ(emu::Regs.SP, sp);
    // On a refusal the first value becomes the error value 0xF0 | status.
    if (c.status != 0) { EXPECT_TRUE(SameNumber(Slot(0), BcdNumber{static_cast<uint8_t>(0xF0 | c.status)})); }
  }
}

// [[2, sqrt 2], [sqrt 2, 3]] has determinant 4: its inverse stays exact in root forms;
// [[sqrt 2, 0], [0, 1]] has a root-form determinant, which the division refuses.
TEST_F(MatrixOperationsTest, InversesWithRootForms) {
  // With IsSetup2D set in the calculation mode, the root sign keeps root forms instead of giving
  // decimals.
  fw::IsSetup2D = 1;
  fw::MODE_Main = fw::ModeCalculation;  // where the root sign keeps root forms
  // sqrt 2 through the root sign on the number 2.
  BcdNumber root2 = Num("2");
  PutNumber(NumberAddressA, root2);
  emu::Regs.SetER(0, NumberAddressA);
  fw::BcdSqrtRootForm();
  root2 = NumberAt(NumberAddressA);
  ASSERT_EQ(root2[0] >> 4, 0x8) << BcdText(root2);
  BcdNumber quarter_root2 = root2;  // sqrt 2 / 4, computed by the engine's exact division
  const BcdNumber four = Num("4");
  // Divides in place, so quarter_root2 becomes sqrt 2 / 4.
  emu::CallBcdExactDivCheck(quarter_root2.data(), four.data());
  // The matrix lines below run in the vector mode, as the other lines of these tests do.
  fw::MODE_Main = ModeVector;

  Put(0, "2x2:2,0,0,3");
  // Gives [[2, sqrt 2], [sqrt 2, 3]] with determinant 6 - 2 = 4. Its inverse is [[3, -sqrt 2],
  // [-sqrt 2, 2]] / 4, which is 3/4, -sqrt 2 / 4 and 1/2.
  PutNumber(ElementAddress(0, 0, 1), root2);
  PutNumber(ElementAddress(0, 1, 0), root2);
  ScanOutcome outcome = RunCalcEntry({0xFB, 0x20, 0xD4}, "[[2, r2], [r2, 3]]^-1");
  ASSERT_EQ(outcome.status, 0);
  EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(fw::FirstTempSlot, 0, 0)), ExactValue("3/4")));
  EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(fw::FirstTempSlot, 1, 1)), ExactValue("1/2")));
  BcdNumber minus = quarter_root2;
  emu::CallBcdNegate(minus.data());
  EXPECT_EQ(
      emu::CallCompareOperandCopies(NumberAt(ElementAddress(fw::FirstTempSlot, 0, 1)).data(), minus.data()),
      kEqual);
  EXPECT_EQ(NumberAt(ElementAddress(fw::FirstTempSlot, 0, 1))[0] >> 4, 0x8);

  Put(0, "2x2:0,0,0,1");
  // Gives [[sqrt 2, 0], [0, 1]], whose determinant sqrt 2 is a root form; the division refuses it
  // with status 3.
  PutNumber(ElementAddress(0, 0, 0), root2);
  outcome = RunCalcEntry({0xFB, 0x20, 0xD4}, "[[r2, 0], [0, 1]]^-1");
  EXPECT_EQ(outcome.status, 3);
}

// AC during a 4 x 4 product: the line ends with status 1 and the value is the special
// value of kind 1; the break is seen at the poll where it came.
TEST_F(MatrixOperationsTest, AcDuringAProductEndsItWithStatusOne) {
  Put(0, "4x4:1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
  Put(1, "4x4:1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
  fw::MODE_Main = ModeVector;
  {
    // The host reports AC at its twentieth poll; Polls confirms that the line stopped at that poll
    // and made no further polls.
    host_->BreakAtPoll(20);
    const ScanOutcome outcome =
        RunCalcEntry({0xFB, 0x20, 0xA8, 0xFB, 0x21}, "MatA x MatB, AC at the 20th term");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(host_->Polls(), 20);
    EXPECT_EQ(fw::LastKey, 0x1004);
  }
  // MatMultiply is called directly, with references to slots 0 and 1 at ER0 and ER2.
  emu::Regs.SetER(0, SlotAddress(0));
  emu::Regs.SetER(2, SlotAddress(1));
  PutSlot(0, BcdNumber{0x60});
  PutSlot(1, BcdNumber{0x61});
  {
    // A break at the fifth poll makes the handler give status 1, and its first value becomes the
    // error value 0xF1.
    host_->BreakAtPoll(5);
    fw::MatMultiply();
    EXPECT_EQ(emu::Regs.R[0], 1);
    EXPECT_TRUE(SameNumber(Slot(0), BcdNumber{0xF1}));
  }
}

}  // namespace

// The number engine against the independent decimal model of tests/oracle/bcd_arithmetic.py.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_byte_convert.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;
using fw::BcdNumber;

// Gives two ways to reach the engine. Slot workers read W0 and W1 and answer in W0. Compare
// entries take operand addresses in ER0 and ER2 and answer in R0.
class ArithmeticOracleTest : public BcdTest {
 protected:
  // Only W0 is read back. Anything the worker leaves in W1 or the other slots is not checked here.
  BcdNumber Run(void (*worker)(), const BcdNumber& a, const BcdNumber& b) {
    fw::SlotW0.Set(a);
    fw::SlotW1.Set(b);
    worker();
    return fw::SlotW0.ToNumber();
  }
  // The relation byte in R0 is compared with the integer codes in the table's last two columns.
  uint8_t Compare(void (*compare)(), const BcdNumber& a, const BcdNumber& b) {
    PutNumber(NumberAddressA, a);
    PutNumber(NumberAddressB, b);
    Regs.SetER(0, NumberAddressA);
    Regs.SetER(2, NumberAddressB);
    compare();
    return Regs.R[0];
  }
};

// Each row holds two operands, four expected results (user add, user sub, plain add, plain sub)
// and two relations (plain compare, then mode-1 compare).
TEST_F(ArithmeticOracleTest, AdditionSubtractionAndComparison) {
  const auto rows = ReadOracleTable("bcd_add_sub_compare.txt");
  // A table file that reads empty or short would let the loop pass with nothing checked, so a
  // minimum row count is required first.
  ASSERT_GE(rows.size(), 3000u);
  for (const OracleRow& oracle_row : rows) {
    const std::vector<std::string>& row = oracle_row.fields;
    ASSERT_EQ(row.size(), 8u);
    const BcdNumber a = ExactValue(row[0]), b = ExactValue(row[1]);
    const std::string operands = row[0] + " , " + row[1];
    EXPECT_TRUE(SameNumber(Run(fw::BcdAddWorker, a, b), ExactValue(row[2]))) << "user add " << operands;
    EXPECT_TRUE(SameNumber(Run(fw::BcdSubtractWorker, a, b), ExactValue(row[3]))) << "user sub " << operands;
    EXPECT_TRUE(SameNumber(Run(fw::BcdAddInternal, a, b), ExactValue(row[4]))) << "add " << operands;
    EXPECT_TRUE(SameNumber(Run(fw::BcdSubtractInternal, a, b), ExactValue(row[5]))) << "sub " << operands;
    // The reversed members compute the same difference from the other side.
    EXPECT_TRUE(SameNumber(Run(fw::BcdReverseSubtract, b, a), ExactValue(row[3])))
        << "user rsub " << operands;
    EXPECT_TRUE(SameNumber(Run(fw::BcdReverseSubtractInternal, b, a), ExactValue(row[5])))
        << "rsub " << operands;
    EXPECT_EQ(Compare(fw::BcdCompare, a, b), std::stoi(row[6])) << "compare " << operands;
    EXPECT_EQ(Compare(fw::BcdCompareMode1, a, b), std::stoi(row[7])) << "user compare " << operands;
  }
  // One check after every row means that a single unbalanced call anywhere in the table fails the
  // test.
  ExpectStackBalanced();
}

// Field 0 tags the row, and the other fields depend on it. neg has value and result, scale has
// value, power and result, round has value, digit and three results, integer has value, rounded
// and truncated, tobyte and frombyte have a value and a byte, and bcdword has a hex word and a
// byte.
TEST_F(ArithmeticOracleTest, NegationScalingRoundingAndBytes) {
  const auto rows = ReadOracleTable("bcd_single_operand.txt");
  ASSERT_GT(rows.size(), 4000u);
  for (const OracleRow& oracle_row : rows) {
    const std::vector<std::string>& row = oracle_row.fields;
    const std::string& kind = row[0];
    const std::string what = kind + " " + row[1] + (row.size() > 3 ? " " + row[2] : "");
    if (kind == "neg") {
      PutNumber(NumberAddressA, ExactValue(row[1]));
      Regs.SetER(0, NumberAddressA);
      fw::BcdNegate();
      EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), ExactValue(row[2]))) << what;
    } else if (kind == "scale") {
      PutNumber(NumberAddressA, ExactValue(row[1]));
      Regs.SetER(0, NumberAddressA);
      // The power goes in ER2 as a 16-bit value, so a negative count wraps: -3 becomes 0xFFFD.
      Regs.SetER(2, static_cast<uint16_t>(std::stoi(row[2])));
      fw::BcdScaleByPowerOfTen();
      EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), ExactValue(row[3]))) << what;
      // The status in R0 is 3 exactly when the table expects INVALID, and 0 otherwise.
      EXPECT_EQ(Regs.R[0], row[3] == "INVALID" ? 3 : 0) << what;
    } else if (kind == "round") {
      // Results sit in fields 3, 4 and 5 in the order of this array. The digit position is passed
      // through BcdShiftCount.
      void (*const routines[])() = {fw::BcdRoundUpAtDigit, fw::BcdRoundHalfAtDigit, fw::BcdTruncateAtDigit};
      for (int r = 0; r < 3; ++r) {
        // W0 is reloaded on each pass because the previous routine rounded it in place.
        fw::SlotW0.Set(ExactValue(row[1]));
        fw::BcdShiftCount = static_cast<uint8_t>(std::stoi(row[2]));
        routines[r]();
        EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(row[3 + r]))) << what << " routine " << r;
      }
    } else if (kind == "integer") {
      fw::SlotW0.Set(ExactValue(row[1]));
      fw::BcdRoundToInteger();
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(row[2]))) << what;
      // The value is reloaded because BcdRoundToInteger left its result in W0.
      fw::SlotW0.Set(ExactValue(row[1]));
      fw::BcdTruncateToInteger();
      EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), ExactValue(row[3]))) << what;
    } else if (kind == "tobyte") {
      PutNumber(NumberAddressA, ExactValue(row[1]));
      Regs.SetER(0, NumberAddressA);
      fw::BcdToByte();
      EXPECT_EQ(Regs.R[0], std::stoi(row[2])) << what;
    } else if (kind == "frombyte") {
      Regs.SetER(0, NumberAddressA);
      // The byte goes in R2 and the destination address in ER0.
      Regs.R[2] = static_cast<uint8_t>(std::stoi(row[1]));
      fw::BcdFromByte();
      EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), ExactValue(row[2]))) << what;
    } else if (kind == "bcdword") {
      // Field 1 is parsed as hex, so "0255" gives the word 0x0255 and the expected byte 255.
      const auto word = static_cast<uint16_t>(std::stoi(row[1], nullptr, 16));
      const int value = std::stoi(row[2]);
      Regs.SetER(0, word);
      fw::BcdBcdToByte();
      EXPECT_EQ(Regs.R[0], value) << what;
      EXPECT_FALSE(Regs.Flag(emu::FlagC)) << what;
      // Parsing the same text as decimal matches the byte only for valid BCD up to 255. "0255"
      // passes and is round-tripped, while "0300", which gives 44, is skipped.
      if (std::stoi(row[1]) == value) {  // the BCD digits read as decimal: a byte value
        // ER0 is cleared before R0 is written, so R1 starts at zero and the whole ER0 can be
        // compared with the word.
        Regs.SetER(0, 0);
        Regs.R[0] = static_cast<uint8_t>(value);
        fw::BcdByteToBcd();
        EXPECT_EQ(Regs.ER(0), word) << what;
      }
    } else {
      // An unknown tag fails the test rather than letting that row go unchecked.
      ADD_FAILURE() << "unknown row " << kind;
    }
  }
  ExpectStackBalanced();
}

// mul and div rows carry operands, a hex extension-digit preset, and a result with its extension
// for both the plain and the wide worker. sqrt, recip and square rows carry one operand and a
// result.
TEST_F(ArithmeticOracleTest, ProductsQuotientsAndRoots) {
  const auto rows = ReadOracleTable("bcd_mul_div_sqrt.txt");
  ASSERT_GT(rows.size(), 9000u);
  // The extension digits, where the table pins them ("-" where the range rule decided).
  auto expect_extension = [](const std::string& field, const std::string& what) {
    if (field != "-") {
      // The extension digits are read as the previous worker left them and compared with a hex
      // field.
      EXPECT_EQ(int{fw::BcdExtensionDigits}, std::stoi(field, nullptr, 16)) << what;
    }
  };
  for (const OracleRow& oracle_row : rows) {
    const std::vector<std::string>& row = oracle_row.fields;
    const std::string& kind = row[0];
    const std::string what = kind + " " + row[1] + (row.size() > 3 ? " " + row[2] + " " + row[3] : "");
    if (kind == "mul" || kind == "div") {
      ASSERT_EQ(row.size(), 8u) << what;
      const BcdNumber a = ExactValue(row[1]), b = ExactValue(row[2]);
      const auto d = static_cast<uint8_t>(std::stoi(row[3], nullptr, 16));
      const bool mul = kind == "mul";
      EXPECT_TRUE(
          SameNumber(Run(mul ? fw::BcdMultiplyWorker : fw::BcdDivideWorker, a, b), ExactValue(row[4])))
          << what;
      expect_extension(row[5], what);
      // The preset is written only after the plain run's extension check, because that check reads
      // what the plain worker left there. The wide worker then starts from the table's value.
      fw::BcdExtensionDigits = d;
      EXPECT_TRUE(SameNumber(Run(mul ? fw::BcdMultiplyWideWorker : fw::BcdDivideWideWorker, a, b),
                             ExactValue(row[6])))
          << "wide " << what;
      expect_extension(row[7], "wide " + what);
      if (!mul) {
        // The alternate divider takes its operands swapped, divisor in W0, and must give the same
        // quotient as the plain one.
        EXPECT_TRUE(SameNumber(Run(fw::BcdDivideAltWorker, b, a), ExactValue(row[4]))) << "alt " << what;
      }
    } else if (kind == "sqrt" || kind == "recip" || kind == "square") {
      void (*const worker)() = kind == "sqrt"    ? fw::BcdSqrtWorker
                               : kind == "recip" ? fw::BcdReciprocalWorker
                                                 : fw::BcdSquareWorker;
      // W1 holds the error value, and the expected result depends on W0 alone.
      EXPECT_TRUE(SameNumber(Run(worker, ExactValue(row[1]), fw::BcdInvalidValue), ExactValue(row[2])))
          << what;
    } else {
      ADD_FAILURE() << "unknown row " << kind;
    }
  }
  // One check after the whole table, so a single unbalanced call in any of the three groups fails
  // it.
  ExpectStackBalanced();
}

}  // namespace

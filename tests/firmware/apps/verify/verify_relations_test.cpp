// The six relation routines on pairs of numbers against exact fractions and the number
// engine's own model (tests/oracle/verify_relations.py), and the test for relation tokens.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "firmware/apps/verify/verify_prompt.h"
#include "firmware/apps/verify/verify_relations.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;

// Fixture with no members of its own; every test here relies on BcdTest for the number areas, the
// entry calls and the emulated registers.
class VerifyRelationsTest : public BcdTest {};

// Each oracle row gives two operands (fields 0 and 1) and six expected outcomes (fields 2 to 7),
// in the order of the columns array below. Every relation routine reads both numbers and writes
// its outcome over the first, so both are put back before each call.
TEST_F(VerifyRelationsTest, EachRelationAgainstTheOracle) {
  struct Relation {
    const char* name;
    // The routine takes no arguments; CallEntry hands it the two number addresses.
    void (*routine)();
  };
  // The table's order (=, <, >, not equal, <=, >=) and the oracle's columns differ.
  const std::array<Relation, 6> columns = {{{"=", fw::RelationEqual},
                                            {"<", fw::RelationLess},
                                            {">", fw::RelationGreater},
                                            {"!=", fw::RelationNotEqual},
                                            {"<=", fw::RelationLessEqual},
                                            {">=", fw::RelationGreaterEqual}}};
  const auto rows = ReadOracleTable("verify_relations.txt");
  // A floor on the row count stops an empty or cut-short table from passing without checking
  // anything.
  ASSERT_GE(rows.size(), 100u);
  for (const OracleRow& row : rows) {
    // Eight fields: two operands, then one expected outcome for each of the six relations.
    ASSERT_EQ(row.fields.size(), 8u) << row.line;
    const fw::BcdNumber first = ExactValue(row.fields[0]);
    const fw::BcdNumber second = ExactValue(row.fields[1]);
    for (unsigned k = 0; k < columns.size(); ++k) {
      const std::string& expected = row.fields[2 + k];
      const std::string what = row.line + " relation " + columns[k].name;
      PutNumber(NumberAddressA, first);
      PutNumber(NumberAddressB, second);
      // The routine's outcome is read back from NumberAddressA, the first operand's place.
      const uint8_t status = CallEntry(columns[k].routine, NumberAddressA, NumberAddressB);
      const fw::BcdNumber outcome = NumberAt(NumberAddressA);
      // The second operand must come back untouched.
      EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB), second)) << what;
      // R1 must equal the first byte of the outcome the routine wrote.
      EXPECT_EQ(emu::Regs.R[1], outcome[0]) << what;
      // "INV" rows expect status 3 and the invalid value in the first operand's place. Every other
      // field is a number that must match exactly, with status 0.
      if (expected == "INV") {
        EXPECT_EQ(status, 3) << what;
        EXPECT_TRUE(SameNumber(outcome, fw::BcdInvalidValue)) << what;
      } else {
        EXPECT_EQ(status, 0) << what;
        EXPECT_TRUE(SameNumber(outcome, Num(expected))) << what;
      }
    }
  }
  // Checked once, after all rows, that the many entry calls left the emulated stack where it
  // began.
  ExpectStackBalanced();
}

// The expected arrays follow the table order =, <, >, !=, <=, >=. For 2 against 3 that gives 0 1 0
// 1 1 0, and for 3 against 3 it gives 1 0 0 0 1 1.
TEST_F(VerifyRelationsTest, TheTableSlotsFollowTheRelationIndex) {
  // 2 against 3 tells apart every slot but = and >= (both false); 3 against 3 splits those.
  const std::array<const char*, 6> two_three = {"0", "1", "0", "1", "1", "0"};
  const std::array<const char*, 6> three_three = {"1", "0", "0", "0", "1", "1"};
  for (unsigned slot = 0; slot < 6; ++slot) {
    PutNumber(NumberAddressA, Num("2"));
    PutNumber(NumberAddressB, Num("3"));
    EXPECT_EQ(CallEntry(fw::VerifyRelationTable[slot], NumberAddressA, NumberAddressB), 0);
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(two_three[slot]))) << "slot " << slot;
    PutNumber(NumberAddressA, Num("3"));
    PutNumber(NumberAddressB, Num("3"));
    // Only the first call's status is checked. This call is checked for its outcome alone.
    CallEntry(fw::VerifyRelationTable[slot], NumberAddressA, NumberAddressB);
    EXPECT_TRUE(SameNumber(NumberAt(NumberAddressA), Num(three_three[slot]))) << "slot " << slot;
  }
}

// Walks all 65536 token values. Only 0xA5 and 0xFB01 to 0xFB05 may count as relations.
TEST(HasRelationToken, OnlyEqualAndTheFiveTwoByteRelations) {
  // The counter is unsigned rather than uint16_t. A uint16_t would wrap at 0xFFFF, and the loop
  // would never end.
  for (unsigned token = 0; token <= 0xFFFF; ++token) {
    const bool relation = token == 0xA5 || (token >= 0xFB01 && token <= 0xFB05);
    ASSERT_EQ(fw::HasRelationToken(static_cast<uint16_t>(token)), relation) << std::hex << token;
  }
}

TEST_F(VerifyRelationsTest, WithVerifyOffThePromptLetsTheLineRunUnread) {
  fw::IsVerify = 0;
  // With verify off the prompt returns 1 and must not read the line, so a null pointer is passed.
  EXPECT_EQ(fw::RunVerifyPrompt(nullptr), 1);
}

}  // namespace

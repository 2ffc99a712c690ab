// Exact root-form records in ROOTCALWORK and their compact 14-byte form: packing,
// unpacking, the decimal value (tests/oracle/root_form_records.py) and the element
// arithmetic; R4-R15 and SP kept.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "firmware/number/bcd_root_form.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The 14-byte compact image is packed to and unpacked from this address. Records live in
// ROOTCALWORK as six 14-byte elements.
constexpr uint16_t kStored = NumberAddressA;

// Element k starts 14*k bytes into ROOTCALWORK. For example, element 6 is at offset 84.
uint16_t ElementAddress(unsigned k) {
  return static_cast<uint16_t>(emu::ROOTCALWORK.Address() + 14 * k);
}

// Reads 28 hex characters, two per byte, into the 14 bytes in order. A shorter string makes substr
// or std::stoi throw.
BcdNumber FromHex(const std::string& hex) {
  BcdNumber n{};
  for (std::size_t i = 0; i < n.size(); ++i)
    n[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return n;
}

// Index registers: R0, R1 in the first word, R2, R3 in the second.
uint16_t Pair(unsigned low, unsigned high) {
  // The low index goes in the low byte. For example, Pair(20, 21) is 0x1514.
  return static_cast<uint16_t>(low | high << 8);
}

class RootFormTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupSimpMAN = 0;
  }
  // A record is two terms, each k sqrt(m) / d. The first term is elements base to base+2 and the
  // second is elements base+3 to base+5, so {"2","3","5","1","1","2"} is 2 sqrt 3 / 5 + 1/2.
  void PutRecord(unsigned base, const std::array<std::string, 6>& parts) {
    for (unsigned k = 0; k < 6; ++k) PutNumber(ElementAddress(base + k), ExactValue(parts[k]));
  }
  void ExpectRecord(unsigned base, const std::array<std::string, 6>& parts, const std::string& what) {
    for (unsigned k = 0; k < 6; ++k)
      EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(base + k)), ExactValue(parts[k])))
          << what << " part " << k;
  }
  // Packs the record at element base into kStored and returns the result kind.
  uint8_t Pack(unsigned base) { return CallEntry(fw::BcdRootFormCombine, Pair(base, 0), kStored); }
};

// Each row holds a record, its hex image (f[6]), its decimal value (f[7]) and a scale (f[8]). The
// test packs the record, compares the image, unpacks it, then converts it to a decimal.
TEST_F(RootFormTest, RecordsAgainstTheOracle) {
  const auto rows = ReadOracleTable("root_form_records.txt");
  ASSERT_EQ(rows.size(), 300u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // A first term with a zero coefficient is written as 0 sqrt 0 / 1, whatever the row's radicand
    // and denominator say, since this is the form the checks expect back.
    const bool first = f[0] != "0";
    const std::array<std::string, 6> record = {f[0], first ? f[1] : "0", first ? f[2] : "1", f[3], f[4],
                                               f[5]};
    // The record is packed from element 6 and unpacked into element 12. The unpacked comparison
    // therefore cannot pass on the elements left over from packing.
    PutRecord(6, record);
    EXPECT_EQ(Pack(6), 0) << row.line;
    ASSERT_TRUE(SameNumber(NumberAt(kStored), FromHex(f[6]))) << row.line;
    CallEntry(fw::BcdRootFormUnpack, kStored, Pair(12, 0));
    ExpectRecord(12, record, row.line);
    EXPECT_EQ(CallEntry(fw::BcdRootFormToDecimal, Pair(12, 0), NumberAddressB), 0) << row.line;
    // Each term's root, product and quotient truncate at the 23rd digit.
    EXPECT_LE(AbsoluteError(NumberAt(NumberAddressB), f[7]), 2e-21L * Approximate(DecimalFromText(f[8])))
        << row.line << " gave " << BcdText(NumberAt(NumberAddressB));
  }
}

TEST_F(RootFormTest, NamedImages) {
  struct Case {
    std::array<std::string, 6> record;
    const char* stored;  // hex image, or an exact value
  };
  // The largest case, 99 sqrt 999 / 99 twice, still packs. A coefficient of 100 or a radicand of
  // 1000 gives the decimal value instead, as in 100 sqrt 2 + 1 = 142.42...
  const Case cases[] = {
      {{"2", "3", "5", "1", "1", "2"}, "8003020500010102000000000101"},
      {{"-2", "3", "5", "1", "1", "2"}, "8003020500010102000000000106"},
      {{"2", "123", "5", "-7", "45", "9"}, "8123020500450709000000000601"},
      {{"0", "0", "1", "3", "7", "4"}, "8000000100070304000000000100"},
      {{"99", "999", "99", "-99", "999", "99"}, "8999999909999999000000000601"},
      {{"0", "0", "1", "3", "1", "4"}, "3/4"},
      {{"0", "0", "1", "-3", "1", "1"}, "-3"},
      {{"0", "0", "1", "0", "0", "1"}, "0"},
      {{"100", "2", "1", "1", "1", "1"}, "142.42135623730950488016"},
      {{"1", "1000", "1", "1", "1", "1"}, "32.622776601683793319988"},
  };
  for (const Case& c : cases) {
    PutRecord(0, c.record);
    EXPECT_EQ(Pack(0), 0) << c.stored;
    const std::string stored = c.stored;
    // Exactly 28 characters mark a hex image. Anything else is an exact value.
    const BcdNumber want = stored.size() == 28 ? FromHex(stored) : ExactValue(stored);
    EXPECT_TRUE(SameNumber(NumberAt(kStored), want)) << c.stored;
  }
  PutNumber(kStored, FromHex("8003020500010102000000000101"));
  CallEntry(fw::BcdRootFormUnpack, kStored, Pair(6, 0));
  ExpectRecord(6, {"2", "3", "5", "1", "1", "2"}, "unpack");
  EXPECT_EQ(CallEntry(fw::BcdRootFormToDecimal, Pair(6, 0), NumberAddressB), 0);
  // 2 sqrt 3 / 5 + 1/2 is 0.69282... + 0.5.
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB), Num("1.1928203230275509174109")));
  // A zero denominator gives the error value.
  PutRecord(0, {"1", "2", "0", "1", "1", "1"});
  EXPECT_EQ(CallEntry(fw::BcdRootFormToDecimal, Pair(0, 0), NumberAddressB), 3);
}

// A rational goes in as the second term, with the first term zero. For example, -1 1/2 becomes -3
// sqrt 1 / 2, and 0 becomes 0 sqrt 0 / 1.
TEST_F(RootFormTest, FractionToPair) {
  const std::pair<const char*, std::array<std::string, 6>> cases[] = {
      {"7", {"0", "0", "1", "7", "1", "1"}},
      {"0", {"0", "0", "1", "0", "0", "1"}},
      {"3/4", {"0", "0", "1", "3", "1", "4"}},
      {"-1 1/2", {"0", "0", "1", "-3", "1", "2"}},
  };
  for (const auto& [value, record] : cases) {
    PutNumber(kStored, ExactValue(value));
    CallEntry(fw::BcdFractionToPair, kStored, Pair(18, 0));
    ExpectRecord(18, record, value);
  }
}

// Each operation reads elements 20 and 21 and writes element 22. Subtract gives x - y, so 6 and 7
// give -1. A non-integer operand such as 1/2 gives kind 3 and the invalid value.
TEST_F(RootFormTest, ElementArithmetic) {
  struct Case {
    void (*op)();
    const char* x;
    const char* y;
    const char* result;
  };
  const Case cases[] = {
      {fw::BcdRootWorkMultiply, "6", "-1", "-6"},  {fw::BcdRootWorkMultiply, "0", "-1", "0"},
      {fw::BcdRootWorkMultiply, "-5", "-1", "5"},  {fw::BcdRootWorkMultiply, "12", "3", "36"},
      {fw::BcdRootWorkSubtract, "6", "7", "-1"},   {fw::BcdRootWorkAdd, "-6", "7", "1"},
      {fw::BcdRootWorkAdd, "1/2", "7", "INVALID"},
  };
  for (const Case& c : cases) {
    PutNumber(ElementAddress(20), ExactValue(c.x));
    PutNumber(ElementAddress(21), ExactValue(c.y));
    const uint8_t kind = CallEntry(c.op, Pair(20, 21), Pair(22, 0));
    EXPECT_EQ(kind, std::string(c.result) == "INVALID" ? 3 : 0) << c.x << " " << c.y;
    EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(22)), ExactValue(c.result))) << c.x << " " << c.y;
  }
  // After the last case, element 22 holds the invalid value, and the copy must carry it to element
  // 23 unchanged.
  CallEntry(fw::BcdRootFormPartCopy, Pair(22, 23));
  EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(23)), fw::BcdInvalidValue));
}

// The common factor comes out and the sign moves to the numerator. For example, 6/-4 becomes -3/2
// and -6/-4 becomes 3/2. A zero numerator only has its denominator's sign made positive, as 0/-4
// becomes 0/4.
TEST_F(RootFormTest, ReducePairAndDisplayGroups) {
  const std::array<const char*, 4> pairs[] = {
      {"6", "4", "3", "2"},  {"6", "-4", "-3", "2"}, {"-6", "-4", "3", "2"},
      {"0", "-4", "0", "4"}, {"6", "-1", "-6", "1"}, {"7", "13", "7", "13"},
  };
  for (const auto& p : pairs) {
    PutNumber(ElementAddress(30), Num(p[0]));
    PutNumber(ElementAddress(31), Num(p[1]));
    CallEntry(fw::BcdReducePair, Pair(30, 31), Pair(30, 31));
    EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(30)), Num(p[2]))) << p[0] << "/" << p[1];
    EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(31)), Num(p[3]))) << p[0] << "/" << p[1];
  }
  // Elements 0, 2 and 4 are divided by their common factor while 1 and 3 stay. For example, 6, -9,
  // 12 become 2, -3, 4. With no common factor, or a zero in element 2, the group is left as it
  // was.
  const std::array<const char*, 10> groups[] = {
      {"6", "2", "-9", "3", "12", "2", "2", "-3", "3", "4"},
      {"6", "2", "1", "3", "12", "6", "2", "1", "3", "12"},
      {"6", "2", "0", "3", "12", "6", "2", "0", "3", "12"},
  };
  for (const auto& g : groups) {
    for (unsigned k = 0; k < 5; ++k) PutNumber(ElementAddress(k), Num(g[k]));
    CallEntry(fw::BcdRootFormReduce, Pair(0, 0));
    for (unsigned k = 0; k < 5; ++k)
      EXPECT_TRUE(SameNumber(NumberAt(ElementAddress(k)), Num(g[5 + k]))) << g[2];
  }
}

}  // namespace

// The integer functions, the simplify command and the factor form typed on the face of a
// freshly started calculator (natural input and output): what the result line reports and
// what the result record holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::HexBytes;
using dorvelle::test::MachineHarness;
using dorvelle::test::ReportBytes;
using dorvelle::test::SameNumber;

// CATALOG's third list: PGCD(, PPCM(, Abs(, Ent(, Rnd(, EntEx(, Arond(.
constexpr const char* kGcd = "CATALOG ↓ ↓ OK OK";
constexpr const char* kLcm = "CATALOG ↓ ↓ OK ↓ OK";
constexpr const char* kIntPart = "CATALOG ↓ ↓ OK ↓ ↓ ↓ OK";
constexpr const char* kFloor = "CATALOG ↓ ↓ OK ↓ ↓ ↓ ↓ ↓ OK";
constexpr const char* kRoundTo = "CATALOG ↓ ↓ OK ↓ ↓ ↓ ↓ ↓ ↓ OK";
// CATALOG's first list, fifth item.
constexpr const char* kSimplify = "CATALOG OK ↓ ↓ ↓ ↓ OK";
constexpr const char* kManual = "TOOLS ↓ OK ↓ OK";
constexpr const char* kFactorForm = "S<>D ↓ ↓ OK";
// Key 41 types the argument separator; SHIFT - the negative sign.

// The tokens of a natural result: digits as they are, "~" the negative sign C0, "/" a
// stacked fraction with its end mark, "^" an exponent (the power's part), "*" the
// multiplication sign, "()" brackets.
std::vector<uint8_t> Natural(const std::string& text) {
  std::vector<uint8_t> out;
  const std::size_t slash = text.find('/');
  if (slash != std::string::npos) {
    out = {0xC8, 0x1D, 0x1A};
    for (char c : text.substr(0, slash)) out.push_back(static_cast<uint8_t>(c));
    out.insert(out.end(), {0x1B, 0x1A});
    for (char c : text.substr(slash + 1)) out.push_back(static_cast<uint8_t>(c));
    out.insert(out.end(), {0x1B, 0x1E, 0x97});
    return out;
  }
  bool exponent = false;
  for (char c : text) {
    if (exponent && (c < '0' || c > '9')) {
      out.push_back(0x1B);
      exponent = false;
    }
    switch (c) {
      case '~':
        out.push_back(0xC0);
        break;
      case '*':
        out.push_back(0xA8);
        break;
      case '(':
        out.push_back(0x60);
        break;
      case ')':
        out.push_back(0xD0);
        break;
      case '^':
        out.insert(out.end(), {0xC9, 0x1A});
        exponent = true;
        break;
      default:
        out.push_back(static_cast<uint8_t>(c));
    }
  }
  if (exponent) out.push_back(0x1B);
  return out;
}

class IntegerKeysTest : public ::testing::Test {
 protected:
  void SetUp() override { dorvelle::test::EnterCalculation(machine_); }
  void Type(std::string_view keys) { dorvelle::test::TypeKeys(machine_, keys); }
  fw::BcdNumber SecondNumber() const {
    fw::BcdNumber n{};
    std::copy_n(emu::KEKKADATA.Data() + fw::BcdBytes, fw::BcdBytes, n.begin());
    return n;
  }

  MachineHarness machine_;
};

TEST_F(IntegerKeysTest, FunctionsFromTheCatalogue) {
  struct Case {
    std::string keys;
    std::string shown;  // natural tokens, or the error's report text after "!"
  };
  const std::string gcd = kGcd, lcm = kLcm, floor = kFloor, int_part = kIntPart, round_to = kRoundTo;
  const Case cases[] = {
      {gcd + " 1 2 Ans 1 8 ) =", "6"},
      {lcm + " 4 Ans 6 ) =", "12"},
      {lcm + " 9 9 9 9 9 Ans 1 0 0 0 0 1 ) =", "9999999999"},
      {floor + " SHIFT - 2 . 5 ) =", "~3"},
      {int_part + " SHIFT - 2 . 5 ) =", "~2"},
      {round_to + " 3 . 1 4 1 5 9 Ans 2 ) SHIFT =", "3.14"},
      {lcm + " SHIFT - 4 Ans 6 ) =", "!ArgumentERROR"},
  };
  for (const Case& c : cases) {
    Type("AC");
    Type(c.keys);
    if (c.shown.starts_with("!")) {
      EXPECT_EQ(machine_.ReportText(), c.shown.substr(1)) << c.keys;
    } else {
      EXPECT_EQ(ReportBytes(machine_), Natural(c.shown)) << c.keys;
    }
  }
}

TEST_F(IntegerKeysTest, TheSimplifyCommandStepsThroughTheCommonFactors) {
  Type(kManual);
  ASSERT_EQ(machine_.Variable("IsSetupSimpMAN"), 1u);
  Type("AC \\ 1 2 ↓ 1 8 → =");
  EXPECT_EQ(ReportBytes(machine_), Natural("12/18"));

  struct Step {
    const char* divisor;  // typed after the command; "" for none
    const char* shown;
    const char* factor;  // the second number of the result record
  };
  // The factor used is shown after the fraction (0xA6 and its digits); the marker, cleared
  // to zero in the result record, shows nothing.
  const Step steps[] = {{"", "6/9", "2"}, {"", "2/3", "3"}, {"", "2/3", "0"}};
  for (const Step& s : steps) {
    Type(kSimplify);
    Type(s.divisor);
    Type("=");
    std::vector<uint8_t> shown = Natural(s.shown);
    if (std::string(s.factor) != "0") {
      shown.pop_back();  // the end mark comes after the factor
      shown.push_back(0xA6);
      for (const char* c = s.factor; *c != 0; ++c) shown.push_back(static_cast<uint8_t>(*c));
      shown.insert(shown.end(), {0x20, 0x97});
    }
    EXPECT_EQ(ReportBytes(machine_), shown) << s.shown;
    EXPECT_TRUE(SameNumber(SecondNumber(), dorvelle::test::Num(s.factor))) << s.shown;
    // Ans takes the fraction alone, without the factor beside it.
    const MachineHarness::AnsReport ans = machine_.Ans();
    EXPECT_TRUE(ans.real.starts_with("+" + std::string(s.shown).replace(1, 1, "a") + " ")) << ans.real;
    EXPECT_EQ(ans.imaginary, "+0.0000000000000000000000E+000");
  }

  Type("AC \\ 1 2 ↓ 1 8 → =");
  Type(kSimplify);
  Type("6 =");
  EXPECT_EQ(ReportBytes(machine_), HexBytes("C81D1A321B1A331B1EA6362097"));
  Type("AC \\ 1 2 ↓ 1 8 → =");
  Type(kSimplify);
  Type("4 =");
  EXPECT_EQ(machine_.ReportText(), "Cant Simplify");
}

TEST_F(IntegerKeysTest, TheFactorFormOfWholeResults) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"3 6 0 =", "2^3*3^2*5"},
      {"1 0 1 8 0 8 1 =", "(1018081)"},
      {"2 0 4 4 2 3 4 =", "2*(1022117)"},
      {"1 0 0 1 =", "7*11*13"},
  };
  for (const Case& c : cases) {
    Type("AC");
    Type(c.keys);
    Type(kFactorForm);
    EXPECT_EQ(ReportBytes(machine_), Natural(c.shown)) << c.keys;
  }
}

}  // namespace

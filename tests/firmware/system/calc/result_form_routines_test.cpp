// The number texts' calls of the converted routines behind the result forms, proven with
// recorders in their table slots: the base-N digits, the fraction and pi forms recognised
// in decimals, the root forms and the solution list of an inequality. The fraction and pi
// forms are checked against the fractions model of tests/oracle/exact_result.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_form_routines.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;
using Bytes = std::vector<uint8_t>;
using Group = std::array<uint8_t, emu::NumberGroupBytes>;

// Renders bytes up to the first zero as uppercase hex pairs, so "1\x93" becomes "3193". An empty
// text gives "-", which lets an expectation show that nothing was written.
std::string Hexed(const char* text) {
  std::string out;
  for (std::size_t i = 0; text[i] != 0; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(text[i]));
    out += pair;
  }
  return out.empty() ? "-" : out;
}

// Packs the numbers back to back from the group's start and leaves the remaining bytes zero.
Group GroupOf(std::initializer_list<BcdNumber> numbers) {
  Group group{};
  auto at = group.begin();
  for (const BcdNumber& n : numbers) at = std::copy(n.begin(), n.end(), at);
  return group;
}

// What a recorder saw and what it leaves behind.
struct Seam {
  // The number of times any recorder ran in the current case.
  int calls = 0;
  // A copy of the emulated registers at the moment of the call.
  emu::RegisterFile registers;
  Group group_seen{};
  BcdNumber number_seen{};
  uint16_t flag_word = 0;
  uint16_t text_address = 0;
  // When leave is true, RecordGroup copies this group over the one at ER0, as the routine's
  // output.
  Group leave_group{};
  bool leave = false;
  Bytes write_text;     // base-N: written at [ER2]
  Bytes write_appwork;  // solution list: written at APPWORK
  // The value each recorder except RecordBaseN returns to the caller in R0.
  uint8_t answer = 0;
};
// A global, because the recorders are plain routines with no captures. It is reset in SetUp and
// again at the start of each case.
Seam seam;

uint8_t* At(uint16_t address) {
  return emu::EmuHostAddress(address);
}

// Records the group at the address in ER0. If asked, it replaces that group with leave_group, then
// returns answer in R0.
void RecordGroup() {
  ++seam.calls;
  seam.registers = emu::Regs;
  uint8_t* group = At(emu::Regs.ER(0));
  std::copy_n(group, seam.group_seen.size(), seam.group_seen.begin());
  if (seam.leave) std::copy(seam.leave_group.begin(), seam.leave_group.end(), group);
  emu::Regs.R[0] = seam.answer;
}

// Records the number at ER0, the 16-bit flag word on top of the emulated stack and the text
// address in ER2. It then writes write_text at that address.
void RecordBaseN() {
  ++seam.calls;
  seam.registers = emu::Regs;
  std::copy_n(At(emu::Regs.ER(0)), fw::BcdBytes, seam.number_seen.begin());
  const uint8_t* sp = At(emu::Regs.SP);
  // The word is read little-endian: sp[0] is the low byte.
  seam.flag_word = static_cast<uint16_t>(sp[0] | sp[1] << 8);
  seam.text_address = emu::Regs.ER(2);
  std::copy(seam.write_text.begin(), seam.write_text.end(), At(emu::Regs.ER(2)));
}

// Records the number at ER0, fills APPWORK with write_appwork as the factor list, and returns
// answer in R0.
void RecordSolutionItems() {
  ++seam.calls;
  seam.registers = emu::Regs;
  std::copy_n(At(emu::Regs.ER(0)), fw::BcdBytes, seam.number_seen.begin());
  std::copy(seam.write_appwork.begin(), seam.write_appwork.end(), emu::APPWORK.Data());
  emu::Regs.R[0] = seam.answer;
}

// Any call of a slot that should not be reached.
int unexpected_calls = 0;
// Counts the call and returns 0 in R0. TearDown requires the count to stay at 0.
void Unexpected() {
  ++unexpected_calls;
  emu::Regs.R[0] = 0;
}

class ResultFormRoutinesTest : public BcdTest {
 protected:
  // Saves the real routine table and fills all five slots with Unexpected. Each test must install
  // a recorder in every slot it expects to be reached.
  void SetUp() override {
    BcdTest::SetUp();
    kept_ = fw::ResultFormRoutines;
    fw::ResultFormRoutines = {Unexpected, Unexpected, Unexpected, Unexpected, Unexpected};
    seam = Seam{};
    unexpected_calls = 0;
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupDOT = 1;
  }
  // The table is restored before the count is checked, so a failing test does not leave recorders
  // behind for later tests.
  void TearDown() override {
    fw::ResultFormRoutines = kept_;
    EXPECT_EQ(unexpected_calls, 0);
    BcdTest::TearDown();
  }
  // Formats value as a real part with a zero imaginary part into the cleared text_. The stack
  // pointer must be the same after the call as before it, so every routine call pops what it
  // pushed.
  uint8_t Exact(const BcdNumber& value, bool token_form, uint8_t kind, uint8_t option = 0) {
    std::array<uint8_t, fw::ResultRecordBytes> pair{};
    std::copy(value.begin(), value.end(), pair.begin());
    text_.fill(0);
    const uint16_t sp = emu::Regs.SP;
    const uint8_t answer = fw::FormatExactResult(text_, pair, 0, token_form, option, kind);
    EXPECT_EQ(emu::Regs.SP, sp);
    return answer;
  }
  std::string Written() const { return Hexed(text_.data()); }

  std::array<char, 200> text_{};

 private:
  fw::ResultFormRoutineTable kept_{};
};

// ---- Base-N digits ---------------------------------------------------------------------

TEST_F(ResultFormRoutinesTest, BaseNTextIsTheDigitRoutinesWithTheGroupingFlag) {
  fw::MODE_Main = fw::ModeBaseN;
  fw::ResultFormRoutines.base_n_digits = RecordBaseN;
  struct Case {
    uint8_t separation;
    uint8_t display_type;
    uint16_t flag;
  };
  // The flag word is 1 only when the separation setup is on and the display type is 0x02. Turning
  // either one off gives 0.
  const Case cases[] = {{1, 0x02, 1}, {0, 0x02, 0}, {1, 0x00, 0}};
  for (const Case& c : cases) {
    seam = Seam{};
    // The recorder's text includes a 0x01 byte and ends at 0x00. The expected hex shows the text
    // is copied through up to that terminator.
    seam.write_text = {0x30, 0x01, 0x31, 0x30, 0x31, 0x00};
    fw::IsSetupSeparationDisp = c.separation;
    fw::bSetDispType = c.display_type;
    std::array<char, 200> text{};
    const uint16_t sp = emu::Regs.SP;
    EXPECT_EQ(fw::FormatNumberText(Num("-25"), text, 0), 0);
    EXPECT_EQ(emu::Regs.SP, sp);
    EXPECT_EQ(seam.calls, 1);
    EXPECT_EQ(seam.flag_word, c.flag) << int{c.separation} << " " << int{c.display_type};
    EXPECT_TRUE(SameNumber(seam.number_seen, Num("-25")));
    EXPECT_NE(seam.text_address, 0);
    EXPECT_EQ(Hexed(text.data()), "3001313031");
  }
}

// The routine writes BaseNTextBytes of '1' with no terminator. One fewer character comes out, so
// the last byte of the area is taken as the end.
TEST_F(ResultFormRoutinesTest, BaseNTextIsHeldToItsFortyBytes) {
  fw::MODE_Main = fw::ModeBaseN;
  fw::ResultFormRoutines.base_n_digits = RecordBaseN;
  seam.write_text.assign(emu::BaseNTextBytes, 0x31);  // no terminator
  std::array<char, 200> text{};
  fw::FormatNumberText(Num("1"), text, 0);
  EXPECT_EQ(std::string(text.data()), std::string(emu::BaseNTextBytes - 1, '1'));

  seam = Seam{};
  seam.write_text = {0x31, 0x32, 0x33, 0x00};
  // A 3-byte buffer holds two characters and the terminator, so "123" is cut to "12".
  std::array<char, 3> small{};
  fw::FormatNumberText(Num("1"), small, 0);
  EXPECT_EQ(std::string(small.data()), "12") << "cut at the caller's buffer";
}

// In base-N mode the result screen reports the digit routine's text unchanged, and the routine
// receives the record's real part.
TEST_F(ResultFormRoutinesTest, TheResultScreenShowsTheBaseNDigits) {
  fw::MODE_Main = fw::ModeBaseN;
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::bFontSize = 14;
  fw::ResultFormRoutines.base_n_digits = RecordBaseN;
  seam.write_text = {0x31, 0xB8, 0xBD, 0x00};
  std::array<uint8_t, fw::ResultRecordBytes> record{};
  const BcdNumber value = Num("447");
  std::copy(value.begin(), value.end(), record.begin());
  EXPECT_EQ(fw::ShowResult(record), fw::ExactDecimalOnly);
  EXPECT_EQ(Hexed(reinterpret_cast<const char*>(emu::MailboxRefs.ReportText)), "31B8BD");
  EXPECT_TRUE(SameNumber(seam.number_seen, value));
}

// The invalid value in base-N mode gives "ERROR" without calling the digit routine. In calculation
// mode the decimal is written without calling it either.
TEST_F(ResultFormRoutinesTest, BaseNSpecialValuesAndTheOtherModesDoNotAskForDigits) {
  fw::ResultFormRoutines.base_n_digits = RecordBaseN;
  std::array<char, 200> text{};
  fw::MODE_Main = fw::ModeBaseN;
  fw::FormatNumberText(fw::BcdInvalidValue, text, 0);
  EXPECT_EQ(std::string(text.data()), "ERROR");
  fw::MODE_Main = fw::ModeCalculation;
  fw::FormatNumberText(Num("25"), text, 0);
  EXPECT_EQ(std::string(text.data()), "25");
  EXPECT_EQ(seam.calls, 0);
}

// ---- Fractions and multiples of pi in decimals ----------------------------------------------

struct ParsedFraction {
  bool negative;
  std::string whole, numerator, denominator;
};

// Reads the oracle's fraction text: "-2_1/3" gives negative, whole "2", numerator "1" and
// denominator "3". With no '_' the whole part is "0".
ParsedFraction Parse(std::string text) {
  ParsedFraction f{};
  f.negative = text[0] == '-';
  if (f.negative) text.erase(0, 1);
  const std::size_t bar = text.find('_');
  f.whole = bar == std::string::npos ? "0" : text.substr(0, bar);
  const std::string rest = bar == std::string::npos ? text : text.substr(bar + 1);
  const std::size_t slash = rest.find('/');
  f.numerator = rest.substr(0, slash);
  f.denominator = rest.substr(slash + 1);
  return f;
}

// Adds the sign except to "0", so Signed(true, "0") stays "0" and never becomes "-0".
std::string Signed(bool negative, const std::string& digits) {
  return negative && digits != "0" ? "-" + digits : digits;
}

// The model's fraction texts are the texts of the decimals the examiner recognises as those
// fractions (kind 13 takes the mixed form with the a b/c setup, as kind 0 does) and, with pi
// after them, of the decimals the converter recognises as those multiples of pi.
TEST_F(ResultFormRoutinesTest, RecognisedDecimalsAgreeWithTheFractionsModel) {
  // Row fields: 0 is the fraction, 1 the a b/c setup, 2 the token form flag, 3 the expected hex
  // text and 4 the expected kind code.
  int rows = 0;
  for (const OracleRow& row : ReadOracleTable("exact_result.txt")) {
    const ParsedFraction f = Parse(row.fields.at(0));
    fw::IsSetupFRACabc = static_cast<uint8_t>(std::stoi(row.fields.at(1)));
    const bool token_form = row.fields.at(2) == "1";
    const std::string expected = row.fields.at(3);
    // The expected text ends with 97 in the token form and with FB3F in characters. The body
    // without that mark is reused below, with pi placed before the mark.
    const std::string mark = token_form ? "97" : "FB3F";
    const std::string body = expected.substr(0, expected.size() - mark.size());

    seam = Seam{};
    // First pass: the second slot answers 1 and leaves whole, numerator and denominator, with the
    // sign on the first two.
    fw::ResultFormRoutines = {Unexpected, RecordGroup, Unexpected, Unexpected, Unexpected};
    seam.answer = 1;
    seam.leave = true;
    seam.leave_group =
        GroupOf({Num(Signed(f.negative, f.whole)), Num(Signed(f.negative, f.numerator)), Num(f.denominator)});
    // The same value goes in on every row, so the written text depends only on the group the
    // recorder leaves.
    EXPECT_EQ(Exact(Num("1.2345"), token_form, 13), std::stoi(row.fields.at(4))) << row.line;
    EXPECT_EQ(Written(), expected) << row.line;
    const BcdNumber examined = Num("1.2345");
    // The number being formatted reaches the routine as the first number of its group.
    EXPECT_TRUE(std::equal(examined.begin(), examined.end(), seam.group_seen.begin())) << row.line;

    seam = Seam{};
    fw::ResultFormRoutines = {Unexpected, Unexpected, RecordGroup, Unexpected, Unexpected};
    fw::ResultFormRoutines.examine_number_form = [] { emu::Regs.R[0] = 0; };
    // An answer of 0xFF from this slot is taken as a form, giving the kind ExactRootForm. From the
    // examiner, 0xFF means no form.
    seam.answer = 0xFF;
    seam.leave = true;
    // The converter's order: denominator, numerator, whole multiple; the sign on the first two.
    seam.leave_group =
        GroupOf({Num(Signed(f.negative, f.denominator)), Num(Signed(f.negative, f.numerator)), Num(f.whole)});
    EXPECT_EQ(Exact(Num("1.2345"), token_form, 13), fw::ExactRootForm) << row.line;
    // The pi code is 22 in the token form and 80 in characters, and it goes between the fraction
    // body and the end mark.
    EXPECT_EQ(Written(), body + (token_form ? "22" : "80") + mark) << row.line;
    ++rows;
  }
  // At least 160 rows must be read, so a short or missing table fails.
  EXPECT_GE(rows, 160);
}

TEST_F(ResultFormRoutinesTest, WhichDecimalsAreSearchedAndByWhom) {
  struct Case {
    const char* value;
    uint8_t kind;
    int examined;   // calls of the examiner
    int converted;  // calls of the converter
  };
  const Case cases[] = {
      {"2.5", 0, 0, 0},      // small, first form: the decimal stands
      {"2.5", 10, 0, 0},     //
      {"0.001", 0, 0, 0},    // a negative exponent is small too
      {"2.5", 11, 1, 0},     // asked for: the examiner only
      {"2.5", 12, 1, 0},     //
      {"2.5", 13, 1, 1},     // root forms allowed: the converter after it
      {"1.5e10", 0, 1, 1},   // large: both
      {"-1.5e12", 2, 1, 1},  //
  };
  for (const Case& c : cases) {
    // Static counters, because a lambda with no captures is needed to convert to a routine
    // pointer.
    static int examined = 0, converted = 0;
    examined = converted = 0;
    fw::ResultFormRoutines.examine_number_form = [] {
      ++examined;
      emu::Regs.R[0] = 0xFF;  // out of range is no form either
    };
    fw::ResultFormRoutines.convert_number_form = [] {
      ++converted;
      emu::Regs.R[0] = 0;
    };
    // Both routines report no form, so every case falls back to the decimal and writes nothing.
    EXPECT_EQ(Exact(Num(c.value), false, c.kind), fw::ExactDecimalOnly) << c.value << " kind " << int{c.kind};
    EXPECT_EQ(Written(), "-");
    EXPECT_EQ(examined, c.examined) << c.value << " kind " << int{c.kind};
    EXPECT_EQ(converted, c.converted) << c.value << " kind " << int{c.kind};
  }
}

TEST_F(ResultFormRoutinesTest, WholeNumbersAndWholeMultiplesOfPiShowNoDenominator) {
  struct Case {
    const char* what;
    bool pi;
    Group group;
    std::string text;
  };
  // The examiner's denominator of 1 with numerator 0 gives no text. The converter leaves
  // denominator, numerator, whole multiple, so -pi/3 becomes 60 31 93 33 80 FB3F: sign, 1,
  // fraction mark, 3, pi, end mark.
  const Case cases[] = {
      {"4 from the examiner: its own decimal", false, GroupOf({Num("4"), Num("0"), Num("1")}), "-"},
      {"-4 from the examiner: its own decimal", false, GroupOf({Num("-4"), Num("0"), Num("1")}), "-"},
      {"2 pi", true, GroupOf({Num("1"), Num("0"), Num("2")}), "3280FB3F"},
      {"-2 pi: the sign is on the denominator", true, GroupOf({Num("-1"), Num("0"), Num("2")}), "603280FB3F"},
      {"-pi/3", true, GroupOf({Num("-3"), Num("-1"), Num("0")}), "6031933380FB3F"},
      {"pi itself, not 1 pi", true, GroupOf({Num("1"), Num("0"), Num("1")}), "80FB3F"},
      {"-pi", true, GroupOf({Num("-1"), Num("0"), Num("1")}), "6080FB3F"},
  };
  for (const Case& c : cases) {
    seam = Seam{};
    seam.leave = true;
    seam.leave_group = c.group;
    if (c.pi) {
      fw::ResultFormRoutines.examine_number_form = [] { emu::Regs.R[0] = 0; };
      fw::ResultFormRoutines.convert_number_form = RecordGroup;
      seam.answer = 0xFF;
    } else {
      fw::ResultFormRoutines.examine_number_form = RecordGroup;
      seam.answer = 1;
    }
    // The return value is not checked here. Only the text shows which form was taken.
    Exact(Num("3.999999999999"), false, 13);
    EXPECT_EQ(Written(), c.text) << c.what;
  }
}

// ---- Root forms ---------------------------------------------------------------------------

TEST_F(ResultFormRoutinesTest, RootFormsAreWrittenFromTheirGroup) {
  // (p sqrt q + r sqrt s) / d. Tokens: sqrt 74 1A q 1B, fraction C8 1D 1A .. 1B 1A d 1B 1E;
  // characters: sqrt 98 28 q 29, fraction mark 93.
  struct Case {
    const char* what;
    Group group;
    bool token_form;
    std::string text;
  };
  // Each group is p, q, r, s, d. For (3-2sqrt3)/4 the group is 3, 1, -2, 3, 4, and the token text
  // puts C0 before the 2 for the minus.
  const Case cases[] = {
      {"(2+sqrt3)/2", GroupOf({Num("2"), Num("1"), Num("1"), Num("3"), Num("2")}), true,
       "C81D1A32A6741A331B1B1A321B1E97"},
      {"(2+sqrt3)/2", GroupOf({Num("2"), Num("1"), Num("1"), Num("3"), Num("2")}), false,
       "28322B98283329299332FB3F"},
      {"sqrt5/3", GroupOf({Num("1"), Num("5"), Num("0"), Num("0"), Num("3")}), true,
       "C81D1A741A351B1B1A331B1E97"},
      {"-sqrt5/3", GroupOf({Num("-1"), Num("5"), Num("0"), Num("0"), Num("3")}), false,
       "609828352993 33FB3F"},
      {"2sqrt2", GroupOf({Num("2"), Num("2"), Num("0"), Num("0"), Num("1")}), false, "3298283229FB3F"},
      {"-1+sqrt2", GroupOf({Num("-1"), Num("1"), Num("1"), Num("2"), Num("1")}), false, "60312B98283229FB3F"},
      {"(-2+sqrt3)/2: the sign inside", GroupOf({Num("-2"), Num("1"), Num("1"), Num("3"), Num("2")}), false,
       "2860322B98283329299332FB3F"},
      {"(3-2sqrt3)/4", GroupOf({Num("3"), Num("1"), Num("-2"), Num("3"), Num("4")}), true,
       "C81D1A33C032741A331B1B1A341B1E97"},
  };
  for (const Case& c : cases) {
    seam = Seam{};
    fw::ResultFormRoutines.prepare_root_form = RecordGroup;
    seam.leave = true;
    seam.leave_group = c.group;
    // A value whose first byte is 0x80, with option 1 and kind 13, sends the number to the
    // root-form slot. The recorder's default answer of 0 accepts its group.
    EXPECT_EQ(Exact(Hex("80 12 34 00 00 00 00 00 00 00 00 00 00 00"), c.token_form, 13, 1), fw::ExactRootForm)
        << c.what;
    std::string expected = c.text;
    // Spaces in the expectations are only for reading and are removed before the comparison.
    expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
    EXPECT_EQ(Written(), expected) << c.what << (c.token_form ? " tokens" : " characters");
    EXPECT_EQ(seam.calls, 1);
    EXPECT_EQ(seam.group_seen[0], 0x80) << "the packed form comes in as the group's first number";
  }
}

TEST_F(ResultFormRoutinesTest, RootFormsFallBackToTheDecimal) {
  const BcdNumber root = Hex("80 12 34 00 00 00 00 00 00 00 00 00 00 00");
  struct Case {
    const char* what;
    bool token_form;
    uint8_t option;
    uint8_t kind;
    int calls;
  };
  // Kinds 0 and 12, and characters without the option, never call the routine. With kind 13 the
  // routine runs, but its answer of 1 rejects the group, so the decimal stands.
  const Case cases[] = {
      {"not asked for", true, 1, 0, 0},
      {"mixed fraction asked for", true, 0, 12, 0},
      {"characters without the option", false, 0, 13, 0},
      {"the group is not usable", true, 0, 13, 1},
  };
  for (const Case& c : cases) {
    seam = Seam{};
    seam.answer = 1;
    fw::ResultFormRoutines.prepare_root_form = RecordGroup;
    EXPECT_EQ(Exact(root, c.token_form, c.kind, c.option), fw::ExactDecimalOnly) << c.what;
    EXPECT_EQ(Written(), "-") << c.what;
    EXPECT_EQ(seam.calls, c.calls) << c.what;
  }
}

// ---- The factor form -------------------------------------------------------------------

// The factor list as the factorisation leaves it in APPWORK: the count, one exponent byte
// per factor from byte 1, the factors from byte 14.
Bytes Factors(std::initializer_list<uint8_t> exponents, std::initializer_list<const char*> numbers,
              uint8_t count_byte) {
  // There is room for at least 13 factors of 14 bytes each. For three numbers that is 14 + 14 * 13
  // = 196 bytes. The count byte is set apart from the list, so a test can claim more factors than
  // it lists.
  Bytes appwork(14 + 14 * std::max<std::size_t>(numbers.size(), 13), 0);
  appwork[0] = count_byte;
  std::copy(exponents.begin(), exponents.end(), appwork.begin() + 1);
  std::size_t at = 14;
  for (const char* n : numbers) {
    const BcdNumber number = Num(n);
    std::copy(number.begin(), number.end(), appwork.begin() + static_cast<std::ptrdiff_t>(at));
    at += 14;
  }
  return appwork;
}

TEST_F(ResultFormRoutinesTest, FactorFormsAreWrittenFromTheFactorList) {
  // Characters: times 24, brackets 28 29, exponent digits FB 3x. Natural input: times A8,
  // brackets 60 D0, the exponent as the power's part C9 1A ... 1B.
  struct Case {
    const char* what;
    uint8_t natural;
    uint8_t unsplit;
    Bytes appwork;
    std::string text;
  };
  const Case cases[] = {
      {"no factors", 0, 0, Factors({}, {}, 0), "-"},
      {"360", 0, 0, Factors({3, 2, 1}, {"2", "3", "5"}, 3), "32FB3324 33FB3224 35"},
      {"360, natural", 1, 0, Factors({3, 2, 1}, {"2", "3", "5"}, 3), "32C91A331BA833C91A321BA835"},
      {"2^33", 0, 0, Factors({33}, {"2"}, 1), "32FB33FB33"},
      {"2^33, natural", 1, 0, Factors({33}, {"2"}, 1), "32C91A33331B"},
      {"an unsplit cofactor", 0, 1, Factors({1, 1}, {"2", "1022117"}, 2), "3224 28 31303232313137 29"},
      {"an unsplit cofactor, natural", 1, 1, Factors({1}, {"1018081"}, 1), "60 31303138303831 D0"},
      {"the last factor only in brackets", 0, 1, Factors({2, 1}, {"3", "1018081"}, 2),
       "33FB3224 28 31303138303831 29"},
  };
  for (const Case& c : cases) {
    seam = Seam{};
    fw::IsSetup2D = c.natural;
    fw::ResultFormRoutines.solution_items = RecordSolutionItems;
    seam.write_appwork = c.appwork;
    // A nonzero answer marks the last factor as unsplit, which puts it in brackets: 28 and 29 in
    // characters, 60 and D0 in the natural form.
    seam.answer = c.unsplit;
    // Kind 15 sends the value to the factor routine and returns ExactSolutionList.
    EXPECT_EQ(Exact(Num("7"), false, 15), fw::ExactSolutionList) << c.what;
    std::string expected = c.text;
    std::erase(expected, ' ');
    EXPECT_EQ(Written(), expected) << c.what;
    EXPECT_EQ(seam.calls, 1);
    EXPECT_TRUE(SameNumber(seam.number_seen, Num("7"))) << "the result value at ER0";
  }
}

TEST_F(ResultFormRoutinesTest, AFactorCountBeyondTheListIsHeldToThirteen) {
  fw::ResultFormRoutines.solution_items = RecordSolutionItems;
  // A count byte of 0xC8 is far beyond the list. Only 13 factors of 1 come out, joined by the
  // times character 24.
  Bytes appwork = Factors({}, {}, 0xC8);
  appwork.resize(14 + 14 * 20, 0);
  for (std::size_t i = 0; i < 20; ++i) appwork[14 + 14 * i] = 0x01, appwork[14 + 14 * i + 13] = 0x01;  // 1
  seam.write_appwork = appwork;
  seam.answer = 0;
  std::array<uint8_t, fw::ResultRecordBytes> value{};
  fw::BuildSolutionText(text_, value);
  std::string ones;
  for (int i = 0; i < 13; ++i) ones += i == 0 ? "31" : "2431";
  EXPECT_EQ(Written(), ones);
}

// ---- On the result screen ---------------------------------------------------------------

TEST_F(ResultFormRoutinesTest, TheResultScreenLaysOutTheFormsTheRoutinesFind) {
  enum Slot { Examiner, Converter, RootForm };
  struct Case {
    const char* what;
    BcdNumber value;
    Slot slot;
    uint8_t answer;
    Group group;
    std::string report;
    uint8_t kind;
  };
  const Case cases[] = {
      {"sqrt 2", Hex("80 12 34 00 00 00 00 00 00 00 00 00 00 00"), RootForm, 0,
       GroupOf({Num("1"), Num("2"), Num("0"), Num("0"), Num("1")}),
       "\x74\x1A"
       "2\x1B\x97",
       fw::ExactRootForm},
      {"0.75", Num("0.75"), Examiner, 1, GroupOf({Num("0"), Num("3"), Num("4")}),
       "\xC8\x1D\x1A"
       "3\x1B\x1A"
       "4\x1B\x1E\x97",
       fw::ExactFraction},
      {"pi/2", Num("1.570796326794896619231"), Converter, 0xFF, GroupOf({Num("2"), Num("1"), Num("0")}),
       "\xC8\x1D\x1A"
       "1\x1B\x1A"
       "2\x1B\x1E\x22\x97",
       fw::ExactRootForm},
  };
  for (const Case& c : cases) {
    ResetMachine();
    seam = Seam{};
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupDOT = 1;
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
    fw::bFontSize = 14;
    fw::IsSetup2D = 1;
    fw::SETUP_MultiLineFontSize = 14;
    fw::StateConve = 0x0D;  // the natural display's first form
    // The examiner and converter default to answering no form, so only the chosen slot finds one.
    // prepare_root_form stays Unexpected unless chosen, and any call of it would fail TearDown.
    fw::ResultFormRoutines.examine_number_form = [] { emu::Regs.R[0] = 0; };
    fw::ResultFormRoutines.convert_number_form = [] { emu::Regs.R[0] = 0; };
    const emu::Routine recorder = RecordGroup;
    if (c.slot == Examiner) fw::ResultFormRoutines.examine_number_form = recorder;
    if (c.slot == Converter) fw::ResultFormRoutines.convert_number_form = recorder;
    if (c.slot == RootForm) fw::ResultFormRoutines.prepare_root_form = recorder;
    seam.answer = c.answer;
    seam.leave = true;
    seam.leave_group = c.group;

    std::array<uint8_t, fw::ResultRecordBytes> record{};
    std::copy(c.value.begin(), c.value.end(), record.begin());
    EXPECT_EQ(fw::ShowResult(record), c.kind) << c.what;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(emu::MailboxRefs.ReportText)), c.report) << c.what;
    // The natural setup lays the form out as tokens, and FcdShift is left at 1 as in the natural
    // tests of the result screen.
    EXPECT_EQ(fw::FcdShift, 1) << c.what << ": laid out naturally";
    EXPECT_GE(seam.calls, 1) << c.what;
  }
}

}  // namespace

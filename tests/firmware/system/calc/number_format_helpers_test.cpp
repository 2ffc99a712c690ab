// The formatter's pieces that the decimal table does not reach: unpacking and its bounds,
// the choices FormatNumberText makes before any decimal form, the input tokens, the bottom
// line, and the result view's helpers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/messages.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Reads the buffer only up to its first zero byte, so bytes the formatter left after the
// terminator play no part in a comparison.
std::string Text(const std::array<char, 200>& text) {
  return std::string(text.data());
}

// Each test changes firmware globals freely, so SetUp puts back calculation mode, IsSetupDOT 1 and
// font size 10 before every test.
class NumberFormatTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupDOT = 1;
    fw::bFontSize = 10;
  }
  // The buffer starts zeroed, so the text is terminated even when FormatNumberText writes nothing;
  // the engineering-display test depends on this to get "". The returned code goes out only
  // through the optional pointer.
  std::string Format(const BcdNumber& number, uint8_t kind = 0, uint8_t* code = nullptr) {
    std::array<char, 200> text{};
    const uint8_t answer = fw::FormatNumberText(number, text, kind);
    if (code != nullptr) *code = answer;
    return Text(text);
  }
};

// The digits start at the leading nonzero digit: for -1.5e-12, digits[0] is 1, digits[1] is 5 and
// the rest are 0, with sign 1 and exponent -12.
TEST_F(NumberFormatTest, UnpackNumberFillsDigitsSignAndExponentOfPlainNumbersOnly) {
  fw::DigitRecord record{};
  ASSERT_EQ(fw::UnpackNumber(Num("-1.5e-12"), record), 1);
  EXPECT_EQ(record.digits[0], 1);
  EXPECT_EQ(record.digits[1], 5);
  EXPECT_EQ(record.digits[2], 0);
  EXPECT_EQ(record.sign, 1);
  EXPECT_EQ(record.exponent, -12);
  EXPECT_EQ(record.count, 0);

  // A stale count of 7 must come back as 0, so a successful unpack resets the record. It does not
  // add to what the record held before.
  record.count = 7;
  ASSERT_EQ(fw::UnpackNumber(Num("0"), record), 1);
  EXPECT_EQ(record.count, 0) << "cleared";
  EXPECT_EQ(record.exponent, 0);

  // Inputs the unpacker must turn down: fractions, marked values, a digit nibble above 9, a bad
  // exponent nibble and out-of-range exponent words.
  struct Unreadable {
    const char* what;
    BcdNumber number;
  };
  const Unreadable unreadable[] = {
      {"fraction", Fraction("7/3")},
      {"marked", Marked("12.5")},
      {"digit nibble A", Hex("1A 00 00 00 00 00 00 00 00 00 00 00 00 01")},
      {"exponent nibble F", Hex("15 00 00 00 00 00 00 00 00 00 00 00 0F 01")},
      {"exponent word 0x0200", Hex("15 00 00 00 00 00 00 00 00 00 00 00 00 02")},
      {"biased exponent 0", Hex("15 00 00 00 00 00 00 00 00 00 00 00 00 00")},
  };
  // A count preset to 9 shows that a rejected input returns 0 and leaves the record as it was.
  for (const Unreadable& u : unreadable) {
    fw::DigitRecord untouched{};
    untouched.count = 9;
    EXPECT_EQ(fw::UnpackNumber(u.number, untouched), 0) << u.what;
    EXPECT_EQ(untouched.count, 9) << u.what;
  }
}

// A digit nibble above 9 and a bad exponent both give the whole text "ERROR", with no partial
// number.
TEST_F(NumberFormatTest, UnreadableNumbersAreWrittenAsError) {
  EXPECT_EQ(Format(Hex("1A 00 00 00 00 00 00 00 00 00 00 00 00 01")), "ERROR");
  EXPECT_EQ(Format(Hex("15 00 00 00 00 00 00 00 00 00 00 00 99 09")), "ERROR");
}

// A null source counts as length 0. An empty destination makes CopyText return nullptr. A null
// source still terminates the buffer. A long source is cut to size minus one, so "abcdef" in four
// bytes becomes "abc".
TEST_F(NumberFormatTest, TextHelpersKeepToTheirBuffers) {
  EXPECT_EQ(fw::StrLenOrZero(nullptr), 0u);
  EXPECT_EQ(fw::StrLenOrZero("abc"), 3u);
  EXPECT_EQ(fw::CopyText({}, "abc"), nullptr);
  std::array<char, 4> small{'x', 'x', 'x', 'x'};
  EXPECT_EQ(fw::CopyText(small, nullptr), small.data());
  EXPECT_EQ(std::string(small.data()), "");
  fw::CopyText(small, "abcdef");
  EXPECT_EQ(std::string(small.data()), "abc");
}

// Under IsVerify, nonzero answers message 61 and zero answers message 62, in calculation and
// complex modes. Equation mode ignores the flag and writes the number. The non-empty check keeps
// the equalities from passing on two empty strings.
TEST_F(NumberFormatTest, VerifyAnswersWithItsMessagesInItsModes) {
  fw::IsVerify = 1;
  const std::string truth(fw::GetMessage(61));
  const std::string falsity(fw::GetMessage(62));
  ASSERT_FALSE(truth.empty());
  EXPECT_EQ(Format(Num("1")), truth);
  EXPECT_EQ(Format(Num("0")), falsity);
  fw::MODE_Main = fw::ModeComplex;
  EXPECT_EQ(Format(Num("0")), falsity);
  fw::MODE_Main = fw::ModeEquation;
  EXPECT_EQ(Format(Num("1")), "1");
}

// Each row gives StateConve before the call, the value, the expected text, the returned code and
// StateConve after the call. IsResScrol is set again before every row so each row starts from the
// same scroll value.
TEST_F(NumberFormatTest, ConversionStateSteersTheForm) {
  struct Case {
    uint8_t state_conve;
    const char* value;
    std::string text;
    uint8_t code;
    uint8_t state_after;
  };
  const Case cases[] = {
      {0x00, "5", "5", 0, 0x00},
      {0x0A, "5", "5", 10, 0x0A},
      {0x02, "5", "5\x90\x91\xA0", 2, 0x02},  // the first form: always the exponent form
      // A value no exact form holds, so the exact writer gives way to the decimal.
      {0x3B, "0.1234567891234567891234", "0.1234567891", 3, 0x33},  // a kept code 3 comes back
      {0x0D, "0.1234567891234567891234", "0.1234567891", 10, 0x0D},  // above 10 answers 10
      {0x0D, "5", "5", 10, 0x0D},  // a whole number is its own decimal
      {0x1B, "12.5123456789123456789",
       "12\x85"
       "30'44.4444\"",
       1, 0x1B},  // kept code 1: degrees again
  };
  // Trace of 0x3B: this value has no exact form, so the decimal is written and the low nibble
  // takes the high nibble's 3, giving 0x33 and code 3. From 0x1B the high nibble's 1 yields
  // degrees and the state stays 0x1B.
  for (const Case& c : cases) {
    fw::StateConve = c.state_conve;
    fw::IsResScrol = 5;
    uint8_t code = 0xFF;
    EXPECT_EQ(Format(Num(c.value), 0, &code), c.text) << int(c.state_conve);
    EXPECT_EQ(code, c.code) << int(c.state_conve);
    EXPECT_EQ(fw::StateConve, c.state_after) << int(c.state_conve);
  }
}

// The same marked 12.5 degrees is 12 degrees 30 minutes 0 seconds. The marks between the fields
// change with the input-token flag and with FcdShift, and every form answers code 1.
TEST_F(NumberFormatTest, SexagesimalMarksByForm) {
  struct Case {
    uint8_t token;
    uint8_t shift;
    std::string text;
  };
  const Case cases[] = {
      {0, 0,
       "12\x85"
       "30'0\""},
      {1, 0,
       "12\xDC"
       "30\xDC"
       "0\xDC"},
      {0, 1,
       "12\xD9"
       "30\xFB\x3D"
       "0\xFB\x3E"},
  };
  for (const Case& c : cases) {
    fw::IsAddToInputCode = c.token;
    fw::FcdShift = c.shift;
    uint8_t code = 0;
    EXPECT_EQ(Format(Marked("12.5"), 0, &code), c.text) << int(c.token) << int(c.shift);
    EXPECT_EQ(code, 1);
  }
  // The token flag and shift are cleared so the last check uses the first row's marks. StateConve
  // 0x01 then forces the sexagesimal form onto an unmarked number: -0.5 becomes the sign byte, 0
  // degrees and 30 minutes.
  fw::IsAddToInputCode = 0;
  fw::FcdShift = 0;
  fw::StateConve = 0x01;  // asked for: any number
  EXPECT_EQ(Format(Num("-0.5")),
            "\x60"
            "0\x85"
            "30'0\"");
}

// SETUP_DISP 8 writes 0.5 fixed with nine places. A SETUP_FIG of 200 gives the same text as 9, so
// the count is capped rather than rejected. SETUP_DISP 9 writes nine significant figures with
// exponent bytes.
TEST_F(NumberFormatTest, FiguresAboveNineReadAsNine) {
  fw::SETUP_DISP = 8;
  fw::SETUP_FIG = 9;
  const std::string nine = Format(Num("0.5"));
  fw::SETUP_FIG = 200;
  EXPECT_EQ(Format(Num("0.5")), nine);
  EXPECT_EQ(nine, "0.500000000");
  fw::SETUP_DISP = 9;
  EXPECT_EQ(Format(Num("0.5")), "5.00000000\x90\x92\xA1");
}

// With the engineering flag and bSetDispType 0x01, kind 0 writes an empty text but still returns
// the code from StateConve: 10 for 0x0D and 0 for 0x00. Clearing bSetDispType brings the digits
// back for kind 0.
TEST_F(NumberFormatTest, EngineeringDisplayWritesNoTextExceptForKindsTwoAndFive) {
  fw::IsSetupENGDisp = 1;
  fw::bSetDispType = 0x01;
  uint8_t code = 0xFF;
  fw::StateConve = 0x0D;
  EXPECT_EQ(Format(Num("1234"), 0, &code), "");
  EXPECT_EQ(code, 10);
  fw::StateConve = 0x00;
  EXPECT_EQ(Format(Num("1234"), 0, &code), "");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Format(Num("1234"), 2), "1234");
  EXPECT_EQ(Format(Num("1234"), 5), "1234");
  fw::bSetDispType = 0;
  EXPECT_EQ(Format(Num("1234")), "1234");
}

// A rectangular outcome answers 10 even though StateConve is 0 from SetUp.
TEST_F(NumberFormatTest, SpecialOutcomesAnswerTheShortForm) {
  fw::StateInputSub = fw::InputSubRectangular;
  uint8_t code = 0;
  Format(Num("2"), 0, &code);
  EXPECT_EQ(code, 10);
}

// The settings ask for a comma point and grouping, but the tokens use the point and no separators.
// The count is in bytes: one, three for "1.5", one, one and two for "12", which makes 8.
TEST_F(NumberFormatTest, InputTokensUseThePointAndNoGroupsAndRestoreTheSetup) {
  fw::Setup_dispEXPI = 1;
  fw::IsSetupDOT = 0;
  fw::IsSetupSeparationDisp = 1;
  fw::bSetDispType = 0x03;
  fw::StateConve = 0xE5;
  std::array<char, 200> tokens{};
  EXPECT_EQ(fw::FormatNumberForInput(Num("-1.5e-12"), tokens), 8u);
  EXPECT_EQ(Text(tokens),
            "\xC0"
            "1.5\x2D\xC0"
            "12");
  // Only the low nibble of StateConve is cleared; the high nibble 0xE survives. The token flag
  // ends at 0 and bSetDispType is put back to 0x03, so the function leaves those settings as it
  // found them.
  EXPECT_EQ(fw::StateConve, 0xE0) << "a kept 0x0E reads as 0";
  EXPECT_EQ(fw::IsAddToInputCode, 0);
  EXPECT_EQ(fw::bSetDispType, 0x03);

  // Seven digits give seven bytes with no group marks. A value whose first byte has high nibble F
  // is a special value. It writes no bytes and leaves an empty, terminated buffer.
  fw::StateConve = 0x00;
  EXPECT_EQ(fw::FormatNumberForInput(Num("1234567"), tokens), 7u);
  EXPECT_EQ(Text(tokens), "1234567");
  EXPECT_EQ(fw::FormatNumberForInput(Hex("F3 00 00 00 00 00 00 00 00 00 00 00 00 00"), tokens), 0u);
  EXPECT_EQ(Text(tokens), "");
}

TEST_F(NumberFormatTest, WithoutTheExponentSettingTheExponentBecomesAPowerOfTen) {
  // The linear line closes the power with a bracket, the natural one with its part closer.
  struct Case {
    uint8_t natural_setup;
    const char* number;
    std::string tokens;
  };
  const Case cases[] = {
      {0, "1.5e-12",
       "1.5\xA8"
       "10\xC9\xC0"
       "12\xD0"},
      {1, "1.5e-12",
       "1.5\xA8"
       "10\xC9\x1A\xC0"
       "12\x1B"},
      {0, "1.5", "1.5"},  // no exponent, no closer
      {1, "1.5", "1.5"},
  };
  // Setup_dispEXPI is cleared once for all rows. Only IsSetup2D changes between rows, so the
  // closer is the only thing that differs.
  fw::Setup_dispEXPI = 0;
  for (const Case& c : cases) {
    fw::IsSetup2D = c.natural_setup;
    std::array<char, 200> tokens{};
    // The returned length must equal the whole expected byte string, so a closer written without
    // being counted would fail here.
    EXPECT_EQ(fw::FormatNumberForInput(Num(c.number), tokens), c.tokens.size()) << c.number;
    EXPECT_EQ(Text(tokens), c.tokens) << c.number << " natural " << int{c.natural_setup};
  }
}

// A lone coefficient 1 is replaced by the mark, with or without a leading sign byte. Any other
// coefficient keeps its digits and gets the mark appended, so "11" stays. An empty text becomes
// just the mark.
TEST_F(NumberFormatTest, ReplaceUnitCoefficient) {
  struct Case {
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"1", "\x82"},
      {"\x60"
       "1",
       "\x60\x82"},
      {"\xC0"
       "1",
       "\xC0\x82"},
      {"2", "2\x82"},
      {"11", "11\x82"},
      {"\x60"
       "12",
       "\x60"
       "12\x82"},
      {"", "\x82"},
  };
  for (const Case& c : cases) {
    std::array<char, 200> text{};
    // Only the bytes of the text are copied into a zeroed buffer, so the input stays terminated.
    std::copy(c.before.begin(), c.before.end(), text.begin());
    fw::ReplaceUnitCoefficient(text, 0x82);
    EXPECT_EQ(Text(text), c.after) << c.before;
  }
}

// The mark is appended after whatever text is already there, here a lone 'x'. It is chosen by the
// outcome, the part (0 or 1) and FcdShift. The solved and no-outcome states append nothing.
TEST_F(NumberFormatTest, ResultSuffixMarkByOutcomePartAndPage) {
  struct Case {
    uint8_t outcome;
    uint8_t part;
    uint8_t shift;
    std::string mark;
  };
  const Case cases[] = {
      {fw::InputSubRectangular, 0, 0, "\x10"}, {fw::InputSubRectangular, 1, 0, "\x11"},
      {fw::InputSubRectangular, 0, 1, "\x47"}, {fw::InputSubRectangular, 1, 1, "\x48"},
      {fw::InputSubPolar, 0, 0, "\x72"},       {fw::InputSubPolar, 1, 0, "\xC4"},
      {fw::InputSubPolar, 0, 1, "\xFD\x13"},   {fw::InputSubPolar, 1, 1, "\xFB\x42"},
      {fw::InputSubSolved, 0, 0, ""},          {fw::InputSubNone, 0, 0, ""},
  };
  for (const Case& c : cases) {
    fw::StateInputSub = c.outcome;
    fw::FcdShift = c.shift;
    std::array<char, 200> text{'x'};
    fw::ResultSuffixMark(c.part, text);
    EXPECT_EQ(Text(text), "x" + c.mark) << int(c.outcome) << " " << int(c.part) << " " << int(c.shift);
  }
}

// Each row gives the starting row in ExpYsize, the height asked for, and the rows it runs over.
// From row 0, heights up to 49 fit and 50 and 55 overflow by 1 and 6. From row 30, 33 fits and 40
// overflows by 7.
TEST_F(NumberFormatTest, ResultRowOverflowReturnsTheExcessAndForgetsTheRow) {
  struct Case {
    uint8_t row;
    int height;
    int excess;
  };
  const Case cases[] = {{0, 40, 0}, {0, 49, 0}, {0, 50, 1}, {0, 55, 6}, {30, 33, 0}, {30, 40, 7}};
  const fw::PagePlanes page = fw::FirstPage();
  for (const Case& c : cases) {
    // The plane is cleared and a single marker pixel is set so the upward shift can be measured.
    // With no excess it must stay on row 40.
    std::fill_n(page.plane1, fw::kPlaneBytes, 0);
    page.plane1[40 * fw::kPageRowBytes] = 0x80;  // one pixel on row 40
    fw::ExpYsize = c.row;
    EXPECT_EQ(fw::ResultRowOverflow(c.height), c.excess) << int(c.row) << " " << c.height;
    // ExpYsize is reset to 0 after every call, whether or not the result overflowed.
    EXPECT_EQ(fw::ExpYsize, 0);
    EXPECT_EQ(page.plane1[(40 - c.excess) * fw::kPageRowBytes], 0x80) << "the page moved up by the excess";
  }
}

// In complex mode, kind 1 comes from the polar setup or complex state 1. In state 2 the polar
// setup gives 0 unless the outcome is rectangular. Calculation mode gives 1. Equation sub-mode 6
// gives 0 only with complex results on and the calculation display.
TEST_F(NumberFormatTest, ResultViewKindByModeAndState) {
  struct Case {
    uint8_t mode;
    uint8_t sub;
    uint8_t state_disp;
    uint8_t complex_results;
    uint8_t complex_state;
    uint8_t setup_polar;
    uint8_t input_sub;
    uint8_t kind;
  };
  const Case cases[] = {
      {fw::ModeComplex, 0, fw::DispCalculation, 0, 0, 0, fw::InputSubNone, 0},
      {fw::ModeComplex, 0, fw::DispCalculation, 0, 0, 1, fw::InputSubNone, 1},
      {fw::ModeComplex, 0, fw::DispCalculation, 0, 1, 0, fw::InputSubNone, 1},
      {fw::ModeComplex, 0, fw::DispCalculation, 0, 2, 1, fw::InputSubNone, 0},
      {fw::ModeComplex, 0, fw::DispCalculation, 0, 2, 1, fw::InputSubRectangular, 1},
      {fw::ModeCalculation, 0, fw::DispCalculation, 0, 2, 0, fw::InputSubNone, 1},
      {fw::ModeEquation, 6, fw::DispCalculation, 1, 2, 0, fw::InputSubNone, 0},
      {fw::ModeEquation, 6, fw::DispCalculation, 0, 2, 0, fw::InputSubNone, 1},
      {fw::ModeEquation, 6, fw::DispNone, 1, 2, 0, fw::InputSubNone, 1},
      {fw::ModeEquation, 3, fw::DispCalculation, 1, 2, 0, fw::InputSubNone, 1},
      // an empty history: the last page
      {fw::ModeEquation, 4, fw::DispCalculation, 1, 2, 0, fw::InputSubNone, 1},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::StateDisp = c.state_disp;
    fw::IsSetupEqnComplexResult = c.complex_results;
    fw::ComplexDispState = c.complex_state;
    fw::IsSetupComplexDisp = c.setup_polar;
    fw::StateInputSub = c.input_sub;
    EXPECT_EQ(fw::ResultViewKind(), c.kind) << int(c.mode) << " sub " << int(c.sub) << " state "
                                            << int(c.complex_state) << " polar " << int(c.setup_polar);
  }
}

// DispNo is 0, so the last-page test holds in equation sub-mode 4 only. Changing either the
// sub-mode or the main mode turns it false.
TEST_F(NumberFormatTest, EquationPageTestsHoldOnlyInTheirSubModes) {
  fw::MODE_Main = fw::ModeEquation;
  fw::DispNo = 0;
  fw::MODE_sub = 4;
  EXPECT_TRUE(fw::IsEquationLastPage());
  EXPECT_FALSE(fw::IsEquationNearEnd()) << "needs more than four stored";
  fw::MODE_sub = 5;
  EXPECT_FALSE(fw::IsEquationLastPage());
  fw::MODE_Main = fw::ModeCalculation;
  fw::MODE_sub = 4;
  EXPECT_FALSE(fw::IsEquationLastPage());
}

// The integer is split into its high and low 16-bit words, each read as signed. 327687 is
// 5*65536+7, giving 5 and 7. 65535 gives 0 and -1, and 2147483647 gives 32767 and -1. Negative
// inputs use mode 2 here.
TEST_F(NumberFormatTest, CombineResultPartsSplitsIntoSignedHalves) {
  struct Case {
    const char* x;
    uint8_t mode;
    const char* high;
    const char* low;
  };
  const Case cases[] = {
      {"-1", 2, "-1", "-1"},
      {"327687", 0, "5", "7"},
      {"65535", 0, "0", "-1"},
      {"2147483647", 0, "32767", "-1"},
      {"-2147483648", 2, "-32768", "0"},
      {"0", 0, "0", "0"},
  };
  for (const Case& c : cases) {
    // The record is zeroed and x fills its first number. After the call the first BcdBytes hold
    // the high half and the next BcdBytes the low half.
    std::array<uint8_t, fw::ResultRecordBytes> record{};
    const BcdNumber x = Num(c.x);
    std::copy(x.begin(), x.end(), record.begin());
    fw::CombineResultParts(record, c.mode);
    BcdNumber high{}, low{};
    std::copy_n(record.begin(), fw::BcdBytes, high.begin());
    std::copy_n(record.begin() + fw::BcdBytes, fw::BcdBytes, low.begin());
    EXPECT_EQ(BcdText(high), BcdText(Num(c.high))) << c.x;
    EXPECT_EQ(BcdText(low), BcdText(Num(c.low))) << c.x;
  }
}

// StateConve becomes 13 only when natural display is on and linear output is off, and 0 otherwise.
// Scroll and complex state are cleared in every case.
TEST_F(NumberFormatTest, ResetResultViewStartsNaturalOutputAtItsFirstForm) {
  struct Case {
    uint8_t natural;
    uint8_t linear_output;
    uint8_t state_conve;
  };
  const Case cases[] = {{0, 0, 0}, {1, 0, 13}, {1, 1, 0}};
  for (const Case& c : cases) {
    fw::IsSetup2D = c.natural;
    fw::IsSetupMathLineOUT = c.linear_output;
    fw::StateConve = 0x5A;
    fw::IsResScrol = 3;
    fw::ComplexDispState = 2;
    fw::ResetResultView();
    EXPECT_EQ(fw::StateConve, c.state_conve) << int(c.natural) << int(c.linear_output);
    EXPECT_EQ(fw::IsResScrol, 0);
    EXPECT_EQ(fw::ComplexDispState, 0);
  }
}

class NumberLineTest : public PageDrawingTest {};

// Both planes are first filled solid. Rows 0 to 49 must stay fully set, and the number's pixels
// must fall in rows 50 to 63. StateConve 0x0A makes the formatter's answer 10.
TEST_F(NumberLineTest, DrawsRightAlignedInTheBottomBandAndClearsOnlyIt) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::IsSetupDOT = 1;
  fw::bFontSize = 14;
  const fw::PagePlanes page = fw::DrawingPage();
  std::fill_n(page.plane1, fw::kPlaneBytes, 0xFF);
  std::fill_n(page.plane2, fw::kPlaneBytes, 0xFF);
  fw::StateConve = 0x0A;

  fw::DrawNumberLine(Num("3"));

  EXPECT_EQ(fw::StateConve >> 4, 0x0A) << "the answer is kept in the high nibble";
  for (int y = 0; y < 50; ++y) EXPECT_EQ(RowArt(page, y), std::string(192, '#')) << "row " << y;
  // The lit box starts outside the screen, so any lit pixel in the band narrows it.
  int lit_left = 192, lit_right = -1, lit_top = 64;
  for (int y = 50; y < 64; ++y)
    for (int x = 0; x < 192; ++x)
      if (PixelLevel(page, x, y) != 0) {
        EXPECT_EQ(PixelLevel(page, x, y), 3);
        lit_left = std::min(lit_left, x);
        lit_right = std::max(lit_right, x);
        lit_top = std::min(lit_top, y);
      }
  // A lit box no wider than the last eleven columns shows the band's solid fill was cleared, not
  // only drawn over. It also shows the digit is right-aligned.
  EXPECT_GE(lit_left, 192 - 11) << "one cell at the right edge";
  EXPECT_LE(lit_right, 191);
  EXPECT_GE(lit_top, 50);
}

}  // namespace

namespace {

using namespace dorvelle::test;

class EquationLabelTest : public PageDrawingTest {};

// For each DispNo, the expected page is drawn directly: the cubic form on row 1 plus that root's
// label on row 15. DispNo 0 and 9 get the form alone. DrawEquationResultText must then give the
// same bytes.
TEST_F(EquationLabelTest, CubicRootsGetTheFormAndTheirNumberedLabel) {
  fw::bFontSize = 14;
  const fw::PagePlanes page = fw::DrawingPage();
  struct Case {
    uint8_t disp_no;
    std::string label;
  };
  const Case cases[] = {{1, "x\xB1="}, {2, "x\xB2="}, {4, "x\xB4="}, {0, ""}, {9, ""}};
  for (const Case& c : cases) {
    fw::ClearVramFromRow(0);
    fw::DrawString(0, 1, "ax\xA3+bx\xA2+cx+d=0");
    if (!c.label.empty()) fw::DrawString(0, 15, c.label);
    const std::vector<uint8_t> expected = PageBytes(page);
    fw::ClearVramFromRow(0);
    fw::DispNo = c.disp_no;
    fw::DrawEquationResultText();
    EXPECT_EQ(PageBytes(page), expected) << int(c.disp_no);
    // More than 100 lit pixels keeps the equality from passing on two blank pages.
    EXPECT_GT(LitPixels(page), 100) << int(c.disp_no);
  }
}

}  // namespace

// The result screen on a reset machine: the text built for each kind of result, what the
// host is handed, and where the linear line lands on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/host_mailbox.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/page_drawing_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The bounding box and count of the lit pixels. The box starts inverted, so the first lit pixel
// sets all four edges, and a blank page leaves count at 0.
struct Lit {
  int left = 192, right = -1, top = 64, bottom = -1, count = 0;
};

class ResultDisplayTest : public PageDrawingTest {
 protected:
  // The table tests call this again after each ResetMachine, so every case starts from the same
  // mode and display setup.
  void SetUp() override {
    PageDrawingTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsSetupDOT = 1;
    fw::IsSetupComplexDisp = 1;  // the rectangular form, as the factory setup has it
    fw::bFontSize = 14;
  }
  // Builds a zeroed record with the real part at offset 0 and the imaginary part at BcdBytes. It
  // returns the kind code from ShowResult, which the tests compare with constants such as
  // ExactDecimalOnly and ExactFraction.
  uint8_t Show(const BcdNumber& real, const BcdNumber& imaginary = {}) {
    std::array<uint8_t, fw::ResultRecordBytes> record{};
    std::copy(real.begin(), real.end(), record.begin());
    std::copy(imaginary.begin(), imaginary.end(), record.begin() + fw::BcdBytes);
    return fw::ShowResult(record);
  }
  // Reads the mailbox report text up to its first zero byte.
  static std::string Report() {
    return std::string(reinterpret_cast<const char*>(emu::MailboxRefs.ReportText));
  }
  // Scans the whole 192 by 64 drawing page through PixelLevel and collects the box and count of
  // nonzero pixels.
  static Lit LitArea() {
    Lit lit;
    const fw::PagePlanes page = fw::DrawingPage();
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 192; ++x)
        if (PixelLevel(page, x, y) != 0) {
          lit.left = std::min(lit.left, x);
          lit.right = std::max(lit.right, x);
          lit.top = std::min(lit.top, y);
          lit.bottom = std::max(lit.bottom, y);
          ++lit.count;
        }
    return lit;
  }
};

TEST_F(ResultDisplayTest, LinearResultsReportTheirTextAndSitRightAlignedInTheBottomBand) {
  struct Case {
    const char* what;
    uint8_t mode;
    BcdNumber real;
    BcdNumber imaginary;
    std::string report;
    uint8_t kind;
    int cells;  // characters drawn
  };
  const Case cases[] = {
      {"3", fw::ModeCalculation, Num("3"), {}, "3", fw::ExactDecimalOnly, 1},
      {"-2.5",
       fw::ModeCalculation,
       Num("-2.5"),
       {},
       "\x60"
       "2.5",
       fw::ExactDecimalOnly,
       4},
      {"10^15", fw::ModeCalculation, Num("1e15"), {}, "1\x90\x91\x04\xA1\xA5", fw::ExactDecimalOnly, 5},
      {"7/3",
       fw::ModeCalculation,
       Fraction("2 1/3"),
       {},
       "7\x93"
       "3\xFB\x3F",
       fw::ExactFraction,
       3},
      {"1+2i", fw::ModeComplex, Num("1"), Num("2"), "1+2\x82", fw::ExactDecimalOnly, 4},
      {"1-i", fw::ModeComplex, Num("1"), Num("-1"), "1\x60\x82", fw::ExactDecimalOnly, 3},
      {"2i", fw::ModeComplex, Num("0"), Num("2"), "2\x82", fw::ExactDecimalOnly, 2},
      {"-i", fw::ModeComplex, Num("0"), Num("-1"), "\x60\x82", fw::ExactDecimalOnly, 2},
      {"1/2+1/3i", fw::ModeComplex, Fraction("1/2"), Fraction("1/3"),
       "1\x93"
       "2+1\x93"
       "3\x82\xFB\x3F",
       fw::ExactFraction, 8},
      {"0", fw::ModeComplex, Num("0"), Num("0"), "0", fw::ExactDecimalOnly, 1},
  };
  // ResetMachine then SetUp gives each case a fresh machine; only the mode is set per case after
  // that.
  for (const Case& c : cases) {
    ResetMachine();
    SetUp();
    fw::MODE_Main = c.mode;
    EXPECT_EQ(Show(c.real, c.imaginary), c.kind) << c.what;
    EXPECT_EQ(Report(), c.report) << c.what;
    EXPECT_EQ(emu::MailboxRefs.ReportMarker[0], 0x22) << c.what;
    const Lit lit = LitArea();
    EXPECT_GT(lit.count, 0) << c.what;
    EXPECT_LE(lit.right, 191) << c.what;
    // Characters are 11 pixels wide and set from the right edge, so the left edge must lie in the
    // cells-th cell from the right. For "-2.5", cells is 4 and left must fall in 148..158.
    EXPECT_GE(lit.left, 192 - 11 * c.cells) << c.what;
    EXPECT_LT(lit.left, 192 - 11 * (c.cells - 1)) << c.what;
    // A linear result stays in the bottom band, at row 50 or below.
    EXPECT_GE(lit.top, 50) << c.what;
  }
}

TEST_F(ResultDisplayTest, LinearOutputSettingShowsTheDecimalAndKeepsThatForm) {
  // With the linear output setting on, a fraction result is shown as its decimal. The form state's
  // low nibble is left at 10, and the scroll state is cleared from 2 to 0.
  fw::IsSetupMathLineOUT = 1;
  fw::IsResScrol = 2;
  EXPECT_EQ(Show(Fraction("2 1/3")), fw::ExactDecimalOnly);
  EXPECT_EQ(Report(), "2.333333333");
  EXPECT_EQ(fw::StateConve & 0x0F, 10);
  EXPECT_EQ(fw::IsResScrol, 0);
}

TEST_F(ResultDisplayTest, TheLinearFormLeavesTheShiftedPageOff) {
  // FcdShift is set first so the test can show that a linear result turns it off.
  fw::FcdShift = 1;
  Show(Num("-1e-15"));
  EXPECT_EQ(fw::FcdShift, 0);
  EXPECT_EQ(Report(),
            "\x60"
            "1\x90\x92\x04\xA1\xA5");
}

}  // namespace

namespace {

// Angles from mpmath: atan2(4, 3) = 53.130102354155978703…° = 0.92729521800161223242… rad.
TEST_F(ResultDisplayTest, ThePolarViewShowsMagnitudeAndAngle) {
  // rectangular_setup goes to IsSetupComplexDisp, where 0 asks for the polar view. The
  // expectations read angle_unit 4 as degrees and 5 as radians.
  struct Case {
    const char* what;
    uint8_t rectangular_setup;
    uint8_t angle_unit;
    BcdNumber real;
    BcdNumber imaginary;
    std::string report;
  };
  // For -1-i the magnitude is sqrt 2 = 1.414213562 and the angle is -135. A positive real number
  // and zero keep the plain form even in the polar view, while -2 becomes 2 at 180.
  const Case cases[] = {
      {"3+4i in degrees", 0, 4, Num("3"), Num("4"), "5\x84" "53.13010235"},
      {"3+4i in radians", 0, 5, Num("3"), Num("4"), "5\x84" "0.927295218"},
      {"-1-i", 0, 4, Num("-1"), Num("-1"), "1.414213562\x84\x60" "135"},
      {"a negative real number", 0, 4, Num("-2"), Num("0"), "2\x84" "180"},
      {"a positive real number stays plain", 0, 4, Num("2"), Num("0"), "2"},
      {"zero stays plain", 0, 4, Num("0"), Num("0"), "0"},
      {"the rectangular setup", 1, 4, Num("3"), Num("4"), "3+4\x82"},
  };
  for (const Case& c : cases) {
    ResetMachine();
    SetUp();
    fw::MODE_Main = fw::ModeComplex;
    fw::IsSetupComplexDisp = c.rectangular_setup;
    // The display state and the form state are set on every case so that no earlier case chooses
    // the view.
    fw::ComplexDispState = 0;
    fw::SETUP_ANGLE = c.angle_unit;
    fw::StateConve = 10;
    EXPECT_EQ(Show(c.real, c.imaginary), fw::ExactDecimalOnly) << c.what;
    EXPECT_EQ(Report(), c.report) << c.what;
    // Polar texts are longer than the others, so only the right edge is checked.
    EXPECT_LE(LitArea().right, 191) << c.what;
  }
}

// In the natural layout the polar angle is marked with the token 0xAC rather than the character
// 0x84 of the linear text. FcdShift is left at 1.
TEST_F(ResultDisplayTest, NaturalPolarResultsUseTheAngleToken) {
  fw::IsSetup2D = 1;
  fw::SETUP_MultiLineFontSize = 14;
  fw::MODE_Main = fw::ModeComplex;
  fw::IsSetupComplexDisp = 0;
  fw::SETUP_ANGLE = 4;
  fw::StateConve = 10;
  Show(Num("-2"), Num("0"));
  EXPECT_EQ(Report(), "2\xAC" "180");
  EXPECT_EQ(fw::FcdShift, 1);
}

// Each natural result is reported as its token stream. Only a fraction is stacked, and a stacked
// fraction takes more than 16 rows.
TEST_F(ResultDisplayTest, NaturalResultsAreLaidOutFromTheirTokens) {
  struct Case {
    const char* what;
    uint8_t mode;
    BcdNumber real;
    BcdNumber imaginary;
    std::string report;
    uint8_t kind;
    bool stacked;
  };
  const Case cases[] = {
      {"3", fw::ModeCalculation, Num("3"), {}, "3", fw::ExactDecimalOnly, false},
      {"7/3",
       fw::ModeCalculation,
       Fraction("2 1/3"),
       {},
       "\xC8\x1D\x1A"
       "7\x1B\x1A"
       "3\x1B\x1E\x97",
       fw::ExactFraction,
       true},
      {"-7/3",
       fw::ModeCalculation,
       Fraction("-2 1/3"),
       {},
       "\xC0\xC8\x1D\x1A"
       "7\x1B\x1A"
       "3\x1B\x1E\x97",
       fw::ExactFraction,
       true},
      {"1+2i", fw::ModeComplex, Num("1"), Num("2"),
       "1\xA6"
       "2\x20",
       fw::ExactDecimalOnly, false},
      {"10^15",
       fw::ModeCalculation,
       Num("1e15"),
       {},
       "1\xFB\x3A\xFB\x3B\xFB\x45\xFB\x49",
       fw::ExactDecimalOnly,
       false},
  };
  for (const Case& c : cases) {
    ResetMachine();
    SetUp();
    fw::IsSetup2D = 1;
    fw::SETUP_MultiLineFontSize = 14;
    fw::MODE_Main = c.mode;
    EXPECT_EQ(Show(c.real, c.imaginary), c.kind) << c.what;
    EXPECT_EQ(Report(), c.report) << c.what;
    // Every natural case leaves FcdShift at 1, the opposite of the linear cases.
    EXPECT_EQ(fw::FcdShift, 1) << c.what;
    const Lit lit = LitArea();
    EXPECT_GT(lit.count, 0) << c.what;
    EXPECT_LE(lit.right, 191) << c.what;
    EXPECT_EQ(lit.bottom <= 63, true) << c.what;
    // The height test separates the stacked fraction from single-row results. A bottom - top of 17
    // or more counts as stacked.
    EXPECT_EQ(lit.bottom - lit.top > 16, c.stacked) << c.what << " rows " << lit.top << "-" << lit.bottom;
  }
}

}  // namespace

namespace {

// Each of these input outcomes gives a two-row result. The report starts with the first row's
// label and has the second label after a space.
TEST_F(ResultDisplayTest, CoordinateAndRemainderOutcomesTakeTwoRows) {
  struct Case {
    uint8_t outcome;
    std::string first;
    std::string second;
  };
  // The remainder outcome has no first-row label. Its empty first string matches any report, and
  // its upper row is not checked.
  const Case cases[] = {{fw::InputSubRectangular, "\x10=", "\x11="},
                        {fw::InputSubPolar, "\x72=", "\xC4="},
                        {fw::InputSubRemainder, "", "R="}};
  for (const Case& c : cases) {
    ResetMachine();
    SetUp();
    fw::StateInputSub = c.outcome;
    EXPECT_EQ(Show(Num("3"), Num("4")), fw::ExactDecimalOnly);
    const std::string report = Report();
    EXPECT_EQ(report.substr(0, c.first.size()), c.first) << int(c.outcome);
    EXPECT_NE(report.find(" " + c.second), std::string::npos) << int(c.outcome);
    const fw::PagePlanes page = fw::DrawingPage();
    int upper = 0, lower = 0;
    for (int x = 0; x < 192; ++x)
      for (int y = 36; y < 64; ++y) (y < 50 ? upper : lower) += PixelLevel(page, x, y) != 0;
    EXPECT_GT(upper + lower, 0) << int(c.outcome);
    EXPECT_GT(lower, 0) << int(c.outcome);
    if (!c.first.empty()) {
      EXPECT_GT(upper, 0) << int(c.outcome);
    }
  }
}

}  // namespace

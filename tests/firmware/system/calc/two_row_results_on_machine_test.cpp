// Rec(, Pol( and the division with remainder typed on the running calculator show their two
// values one a row, each with its label, its minus and its exponent drawn as line output
// draws them, in every input and output setting and display format, and the host's report
// text reads the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/glyph_cells.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;

// ---- Reading a row back glyph by glyph --------------------------------------------------

// The characters the two rows are drawn with, and how the reading writes them: the display
// minus 0x60 as "-", the times-ten glyph as "E" followed by the exponent's sign and digits.
struct ReadableGlyph {
  uint16_t code;
  const char* shown;
};
constexpr ReadableGlyph kGlyphs[] = {
    {'0', "0"},  {'1', "1"},  {'2', "2"},  {'3', "3"},  {'4', "4"},  {'5', "5"},  {'6', "6"},  {'7', "7"},
    {'8', "8"},  {'9', "9"},  {'.', "."},  {'=', "="},  {0x60, "-"}, {0x90, "E"}, {0x91, "+"}, {0x92, "-"},
    {0xA0, "0"}, {0xA1, "1"}, {0xA2, "2"}, {0xA3, "3"}, {0xA4, "4"}, {0xA5, "5"}, {0xA6, "6"}, {0xA7, "7"},
    {0xA8, "8"}, {0xA9, "9"}, {0x10, "x"}, {0x11, "y"}, {0x72, "r"}, {0xC4, "θ"}, {'R', "R"},
};

bool Dark(const emu::PixelBuffer& pixels, int x, int y) {
  return (pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3) == 3;
}

bool Shows(const emu::PixelBuffer& pixels, int x, int y, const fw::GlyphCell& cell) {
  if (cell.rows == 0 || x < 0 || x + cell.width > 192) return false;
  for (int r = 0; r < cell.rows && y + r < 64; ++r)
    for (int c = 0; c < cell.width; ++c) {
      const bool ink = ((cell.bits[static_cast<std::size_t>(r)] >> (cell.width - 1 - c)) & 1) != 0;
      if (Dark(pixels, x + c, y + r) != ink) return false;
    }
  return true;
}

// The text whose last cell ends at x, read leftwards up to a blank cell: the first reading
// in which every cell is one of the glyphs above, in an ordinary cell or in the narrow one
// (an exponent's tens digit in the large font); "?" when there is none.
std::string ReadLeftFrom(const emu::PixelBuffer& pixels, int x, int y) {
  const fw::GlyphCell blank = fw::ComposeGlyphCell(' ');
  if (x - blank.width < 0 || Shows(pixels, x - blank.width, y, blank)) return "";
  for (const bool narrow : {false, true}) {
    for (const ReadableGlyph& glyph : kGlyphs) {
      const fw::GlyphCell cell = fw::ComposeGlyphCell(glyph.code, narrow);
      if (!Shows(pixels, x - cell.width, y, cell)) continue;
      const std::string rest = ReadLeftFrom(pixels, x - cell.width, y);
      if (rest.find('?') == std::string::npos) return rest + glyph.shown;
    }
  }
  return "?";
}

// The right-aligned row at y. Right alignment counts ordinary cells, so a row with a narrow
// cell ends that much short of the edge.
std::string ReadRow(const MachineHarness& machine, int y) {
  const emu::PixelBuffer pixels = machine.Pixels();
  std::string text = "?";
  for (int end = 192; end >= 192 - (11 - fw::kNarrowCellWidth) && text.find('?') != std::string::npos; --end)
    text = ReadLeftFrom(pixels, end, y);
  return text;
}

// The display characters of a row as the reading writes it: the labels, "-" as the display
// minus, "E" as the times-ten glyph with the exponent's sign and digits after it (the tens
// digit in the narrow cell of the large font).
std::string DisplayCodes(std::string_view readable) {
  std::string codes;
  for (std::size_t i = 0; i < readable.size(); ++i) {
    const char c = readable[i];
    if (readable.substr(i).starts_with("θ")) {
      codes += '\xC4';
      i += std::string_view("θ").size() - 1;
    } else if (c == 'x' || c == 'y') {
      codes += static_cast<char>(c == 'x' ? 0x10 : 0x11);
    } else if (c == '-') {
      codes += '\x60';
    } else if (c == 'E') {
      codes += '\x90';
      codes += readable[++i] == '-' ? '\x92' : '\x91';
      const std::string_view digits = readable.substr(i + 1);
      if (digits.size() == 2) codes += '\x04';
      for (const char d : digits) codes += static_cast<char>(0xA0 + (d - '0'));
      break;
    } else {
      codes += c;
    }
  }
  return codes;
}

// ---- The cases --------------------------------------------------------------------------

struct Setting {
  const char* name;
  const char* keys;  // from the calculation screen back to it
  uint8_t natural_input;
  uint8_t line_output;
};
constexpr Setting kInputOutput[] = {
    {"natural", "", 1, 0},
    {"Math input, line output", "SETTINGS OK OK ↓ OK AC", 1, 1},
    {"line input and output", "SETTINGS OK OK ↓ ↓ OK AC", 0, 0},
};

struct Format {
  const char* name;
  const char* keys;
  uint8_t disp;
  uint8_t fig;
};
constexpr Format kFormats[] = {
    {"Norm 1", "", 0, 0},
    {"Fix 2", "SETTINGS OK ↓ ↓ OK OK ↓ ↓ OK AC", 8, 2},
    {"Sci 3", "SETTINGS OK ↓ ↓ OK ↓ OK ↓ ↓ OK AC", 9, 3},
};

#define REC "CATALOG ↓ ↓ ↓ OK ↓ ↓ ↓ ↓ OK "
#define POL "CATALOG ↓ ↓ ↓ OK ↓ ↓ ↓ OK "
#define TEN_TO_10 "1 0 0 0 0 0 0 0 0 0 0"
#define TEN_TO_40 TEN_TO_10 " × " TEN_TO_10 " × " TEN_TO_10 " × " TEN_TO_10

// In degrees. The values are the short form of twelve places whatever the display format:
// rounded to ten digits, then as many digits as the places left beside the sign and the
// exponent, trailing zeros dropped.
struct Case {
  const char* keys;  // "," stands for the separator key
  const char* first;
  const char* second;
};
constexpr Case kCases[] = {
    {REC "2 , 3 0 )", "x=1.732050808", "y=1"},                          // (√3, 1)
    {REC "2 , SHIFT - 1 5 0 )", "x=-1.732050808", "y=-1"},              // (-√3, -1)
    {REC "0 . 0 0 0 0 1 , SHIFT - 3 0 )", "x=8.660254E-6", "y=-5E-6"},  // 10^-5 (√3/2, -1/2)
    {REC TEN_TO_40 " , SHIFT - 3 0 )", "x=8.660254E+39", "y=-5E+39"},
    {POL "3 , 4 )", "r=5", "θ=53.13010235"},  // atan(4/3) = 53.130102354...°
    {POL "SHIFT - 1 , SHIFT - 1 )", "r=1.414213562", "θ=-135"},
    {POL "0 . 0 0 0 0 3 , SHIFT - 0 . 0 0 0 0 4 )", "r=5E-5", "θ=-53.13010235"},
    {POL TEN_TO_40 " , SHIFT - " TEN_TO_40 " )", "r=1.414213E+40", "θ=-45"},
    {"1 0 0 0 0 0 0 SHIFT ÷ 7", "142857", "R=1"},  // division with remainder
};

constexpr int kSeparatorKey = 41;

void Type(MachineHarness& machine, std::string_view keys) {
  while (!keys.empty()) {
    const std::size_t end = keys.find(' ');
    const std::string_view key = keys.substr(0, end);
    if (key == ",") {
      machine.Press(kSeparatorKey);
    } else if (!key.empty()) {
      machine.Press(key);
    }
    keys = end == std::string_view::npos ? std::string_view{} : keys.substr(end + 1);
  }
  ASSERT_TRUE(machine.WaitUntilIdle());
}

TEST(TwoRowResultsOnMachineTest, LabelsMinusAndExponentReadAsInLineOutput) {
  for (const Setting& setting : kInputOutput) {
    for (const Format& format : kFormats) {
      SCOPED_TRACE(std::string(setting.name) + ", " + format.name);
      MachineHarness machine;
      dorvelle::test::EnterCalculation(machine);
      Type(machine, setting.keys);
      Type(machine, format.keys);
      ASSERT_EQ(fw::IsSetup2D, setting.natural_input);
      ASSERT_EQ(fw::IsSetupMathLineOUT, setting.line_output);
      ASSERT_EQ(fw::SETUP_DISP, format.disp);
      ASSERT_EQ(fw::SETUP_FIG, format.fig);
      for (const Case& c : kCases) {
        SCOPED_TRACE(c.keys);
        Type(machine, "AC");
        Type(machine, c.keys);
        Type(machine, "=");
        const int rows = fw::bFontSize;
        const uint8_t kept_font = fw::bFontSize;
        EXPECT_EQ(ReadRow(machine, 64 - 2 * rows), c.first) << machine.ScreenArt(64 - 2 * rows);
        EXPECT_EQ(ReadRow(machine, 64 - rows), c.second) << machine.ScreenArt(64 - rows);
        fw::bFontSize = kept_font;
        EXPECT_EQ(machine.ReportText(), DisplayCodes(c.first) + " " + DisplayCodes(c.second));
      }
    }
  }
}

// The rows are drawn the same after another result and after the input setting was changed
// and set back.
TEST(TwoRowResultsOnMachineTest, RowsStayRightAfterAnotherResultAndASettingChange) {
  MachineHarness machine;
  dorvelle::test::EnterCalculation(machine);
  for (const char* before : {"1 + 2 =", "SETTINGS OK OK ↓ ↓ OK AC SETTINGS OK OK OK AC"}) {
    SCOPED_TRACE(before);
    Type(machine, "AC");
    Type(machine, before);
    Type(machine, "AC");
    Type(machine, REC "0 . 0 0 0 0 1 , SHIFT - 3 0 ) =");
    ASSERT_EQ(fw::IsSetup2D, 1);
    EXPECT_EQ(ReadRow(machine, 64 - 2 * fw::bFontSize), "x=8.660254E-6");
    EXPECT_EQ(ReadRow(machine, 64 - fw::bFontSize), "y=-5E-6");
  }
}

}  // namespace

namespace {

// The solver's initial value is drawn as display characters: after a solution shown in
// natural display, BACK to the initial value draws and reports the text it had before.
TEST(ResultFormAfterNaturalDisplayTest, SolverInitialValueKeepsItsMinusAfterASolution) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  Type(machine, "↓ ↓ OK ↓ ↓ OK x + 3 EXE SHIFT - 5 EXE");
  ASSERT_EQ(machine.ReportText(),
            "\x60"
            "5");
  Type(machine, "EXE");
  ASSERT_EQ(machine.ReportText(),
            "\xC0"
            "3")
      << "the solution in natural display";
  Type(machine, "BACK");
  EXPECT_EQ(machine.ReportText(),
            "\x60"
            "5");
}

}  // namespace

// The key log's clipboard texts built from named keys: plain names, the HTML fragment's
// font runs, the RTF groups and escapes, and the CF_HTML block's offsets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/devtools/key_log_export.h"

namespace {

// Sizes are in twips, 20 to a point: 240 is 12 pt. RTF's \fs takes half points, so 480 twips is
// written \fs48.
constexpr int k12pt = 240;
constexpr int k24pt = 480;
constexpr int k48pt = 960;

TEST(KeyLogTexts, NamesRunsAndEscapes) {
  struct Case {
    const char* what;
    std::vector<ExportedKey> keys;
    const char* text;
    const char* html;
    const char* rtfBody;
  } cases[] = {
      {"three keys at 24 points share one font element",
       {{"[1]", k24pt}, {"[+]", k24pt}, {"[2]", k24pt}},
       "[1][+][2]",
       "<font face=\"F\" size=4>[1][+][2]</font>",
       "\\f0\\fs48 [1]\\f0\\fs48 [+]\\f0\\fs48 [2]"},
      {"a change of size closes the element and opens another",
       {{"[1]", k12pt}, {"[2]", k48pt}},
       "[1][2]",
       "<font face=\"F\" size=1>[1]</font><font face=\"F\" size=7>[2]</font>",
       "\\f0\\fs24 [1]\\f0\\fs96 [2]"},
      {"HTML's and RTF's own characters are escaped",
       {{"[S<>D]", k24pt}, {"[{\\}]", k24pt}, {"[\"&]", k24pt}},
       "[S<>D][{\\}][\"&]",
       "<font face=\"F\" size=4>[S&lt;&gt;D][{\\}][&quot;&amp;]</font>",
       "\\f0\\fs48 [S<>D]\\f0\\fs48 [\\{\\\\\\}]\\f0\\fs48 [\"&]"},
      {"characters past ASCII are Unicode escapes in RTF, kept in the others",
       {{"[×]", k24pt}, {"[↑]", k24pt}},
       "[×][↑]",
       "<font face=\"F\" size=4>[×][↑]</font>",
       "\\f0\\fs48 [\\u215\\'3f]\\f0\\fs48 [\\u8593\\'3f]"},
      {"a key of unknown size is left out",
       {{"[1]", 0}, {"[2]", k24pt}},
       "[2]",
       "<font face=\"F\" size=4>[2]</font>",
       "\\f0\\fs48 [2]"},
      {"no keys", {}, "", "", ""},
  };
  // Even with no keys, the RTF holds this header with font F as f0, followed by the closing brace.
  const std::string rtfHead = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 F;}}";
  for (const Case& c : cases) {
    const KeyLogTexts texts = BuildKeyLogTexts(c.keys, "F");
    EXPECT_EQ(texts.text, c.text) << c.what;
    EXPECT_EQ(texts.html, c.html) << c.what;
    EXPECT_EQ(texts.rtf, rtfHead + c.rtfBody + "}") << c.what;
  }
}

TEST(KeyLogTexts, SizeDigitsOfTheHtmlFont) {
  // Shown points map to size digits: 12 and 23 give 1, 24 to 47 give 4, 48 and 72 give 7, and 0
  // gives 1.
  const std::pair<int, int> sizes[] = {{k12pt, 1},   {20 * 23, 1}, {k24pt, 4},   {20 * 30, 4},
                                       {20 * 47, 4}, {k48pt, 7},   {20 * 72, 7}, {0, 1}};
  for (const auto& [twips, digit] : sizes) EXPECT_EQ(HtmlSizeDigit(twips), digit) << twips;
}

TEST(KeyLogTexts, TheFaceNameIsEscapedInBoth) {
  const ExportedKey key{"[1]", k24pt};
  // The quote becomes &quot; in HTML while the braces stay. RTF escapes the braces and keeps the
  // quote.
  const KeyLogTexts texts = BuildKeyLogTexts({&key, 1}, "A\"B{C}");
  EXPECT_EQ(texts.html, "<font face=\"A&quot;B{C}\" size=4>[1]</font>");
  EXPECT_NE(texts.rtf.find("\\fcharset0 A\"B\\{C\\};}}"), std::string::npos);
}

// The header's numbers, read as a clipboard reader would.
std::size_t HeaderNumber(const std::string& block, const std::string& name) {
  const std::size_t at = block.find(name + ":");
  EXPECT_NE(at, std::string::npos) << name;
  // Reads at most eight characters after "Name:". stoul stops at the first non-digit, such as the
  // line break. A missing name fails the test and yields 0.
  return at == std::string::npos ? 0 : std::stoul(block.substr(at + name.size() + 1, 8));
}

// Each offset counts bytes from the block's start. StartFragment points at the <div> that opens
// the fragment. EndFragment points just past </div>, where the end marker begins. The selection
// equals the fragment. "[×][↑][π]" checks that offsets count bytes rather than characters, and
// 5000 x's push the offsets past four digits.
TEST(CfHtml, TheOffsetsPointAtTheirMarks) {
  const std::string fragments[] = {"", "<font face=\"F\" size=4>[1]</font>", "[×][↑][π]",
                                   std::string(5000, 'x')};
  for (const std::string& fragment : fragments) {
    const std::string block = BuildCfHtml(fragment);
    EXPECT_TRUE(block.starts_with("Version:1.0\r\nStartHTML:")) << fragment;
    const std::size_t startHtml = HeaderNumber(block, "StartHTML");
    const std::size_t startFragment = HeaderNumber(block, "StartFragment");
    const std::size_t endFragment = HeaderNumber(block, "EndFragment");
    EXPECT_EQ(block.substr(startHtml, 6), "<HTML>");
    EXPECT_EQ(HeaderNumber(block, "EndHTML"), block.size());
    EXPECT_EQ(block.substr(startFragment, 5 + fragment.size()), "<div>" + fragment);
    EXPECT_EQ(block.substr(endFragment - 6, 6), "</div>");
    EXPECT_EQ(block.substr(endFragment, 18), "<!--EndFragment-->");
    EXPECT_EQ(HeaderNumber(block, "StartSelection"), startFragment);
    EXPECT_EQ(HeaderNumber(block, "EndSelection"), endFragment);
    // The header comes before the DOCTYPE, which comes before <HTML>.
    EXPECT_LT(block.find("EndSelection:"), block.find("<!DOCTYPE"));
    EXPECT_LT(block.find("<!DOCTYPE"), startHtml);
  }
}

}  // namespace

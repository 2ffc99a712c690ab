// Reading key-log files: key lines cut into tokens, trimming, comment blocks, capture
// tokens dropped, part numbers found among the files; and the key names they are matched
// against.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "front/devtools/key_log_file.h"
#include "front/face/key_name_entries.h"
#include "front/face/key_name_text.h"

namespace {

using Tokens = std::vector<std::string>;

// One table row: a label streamed into the failure message, the log text given to ParseLogText,
// and the tokens it must yield.
struct LogCase {
  const char* what;
  std::string text;
  Tokens expected;
};

TEST(ParseLogText, KeyLinesCommentsAndCaptureTokens) {
  const LogCase cases[] = {
      {"a line cut after every bracket", "[1][+][2]", {"[1]", "[+]", "[2]"}},
      {"a missing last bracket is added", "[1][2", {"[1]", "[2]"}},
      {"a blank between keys starts a token", "[1] [2]", {"[1]", " [2]"}},
      {"trailing blanks, ideographic spaces and @ go", "[1][2]  \xE3\x80\x80@@ \xE3\x80\x80", {"[1]", "[2]"}},
      {"a trailing lone byte of a character is kept whole", "[1]\xE3\x80", {"[1]", "\xE3\x80]"}},
      {"lines that do not begin with a bracket are ignored", "1+2\n [3]\n[4]", {"[4]"}},
      {"capture tokens are dropped", "[Cap.Ans][1]\n[Cap.Screen]", {"[1]"}},
      {"CR LF line ends", "[1]\r\n[2]\r\n", {"[1]", "[2]"}},
      {"a comment block hides key lines", "[1]\n/* note\n[2]\n*/\n[3]", {"[1]", "[3]"}},
      {"an unclosed comment runs to the end", "/*\n[1]\n[2]", {}},
      {"a key line may not open a comment", "[1]/*\n[2]", {"[1]", "/*]", "[2]"}},
      {"an empty file", "", {}},
  };
  // Each row is checked on its own, so one failing row does not hide the others.
  for (const LogCase& c : cases) EXPECT_EQ(ParseLogText(c.text), c.expected) << c.what;
}

TEST(LogTextHelpers, DecimalPrefixAndTrim) {
  // ParseDecimalText gives a value only when the whole text is digits: leading zeros are read
  // ("007" is 7), while "12a", "", "-1" and " 5" all give 0.
  const std::pair<const char*, int> decimals[] = {{"0", 0}, {"007", 7}, {"999", 999}, {"12a", 0},
                                                  {"", 0},  {"-1", 0},  {" 5", 0}};
  for (const auto& [text, value] : decimals) EXPECT_EQ(ParseDecimalText(text), value) << text;
  EXPECT_TRUE(StartsWithText("[Cap.Ans]", "[Cap."));
  // An empty prefix matches any text.
  EXPECT_TRUE(StartsWithText("abc", ""));
  // A text shorter than the prefix is not a match.
  EXPECT_FALSE(StartsWithText("[Ca", "[Cap."));
  std::string text = "[1] @\xE3\x80\x80 ";
  // Trimming works in place and removes any mix of blanks, '@' and ideographic spaces from the end
  // only.
  TrimTrailingSpaces(text);
  EXPECT_EQ(text, "[1]");
}

// The part count is the highest part number among matching files, not how many files there are:
// log 7 has parts 00 and 03 and gives 3. "007-x4" (not digits), "007-123" (three digits) and
// "007-05.txt" (wrong extension) are all ignored.
TEST(LogFiles, PartsAreFoundAmongTheFilesOfALog) {
  QTemporaryDir dir;
  const std::filesystem::path folder = dir.path().toStdString();
  std::filesystem::create_directories(folder / "logs");
  for (const char* name :
       {"007-00.log", "007-03.log", "007-x4.log", "007-123.log", "008-09.log", "007-05.txt"})
    std::ofstream(folder / "logs" / name) << "[1]\n";
  EXPECT_EQ(CountLogParts(folder, 7), 3);
  EXPECT_EQ(CountLogParts(folder, 8), 9);
  EXPECT_EQ(CountLogParts(folder, 9), 0);
  // The log number is padded to three digits and the part to two, as in the names written above.
  EXPECT_EQ(LogFilePath(folder, 7, 3), folder / "logs" / "007-03.log");

  // The vector starts out non-empty, which shows that ParseLogFile replaces its contents rather
  // than appending to them.
  Tokens tokens{"stale"};
  EXPECT_EQ(ParseLogFile(folder / "logs" / "007-00.log", tokens), platform::FileReadStatus::Read);
  EXPECT_EQ(tokens, Tokens{"[1]"});
  EXPECT_EQ(ParseLogFile(folder / "logs" / "007-01.log", tokens), platform::FileReadStatus::Missing);
  // A missing file still clears the stale tokens.
  EXPECT_TRUE(tokens.empty());
}

TEST(KeyNames, EveryLineGivesItsNameAndPair) {
  // The built-in key name text must give exactly 55 entries.
  const std::vector<KeyNameEntry> entries = ParseKeyNames(KeyNameText);
  ASSERT_EQ(entries.size(), 55u);
  // Row and column digits are one-hot bits of the pair.
  const struct {
    std::size_t index;
    const char* name;
    int bKI, bKO;
  } expected[] = {{0, "[1]", 0x01, 0x01},       {26, "[\\]", 0x10, 0x02}, {32, "[SHIFT]", 0x20, 0x01},
                  {47, "[Reboot]", 0x10, 0x80}, {51, "[π]", 0x08, 0x01},  {54, "[;]", 0x10, 0x20}};
  for (const auto& e : expected) {
    EXPECT_EQ(entries[e.index].name, e.name);
    EXPECT_EQ(entries[e.index].bKI, e.bKI) << e.name;
    EXPECT_EQ(entries[e.index].bKO, e.bKO) << e.name;
  }
  // Entry 51 ([π]) has this same pair, yet an earlier entry, [Ans], is returned: among duplicates
  // the first entry in the text wins.
  EXPECT_EQ(FirstKeyName(0x08, 0x01), "[Ans]");
  EXPECT_EQ(FirstKeyName(0, 0), "[ON]");
  // A pair with no entry gives an empty name.
  EXPECT_EQ(FirstKeyName(0x80, 0x40), "");  // key 87
}

TEST(KeyNames, MalformedLinesGiveNoEntry) {
  // Only the lines "11" and "21" give entries; "9\t[x]", "19\t[y]" and the bare "12" with no tab
  // give none.
  const std::vector<KeyNameEntry> entries = ParseKeyNames("11\t[1]\r\n9\t[x]\r\n19\t[y]\r\n12\r\n21\t[4]");
  ASSERT_EQ(entries.size(), 2u);
  // Here the byte left out is the '\r' before '\n', so the name comes out whole.
  EXPECT_EQ(entries[0].name, "[1]");
  // The last line has no CR: its last byte is still the one left out.
  EXPECT_EQ(entries[1].name, "[4");
}

}  // namespace

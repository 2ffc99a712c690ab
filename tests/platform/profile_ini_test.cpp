/*
 * Checks the INI reader and writer on files in a fresh temporary folder: how sections and keys are
 * found, how values become integers, and that a write rewrites or inserts one key line while every
 * other byte stays as it was. Each call reads the file anew, so a hand edit between calls is seen,
 * and a path that is not a readable file is never replaced.
 */
#include "platform/profile_ini.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/file_contents.h"

namespace {

namespace fs = std::filesystem;

class ProfileIniTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  fs::path File() const { return fs::path(dir_.path().toStdString()) / "settings.ini"; }
  // Binary mode keeps each \r\n and \n exactly as the test gives them.
  void Store(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  std::string Contents() const { return dorvelle::test::FileText(File()); }

  QTemporaryDir dir_;
};

TEST_F(ProfileIniTest, FindsValuesAsTheProfileCallsDo) {
  Store(
      "; written by hand\r\n"
      "Orphan=outside every section\r\n"
      "[AppState]\r\n"
      "POPUPDISP=1\r\n"
      "   Frame   =   2   \n"
      "Dir=C:\\Program Files\\Velquist;old,new\n"
      "Quoted=\"  two blanks  \"\n"
      "Single='x'\n"
      "Half=\"open\n"
      "Empty=\n"
      "NoEquals\n"
      ";Commented=5\n"
      "Formula=a=b\n"
      "CAPTZOOM=7\n"
      "captzoom=9\n"
      "[Other]\n"
      "POPUPDISP=5\n"
      "[ appstate ]\n"
      "Late=1\n");
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  };
  // Names match without regard to case, and the first match wins: CAPTZOOM gives 7, not 9, and
  // Late is missing because [ appstate ] repeats a section already seen. A matched pair of quotes
  // is stripped, while Half's lone quote stays in the value.
  const Case cases[] = {
      {"appstate", "popupdisp", "1"},  // names without regard to case, CRLF lines
      {"AppState", "FRAME", "2"},      // blanks around names and values trimmed
      {"AppState", "Dir", "C:\\Program Files\\Velquist;old,new"},
      {"AppState", "Quoted", "  two blanks  "},
      {"AppState", "Single", "x"},
      {"AppState", "Half", "\"open"},
      {"AppState", "Empty", ""},
      {"AppState", "Formula", "a=b"},
      {"AppState", "CAPTZOOM", "7"},  // the first of two keys
      {"Other", "POPUPDISP", "5"},
      {"AppState", "Late", std::nullopt},  // only the first section of a name counts
      {"AppState", "NoEquals", std::nullopt},
      {"AppState", "Commented", std::nullopt},
      {"AppState", ";Commented", std::nullopt},
      {"AppState", "Orphan", std::nullopt},
      {"Missing", "POPUPDISP", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::IniReadValue(File(), c.section, c.key), c.value) << c.section << "/" << c.key;
  EXPECT_EQ(platform::IniReadString(File(), "AppState", "Absent", "fallback"), "fallback");
  // An empty value is still a value, so the string read gives "" rather than the fallback.
  EXPECT_EQ(platform::IniReadString(File(), "AppState", "Empty", "fallback"), "");
}

TEST_F(ProfileIniTest, ReadsIntegersFromTheirLeadingDigits) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Digits are read up to the first non-digit, so 0x10 gives 0 and 3.9 gives 3. The sum wraps at
  // 32 bits: 4294967297 = 2^32 + 1 gives 1, and 2147483648 = 2^31 gives INT32_MIN.
  const Case cases[] = {
      {"12", 12}, {"-1", -1}, {"+7", 7},         {"12px", 12},
      {"px", 0},  {"-", 0},   {"  5  ", 5},      {"0x10", 0},
      {"007", 7}, {"3.9", 3}, {"4294967297", 1}, {"2147483648", INT32_MIN},  // wraps like 32-bit arithmetic
      {"", 77},  // an empty value gives the default
  };
  for (const Case& c : cases) {
    Store(std::string("[AppState]\nVALUE=") + c.text + "\n");
    EXPECT_EQ(platform::IniReadInt(File(), "AppState", "VALUE", 77), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(platform::IniReadInt(File(), "AppState", "MISSING", 77), 77);
  // A missing file gives the default, just as a missing key does.
  EXPECT_EQ(platform::IniReadInt(File().parent_path() / "none.ini", "AppState", "VALUE", -3), -3);
}

TEST_F(ProfileIniTest, WritingCreatesTheFileAndTheSection) {
  ASSERT_TRUE(platform::IniWriteString(File(), "AppState", "FRAME", "1"));
  ASSERT_TRUE(platform::IniWriteString(File(), "SystemData", "LastER", "-5"));
  // A new file gets \n line ends, and each new section is added at its end.
  EXPECT_EQ(Contents(), "[AppState]\nFRAME=1\n[SystemData]\nLastER=-5\n");
}

TEST_F(ProfileIniTest, WritingChangesOnlyItsKey) {
  Store(
      "; kept\n"
      "[AppState]\n"
      "  Frame = 2   \n"
      "Dir=C:\\a;b,c\n"
      "; trailing comment\n"
      "\n"
      "[Other]\n"
      "FRAME=9\n");
  ASSERT_TRUE(platform::IniWriteString(File(), "APPSTATE", "FRAME", "3"));
  ASSERT_TRUE(platform::IniWriteString(File(), "appstate", "QR_ZOOM", "4"));
  ASSERT_TRUE(platform::IniWriteString(File(), "Other", "Path", "\\\\server\\share;x,y"));
  // The section is found without regard to case, and the rewritten line drops the blanks around
  // name and value. A backslash, semicolon or comma in a value is stored as it is.
  EXPECT_EQ(Contents(),
            "; kept\n"
            "[AppState]\n"
            "Frame=3\n"  // the key keeps its spelling
            "Dir=C:\\a;b,c\n"
            "; trailing comment\n"
            "QR_ZOOM=4\n"  // after the section's last line, before the blank one
            "\n"
            "[Other]\n"
            "FRAME=9\n"
            "Path=\\\\server\\share;x,y\n");
  EXPECT_EQ(platform::IniReadValue(File(), "other", "PATH"), "\\\\server\\share;x,y");
}

TEST_F(ProfileIniTest, WritingKeepsTheLineEndsOfAFileWrittenOnWindows) {
  // The last value ends in a stray carriage return before the CR LF: writing another key
  // must not change what it reads as.
  Store("[AppState]\r\nFRAME=1\r\n\r\n[SystemData]\r\nPassPhrase=abc\r\r\n");
  const auto phrase = platform::IniReadValue(File(), "SystemData", "PassPhrase");
  // Only the final \r\n ends the line, so the stray carriage return stays in the value.
  ASSERT_EQ(phrase, "abc\r");
  ASSERT_TRUE(platform::IniWriteString(File(), "AppState", "FRAME", "2"));
  ASSERT_TRUE(platform::IniWriteString(File(), "AppState", "CAPTDOT", "1"));
  // A rewritten line keeps its \r\n, but an inserted one ends in a lone \n.
  EXPECT_EQ(Contents(), "[AppState]\r\nFRAME=2\r\nCAPTDOT=1\n\r\n[SystemData]\r\nPassPhrase=abc\r\r\n");
  EXPECT_EQ(platform::IniReadValue(File(), "SystemData", "PassPhrase"), phrase);
  EXPECT_EQ(platform::IniReadInt(File(), "AppState", "FRAME", 0), 2);
}

TEST_F(ProfileIniTest, EveryAccessSeesTheFileAsItIsNow) {
  Store("[AppState]\nFRAME=1\n");
  EXPECT_EQ(platform::IniReadInt(File(), "AppState", "FRAME", 0), 1);
  Store("[AppState]\nFRAME=2\nCAPTDOT=1\n");  // edited by hand while the program runs
  EXPECT_EQ(platform::IniReadInt(File(), "AppState", "FRAME", 0), 2);
  ASSERT_TRUE(platform::IniWriteString(File(), "AppState", "FRAME", "3"));
  EXPECT_EQ(Contents(), "[AppState]\nFRAME=3\nCAPTDOT=1\n");
}

TEST_F(ProfileIniTest, AFileThatCannotBeReadIsNotReplaced) {
  fs::create_directory(File());  // something that exists but is not a readable file
  // Returns false rather than putting a file where the folder stands.
  EXPECT_FALSE(platform::IniWriteString(File(), "AppState", "FRAME", "1"));
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(platform::IniReadInt(File(), "AppState", "FRAME", 6), 6);
}

}  // namespace

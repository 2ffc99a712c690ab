// The face's key data without Qt: key numbers, key records, key names and the PC-key map.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "front/face/face_key_table.h"
#include "front/face/face_layout.h"
#include "front/face/key_name_text.h"
#include "front/face/pc_key_table.h"

namespace {

// The tens digit is the position of bKI's set bit counted from 1, and the units digit is bKO's:
// {0x04, 0x10} has bit 2 and bit 4, so 3 and 5 give 35. Either byte at zero, negative or past 0xFF
// gives 0, as in the last four cases.
TEST(KeyNumber, FollowsTheHighestBitOfEachByte) {
  struct Case {
    KeyPair pair;
    int number;
  };
  const Case cases[] = {
      {{0x04, 0x10}, 35}, {{0x01, 0x01}, 11}, {{0x80, 0x20}, 86}, {{0x10, 0x40}, 57}, {{0x01, 0x40}, 17},
      {{0x00, 0x00}, 0},  {{-1, -1}, 0},      {{0x04, 0x00}, 0},  {{0x100, 0x01}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyNumber(c.pair), c.number) << c.pair.bKI << "," << c.pair.bKO;
}

TEST(FaceKeyTable, RowsNameTheKeysInTheirOrder) {
  // The key-number column of the face table, row by row (0 for ON).
  const std::array<int, kFaceKeyCount> numbers = {
      0,  82, 84, 71, 72, 73, 74, 75, 64, 86, 76, 61, 62, 63, 65, 66, 51, 52, 53, 54, 55, 56, 41, 42,
      43, 44, 45, 46, 31, 32, 33, 34, 35, 21, 22, 23, 24, 25, 11, 12, 13, 14, 15, 57, 47, 37, 27, 17};
  // Row 0 is ON, whose pair gives 0. Every other row must give the number at the same position in
  // `numbers`.
  for (std::size_t i = 0; i < kFaceKeyCount; ++i) {
    EXPECT_EQ(KeyNumber({FaceKeyTable[i].bKI, FaceKeyTable[i].bKO}), numbers[i]) << "row " << i;
  }
}

// Each key's rectangle must lie strictly inside the face, below the keypad's top edge.
TEST(FaceKeyTable, EveryKeyLiesOnTheKeypadOfTheFace) {
  for (const FaceKeyRow& row : FaceKeyTable) {
    EXPECT_GT(row.y, kFaceKeypadTop) << row.name;
    EXPECT_GT(row.x, 0) << row.name;
    EXPECT_LT(row.x + row.width, kFaceWidth) << row.name;
    EXPECT_LT(row.y + row.height, kFaceHeight) << row.name;
  }
}

// The table's rows are indexed from 0 to 47. Index 48 and any later index return a
// value-initialised record and are never read past the end.
TEST(KeyRecordAt, GivesTheRowOrZeroPastTheEnd) {
  EXPECT_EQ(KeyRecordAt(32), (KeyRecord{0x04, 0x10, 378, 689, 60, 60}));
  EXPECT_EQ(KeyRecordAt(47), (KeyRecord{0x01, 0x40, 378, 885, 60, 60}));
  EXPECT_EQ(KeyRecordAt(48), KeyRecord{});
  EXPECT_EQ(KeyRecordAt(1000), KeyRecord{});
}

TEST(GetKeyNameById, FindsTheFirstRowWithTheLabel) {
  struct Case {
    char16_t label;
    const char* name;
  };
  // 0x30 is carried by ten keys besides 0: all of them are named "[0]".
  const Case cases[] = {
      {0x30, "[0]"}, {0x42, "[EXE]"}, {0x7A, "[(-)]"}, {0x73, "[Square Root]"}, {0x57, "[ON]"}};
  for (const Case& c : cases) {
    char buffer[32];
    // The buffer is filled with 'z' so that a name copied without its terminator fails the STREQ
    // instead of passing by chance.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(GetKeyNameById(c.label, buffer, sizeof buffer), std::strlen(c.name));
    EXPECT_STREQ(buffer, c.name);
  }
}

// The return value is always the name's full length, as with snprintf, even when the copy is cut.
// A size of 3 copies two characters and the terminator and leaves buffer[3] alone. A size of 0, a
// null buffer, or a label no row carries writes nothing. An unknown label returns 0.
TEST(GetKeyNameById, CopiesBoundedAndTerminated) {
  char buffer[8];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(GetKeyNameById(0x42, buffer, 3), 5u);  // "[EXE]" cut to two characters
  EXPECT_STREQ(buffer, "[E");
  EXPECT_EQ(buffer[3], 'z');

  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(GetKeyNameById(0x42, buffer, 0), 5u);
  EXPECT_EQ(buffer[0], 'z');
  EXPECT_EQ(GetKeyNameById(0x42, nullptr, 8), 5u);

  EXPECT_EQ(GetKeyNameById(0x99, buffer, sizeof buffer), 0u);
  EXPECT_EQ(buffer[0], 'z');
}

struct PcKeyCase {
  std::uint32_t code;
  bool byVirtualKey;
  int key;  // key number; -1 for no match, 0 for the ON key
};

// Characters and virtual keys are looked up only in their own column. Letters match in either
// case, and '.' and ',' both give key 47. A hit fills the pair: ON gives kOnKeyPair rather than a
// numbered pair. A miss must leave the pair exactly as it was passed in.
TEST(MapPcKey, MapsCharactersAndVirtualKeysByTheirOwnColumn) {
  const PcKeyCase cases[] = {
      {'.', false, 47},
      {',', false, 47},
      {'x', false, 51},
      {'X', false, 51},
      {' ', false, 35},
      {'a', false, 35},
      {'A', false, 35},
      {'s', false, 61},
      {'S', false, 61},
      {'(', false, 45},
      {'^', false, 54},
      {'*', false, 24},
      {'/', false, 25},
      {'-', false, 15},
      {'0', false, 57},
      {'9', false, 33},
      {'n', false, 52},
      {'r', false, 53},
      {'f', false, 27},
      {'t', false, 66},
      {'e', false, 71},
      {'o', false, 74},
      {'b', false, 72},
      {'v', false, 62},
      {'z', false, 63},
      {'c', false, 65},
      {0x2E, true, 34},
      {0x08, true, 34},
      {0x0D, true, 17},
      {0x09, true, 35},
      {0x70, true, 61},
      {0x72, true, 82},
      {0x24, true, 82},
      {0x73, true, 0},
      {0x74, true, 71},
      {0x25, true, 73},
      {0x26, true, 84},
      {0x27, true, 75},
      {0x28, true, 64},
      {0x21, true, 86},
      {0x22, true, 76},
      // A code never crosses into the other column: 'p' is F1's virtual key, 't' F5's,
      // '.' Delete's and '(' Down's; Tab's character and Space's virtual key map nothing.
      {'p', false, -1},
      {0x09, false, -1},
      {0x20, true, -1},
      {0x03, false, -1},
      {0x1B, false, -1},
      {0x1B, true, -1},
      {0x43, true, -1},
      {'q', false, -1},
      // 0 marks the unused column of every row and must not match it.
      {0, false, -1},
      {0, true, -1},
  };
  for (const PcKeyCase& c : cases) {
    // {-7, -7} gives key number 0, so only the untouched-pair check tells a miss from a hit.
    KeyPair pair{-7, -7};
    const bool found = MapPcKey(c.code, pair, c.byVirtualKey);
    SCOPED_TRACE(::testing::Message()
                 << "code 0x" << std::hex << c.code << (c.byVirtualKey ? " vk" : " char"));
    EXPECT_EQ(found, c.key >= 0);
    if (c.key > 0) {
      EXPECT_EQ(KeyNumber(pair), c.key);
    }
    if (c.key == 0) {
      EXPECT_EQ(pair, kOnKeyPair);
    }
    if (c.key < 0) {
      EXPECT_EQ(pair, (KeyPair{-7, -7}));
    }
  }
}

// Each row sets exactly one of its two codes. No two rows share a code within a column. Looking up
// a row's code returns that row's own pair, so no earlier row shadows it.
TEST(MapPcKey, EveryRowIsReachedByItsOwnCode) {
  // Rows that share a code with an earlier row would be dead; the first match wins.
  std::set<std::pair<std::uint32_t, bool>> seen;
  for (const PcKeyRow& row : PcKeyTable) {
    const bool byVk = row.virtualKey != 0;
    EXPECT_NE(byVk, row.character != 0) << "a row maps exactly one kind of code";
    const std::uint32_t code = byVk ? row.virtualKey : row.character;
    EXPECT_TRUE(seen.insert({code, byVk}).second) << code;
    KeyPair pair;
    ASSERT_TRUE(MapPcKey(code, pair, byVk));
    EXPECT_EQ(pair, (KeyPair{row.bKI, row.bKO}));
  }
}

TEST(KeyNameText, NamesEveryFaceKeyByNumber) {
  const std::string text(KeyNameText);
  // The regex needs a decimal number, a TAB, a bracketed name without line breaks, and CR LF.
  const std::regex line("(\\d+)\\t\\[([^\\r\\n]+)\\]\\r\\n");
  std::multimap<int, std::string> names;
  std::size_t consumed = 0;
  // `consumed` must equal each match's start, and in the end the text's length. So any stray text
  // between lines or after the last one fails the test.
  for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
    EXPECT_EQ(static_cast<std::size_t>(it->position()), consumed) << "every line is number TAB [name] CR LF";
    consumed = it->position() + it->length();
    names.emplace(std::stoi((*it)[1]), (*it)[2]);
  }
  EXPECT_EQ(consumed, text.size());
  // The multimap keeps repeated numbers: 41 holds three names, 47 and 56 hold two each, and
  // together with the rest there are 55 lines.
  EXPECT_EQ(names.size(), 55u);

  // The ten keys that the face table calls "[0]" get their true names here.
  const std::map<int, std::string> trueNames = {
      {82, "HOME"},     {71, "SETTINGS"}, {72, "BACK"},     {74, "OK"},      {86, "PAGEUP"},
      {76, "PAGEDOWN"}, {62, "VARIABLE"}, {63, "FUNCTION"}, {65, "CATALOG"}, {66, "TOOLS"},
      {57, "0"},        {17, "="},        {24, "×"},        {53, "√"},       {84, "↑"}};
  for (const auto& [number, name] : trueNames) {
    ASSERT_EQ(names.count(number), 1u) << number;
    EXPECT_EQ(names.find(number)->second, name);
  }
  // Every face key except ON has at least one line here.
  for (const FaceKeyRow& row : FaceKeyTable) {
    const int number = KeyNumber({row.bKI, row.bKO});
    if (number != 0) {
      EXPECT_GE(names.count(number), 1u) << number;
    }
  }
  EXPECT_EQ(names.count(41), 3u);  // Ans, pi, (-)
  EXPECT_EQ(names.count(47), 2u);
  EXPECT_EQ(names.count(56), 2u);
  // 58, 68, 78 and 88 each have exactly one name, though none of them is a key number of the face
  // table.
  for (const int pseudo : {58, 68, 78, 88}) EXPECT_EQ(names.count(pseudo), 1u) << pseudo;
}

}  // namespace

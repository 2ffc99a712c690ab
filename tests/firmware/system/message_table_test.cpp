/*
 * Checks the message table through MessageText, ExpandMessageReferences and CalcTextToUtf8. Every
 * number from 1 to kMessageCount must expand to characters the charset knows and stay within the
 * byte limit and the character room of its screens. Numbers quoted for their use must read exactly
 * as given. A tab-separated list of the places that show each message is read from the data
 * directory. Each listed use is checked against its own room and fixed wording, and each number
 * missing from that list must hold the neutral text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/system/text/charset.h"
#include "firmware/system/text/message_table.h"

namespace {

// Characters as the drawing counts them: a two-byte code or a 0x04 pair is one.
int CharCount(std::string_view text) {
  // Each pass counts one character, and a 0x04 byte or any byte from 0xF0 up takes the following
  // byte with it: "A", 0xF0, 0x41, "B" counts 3, and a lone 0xF0 at the end still counts 1.
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++count) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0x04 || byte >= 0xF0) ++i;
  }
  return count;
}

std::string Utf8(int number) {
  // References are expanded before converting, so the UTF-8 that the tests compare is the text as
  // drawn, not the raw table entry.
  return fw::CalcTextToUtf8(fw::ExpandMessageReferences(fw::MessageText(number)));
}

TEST(MessageTable, EveryMessageIsPresentInKnownCharactersAndWithinTheByteLimit) {
  // Only one language table exists, which is why MessageText(1, 1) below must be empty.
  ASSERT_EQ(fw::MessageTable.size(), 1u);
  for (int n = 1; n <= fw::kMessageCount; ++n) {
    const std::string expanded = fw::ExpandMessageReferences(fw::MessageText(n));
    EXPECT_FALSE(expanded.empty()) << n;
    EXPECT_LE(expanded.size(), fw::kMessageExpandedLimit) << n;
    for (std::size_t i = 0; i < expanded.size(); ++i) {
      std::uint16_t code = static_cast<std::uint8_t>(expanded[i]);
      // The narrow space is skipped rather than looked up, so it needs no FindCharacter entry.
      if (code == fw::kCharNarrowSpace) continue;
      if (code >= 0xF0) {
        ASSERT_LT(i + 1, expanded.size()) << "message " << n << " ends inside a two-byte code";
        // A two-byte code is the high byte shifted left 8 and or'd with the next byte: 0xF0 then
        // 0x41 is looked up as 0xF041. The ASSERT above stops the test instead of reading past the
        // end.
        code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(expanded[++i]));
      }
      EXPECT_NE(fw::FindCharacter(code), nullptr) << "message " << n << " code " << std::hex << code;
    }
  }
}

TEST(MessageTable, OutOfRangeNumbersAndLanguagesGiveEmptyTexts) {
  EXPECT_TRUE(fw::MessageText(0).empty());
  // 686 is the last number with text and 687 the first past it; 0 lies below the first.
  EXPECT_TRUE(fw::MessageText(687).empty());
  EXPECT_TRUE(fw::MessageText(1, 1).empty());
  EXPECT_FALSE(fw::MessageText(686).empty());
}

TEST(MessageTable, ReferencesNameMessagesFromThreeBases) {
  // The byte after the marker is added to the marker's base. 0x02 counts from 0 (0x7D gives 125),
  // 0x04 from 255 (0x08 gives 263) and 0x05 from 510 (0x01 gives 511).
  EXPECT_EQ(fw::ExpandMessageReferences("\x02\x7D"), fw::MessageText(125));
  EXPECT_EQ(fw::ExpandMessageReferences("\x04\x08"), fw::MessageText(263));
  EXPECT_EQ(fw::ExpandMessageReferences("\x05\x01"), fw::MessageText(511));
  EXPECT_EQ(fw::ExpandMessageReferences("A\x02\x3D"
                                        "B"),
            "A" + std::string(fw::MessageText(61)) + "B");
  // A marker with no byte after it expands to nothing, and the text before it is kept.
  EXPECT_EQ(fw::ExpandMessageReferences("A\x02"), "A");
}

TEST(MessageTable, TextsQuotedForTheirUseStandAsGiven) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {61, "Vrai"},
      {62, "Faux"},
      {63, "Continuer"},
      {153, "Polynomiale"},
      {156, "Pas de solution"},
      {157, "Solution infinie"},
      {390, "Solveur"},
      {391, "2 inconnues"},
      {392, "3 inconnues"},
      {393, "4 inconnues"},
      {397, "Saisir la valeur"},
      {398, "initiale"},
      {517, "Conf. solution"},
      {518, "Saisir solution"},
      {519, "Solution"},
      {520, "Min"},
      {521, "Max"},
      {524, "1 solution"},
      {525, "2 solutions"},
      {543, "Pile ou face"},
      {544, "Droite grad."},
      {545, "Cercle"},
      {547, "Essais"},
      {549, "#1"},
      {550, "#2"},
      {551, "#3"},
      {555, "Somme"},
      {556, "Ecart"},
      {557, "Somm"},
      {558, "Ecar"},
      {559, "Freq."},
      {561, "Face"},
      {564, "Grad."},
      {565, "Centre"},
      {567, "CercleTrigo"},
      {568, "Demi-cercle"},
      {569, "Horloge"},
      {574, "Sortir"},
      {624, "Non"},
      {628, "EFF"},
  };
  // The comparison is on the UTF-8 of the expanded text, so a difference in a referenced message
  // also fails here.
  for (const auto& c : cases) EXPECT_EQ(Utf8(c.number), c.text) << c.number;
}

TEST(MessageTable, TextsFitTheSpaceTheirScreensGive) {
  // Lines of the four-line screens (17 cells of 11 pixels), menu captions (16: the
  // sub-menu mark or the choice mark takes a cell) and labels that a ":" follows at
  // x 66 (6 cells).
  const struct {
    int limit;
    std::vector<int> numbers;
  } groups[] = {
      {17, {125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 208, 209, 263, 271,
            389, 573, 512, 513, 265, 266, 61,  62,  509, 388, 511, 516, 517, 156, 157,
            158, 333, 334, 396, 397, 398, 63,  574, 57,  494, 219, 220, 174, 175, 547}},
      {16, {36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,
            54,  177, 178, 179, 203, 204, 217, 218, 261, 262, 274, 299, 300, 314, 315, 317, 637, 638,
            659, 663, 664, 149, 153, 390, 391, 392, 393, 64,  65,  66,  67,  68,  69,  70,  239, 240,
            542, 543, 544, 545, 552, 553, 554, 555, 556, 600, 601, 602, 603, 604, 605, 624, 549, 550,
            551, 434, 575, 562, 563, 567, 568, 569, 518, 519, 520, 521, 524, 525, 162, 644, 571, 570}},
      {12, {495, 177, 178, 179}},
      {11, {238, 598}},
      {6, {58,  59,  60,  84,  85,  86,  242, 243, 244, 245, 246, 247, 257,
           258, 564, 565, 231, 232, 233, 648, 649, 650, 651, 652, 653, 654}},
  };
  // A number listed in two groups, such as 177 at 16 and at 12, must meet both, so the smaller
  // limit binds.
  for (const auto& group : groups)
    for (int n : group.numbers)
      EXPECT_LE(CharCount(fw::ExpandMessageReferences(fw::MessageText(n))), group.limit) << "message " << n;
}

// One row of the committed list of the places that show a message.
struct MessageUse {
  int number = 0;
  // The most characters, counted by CharCount, that this place has room for.
  int limit = 0;
  std::string fixed_text;  // UTF-8; empty when the wording is ours
  // Free text naming the place; it is used only in failure messages.
  std::string where;
};

std::vector<MessageUse> ReadMessageUses() {
  std::ifstream file(DORVELLE_TEXT_DATA_DIR "/message_uses.tsv");
  std::vector<MessageUse> uses;
  // A missing file gives an empty list, which the size check in the test below turns into a
  // failure.
  if (!file) return uses;
  std::string line;
  while (std::getline(file, line)) {
    // Blank lines and lines starting with # are skipped.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream row(line);
    // Splitting on tabs keeps empty middle fields, so an empty fixed text between two tabs still
    // gives four fields. A row ending in a tab loses its last empty field and is reported as
    // malformed.
    for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
    if (fields.size() != 4) {
      ADD_FAILURE() << "malformed row: " << line;
      continue;
    }
    // std::stoi throws on a non-numeric number or limit field, which ends the test with an
    // exception rather than a row failure.
    uses.push_back({std::stoi(fields[0]), std::stoi(fields[1]), fields[2], fields[3]});
  }
  return uses;
}

// Numbers that no screen shows must hold this text, and a shown number must differ from it.
constexpr const char* kNeutralText = "Réservé";

TEST(MessageTable, EveryShownMessageHasItsOwnTextWithinTheRoomOfEachPlace) {
  const std::vector<MessageUse> uses = ReadMessageUses();
  // Requiring more than 150 rows makes an absent or truncated file fail here instead of passing
  // with nothing checked.
  ASSERT_GT(uses.size(), 150u) << "message_uses.tsv missing or cut short";
  for (const auto& use : uses) {
    ASSERT_GE(use.number, 1) << use.where;
    ASSERT_LE(use.number, fw::kMessageCount) << use.where;
    const std::string text = Utf8(use.number);
    EXPECT_FALSE(text.empty()) << use.number << " " << use.where;
    EXPECT_NE(text, kNeutralText) << use.number << " " << use.where;
    // The room is counted on the expanded table bytes, not on the UTF-8 printed in the failure
    // message.
    EXPECT_LE(CharCount(fw::ExpandMessageReferences(fw::MessageText(use.number))), use.limit)
        << use.number << " \"" << text << "\" at: " << use.where;
    if (!use.fixed_text.empty()) {
      EXPECT_EQ(text, use.fixed_text) << use.number << " " << use.where;
    }
  }
}

TEST(MessageTable, NumbersNoScreenShowsHoldTheNeutralText) {
  // Keeps the list of uses complete: a text given to a number must come with the
  // place that shows it.
  std::set<int> shown;
  for (const auto& use : ReadMessageUses()) shown.insert(use.number);
  // Without this check, a missing file would make every number count as unshown and demand the
  // neutral text everywhere.
  ASSERT_FALSE(shown.empty());
  for (int n = 1; n <= fw::kMessageCount; ++n) {
    if (!shown.count(n)) {
      EXPECT_EQ(Utf8(n), kNeutralText) << n;
    }
  }
}

}  // namespace

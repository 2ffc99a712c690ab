// The list tree and its captions: every caption fits its place, names the message the
// setup menu numbers, and every sub-list leads back to the list that opens it.

#include "firmware/system/screens/menu_list_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/system/input/token_strings.h"
#include "firmware/system/text/message_table.h"

namespace {

using fw::MenuList;

// Wraps a list's items pointer and count as a span so the tests can walk the items with range-for.
std::span<const fw::MenuItem> Items(const MenuList& list) {
  return {list.items, list.count};
}

std::string ListName(int index) {
  std::ostringstream name;
  // Writes the list's code, MenuLists.first plus the table index, in uppercase hex after "list ",
  // so failure messages name lists by code rather than by index.
  name << std::hex << std::uppercase << "list " << fw::MenuLists.first + index;
  return name.str();
}

int ShownCharacters(const char* caption) {
  const std::string expanded = fw::ExpandMessageReferences(caption);
  const auto* bytes = reinterpret_cast<const uint8_t*>(expanded.c_str());
  // Captions are expanded first so that message references count as the text they stand for; the
  // span also covers the terminating zero byte of the expanded string.
  return fw::CountTokens({bytes, expanded.size() + 1});
}

// The messages a caption refers to (0x02 n, 0x04 n, 0x05 n).
std::vector<int> ReferencedMessages(const char* caption) {
  std::vector<int> numbers;
  // Stopping when p[1] is zero ignores a marker in the last byte, since no number follows it.
  for (const char* p = caption; *p != 0 && p[1] != 0; ++p) {
    // Each marker selects a base for the byte after it: 0x02 gives n, 0x04 gives n+255 and 0x05
    // gives n+510. For example, 0x05 0x7F gives 127+510 = 637.
    const int offset = *p == 0x02 ? 0 : *p == 0x04 ? 255 : *p == 0x05 ? 510 : -1;
    if (offset < 0) continue;
    // The cast reads the number byte as unsigned, so bytes from 0x80 up give 128 to 255 rather
    // than negative values.
    numbers.push_back(static_cast<uint8_t>(p[1]) + offset);
    // Skipping the number byte keeps a number that happens to equal 0x02, 0x04 or 0x05 from being
    // read as another marker.
    ++p;
  }
  return numbers;
}

TEST(MenuListTable, EveryListHasItemsAndAParentThatExists) {
  for (int i = 0; i < fw::MenuListCount; ++i) {
    const MenuList& list = fw::MenuListTable[i];
    EXPECT_GE(list.count, 1) << ListName(i);
    EXPECT_LE(list.count, fw::MenuItemsMost) << ListName(i);
    EXPECT_LE(list.kind, fw::MenuKindGrid) << ListName(i);
    const bool top = list.parent == fw::MenuTopBackKey || list.parent == fw::MenuTopLeaveAsAc ||
                     list.parent == fw::MenuTopHome || list.parent == fw::MenuTopBackOrLeft;
    // A parent must be one of the four top-level exits or the code of another list.
    EXPECT_TRUE(top || fw::IsMenuListCode(list.parent)) << ListName(i);
  }
}

TEST(MenuListTable, ASubListLeadsBackToTheListThatOpensIt) {
  for (int i = 0; i < fw::MenuListCount; ++i) {
    for (const auto& item : Items(fw::MenuListTable[i])) {
      if (!fw::IsMenuListCode(item.code)) continue;
      // The sub-list's parent must be the code of the list that names it, so a list named by two
      // different lists fails for one of them.
      EXPECT_EQ(fw::FindMenuList(item.code)->parent, fw::MenuLists.first + i)
          << ListName(i) << " opens " << std::hex << item.code;
    }
  }
}

TEST(MenuListTable, TitleListsBeginWithTheirTitleRows) {
  for (int i = 0; i < fw::MenuListCount; ++i) {
    const MenuList& list = fw::MenuListTable[i];
    if (list.kind != fw::MenuKindOneTitle && list.kind != fw::MenuKindTwoTitles) continue;
    // The kind value doubles as the number of leading title rows, so at least one ordinary item
    // must follow them.
    ASSERT_GT(list.count, list.kind) << ListName(i);
    for (int t = 0; t < list.kind; ++t) EXPECT_EQ(list.items[t].condition, 0) << ListName(i);
  }
}

// Cells of 11 dots: a row holds 17 left of the scroll bar; below a title, a setup choice
// gives one to its prefix and a row that opens a list one to the sub-menu mark at x 176.
int CaptionRoom(int list_index, int position, uint16_t item_code) {
  constexpr int RowCells = 17;
  constexpr int GridCells = 8;
  constexpr int FormatListCells = 12;  // the digit count follows at x 143
  const MenuList& list = fw::MenuListTable[list_index];
  const int code = fw::MenuLists.first + list_index;
  if (list.kind == fw::MenuKindGrid) return GridCells;
  // The grid check and this one come before the title-row check, so any title rows in 0xEB60 or in
  // a grid get this narrower room as well.
  if (code == 0xEB60) return FormatListCells;
  if (position < list.kind) return RowCells;
  const bool setup_choice = code >= 0xEB48 && code <= 0xEB67;
  // A setup choice that also opens a list loses both cells: 17-1-1 = 15, while a plain row in an
  // ordinary list keeps 17.
  return RowCells - (setup_choice ? 1 : 0) - (fw::IsMenuListCode(item_code) ? 1 : 0);
}

TEST(MenuListTable, EveryCaptionFitsTheCellsOfItsPlace) {
  for (int i = 0; i < fw::MenuListCount; ++i) {
    const MenuList& list = fw::MenuListTable[i];
    for (int k = 0; k < list.count; ++k) {
      const fw::MenuItem& item = list.items[k];
      const int room = CaptionRoom(i, k, item.code);
      const int shown = ShownCharacters(item.caption);
      // A caption that expands to nothing fails here, as does one that fills more cells than its
      // place allows.
      EXPECT_GE(shown, 1) << ListName(i) << " item " << std::hex << item.code;
      EXPECT_LE(shown, room) << ListName(i) << " item " << std::hex << item.code;
      // A '@' left in the expanded text counts as an unfilled placeholder.
      EXPECT_EQ(fw::ExpandMessageReferences(item.caption).find('@'), std::string::npos)
          << ListName(i) << " item " << std::hex << item.code << ": a placeholder";
    }
  }
}

TEST(MenuListTable, SetupChoicesAreCaptionedByTheirMessages) {
  struct Case {
    uint16_t list;
    std::vector<int> messages;  // by item; 0 for a title row of our own
  };
  const Case cases[] = {
      {0xEB48, {36, 37, 38, 39}},
      {0xEB67, {40, 41, 42}},
      {0xEB60, {177, 178, 179}},
      {0xEB63, {203, 204}},
      {0xEB64, {0, 45, 46}},
      {0xEB5E, {51, 52}},
      {0xEB5F, {53, 54}},
      {0xEB5D, {261, 262}},
      {0xEB5B, {49, 50}},
      {0xEB62, {43, 44}},
      {0xEB65, {47, 48}},
      {0xEB4B, {217, 218}},
      {0xEB4F, {274, 314, 315, 317}},
      {0xEB50, {299, 300}},
      {0xEB51, {637, 638}},
      {0xEB55, {0, 45, 46, 659}},
      {0xEB59, {0, 663, 664}},
      {0xEB49, {0, 45, 46}},
      {0xEB77, {149, 153, 390}},
      {0xEB78, {391, 392, 393}},
      {0xEB81, {67, 68, 64, 65, 66, 69, 70}},
      {0xEB8C, {518, 162, 157}},
      {0xEB8E, {524, 525, 162}},
      {0xEB92, {567, 568, 569}},
  };
  for (const auto& c : cases) {
    const MenuList* list = fw::FindMenuList(c.list);
    // The counts must match exactly, so an extra item in the list fails just as a missing one
    // does.
    ASSERT_EQ(list->count, c.messages.size()) << std::hex << c.list;
    for (size_t k = 0; k < c.messages.size(); ++k) {
      const std::vector<int> refs = ReferencedMessages(list->items[k].caption);
      if (c.messages[k] == 0) {
        EXPECT_TRUE(refs.empty()) << std::hex << c.list << " title";
      } else {
        // The caption must refer to exactly one message, and it must be the expected one.
        EXPECT_EQ(refs, std::vector<int>{c.messages[k]}) << std::hex << c.list << " item " << k;
      }
    }
  }
}

TEST(MenuListTable, EveryMessageUsedAsACaptionIsListedAmongTheMessageUses) {
  std::ifstream file(DORVELLE_TEXT_DATA_DIR "/message_uses.tsv");
  ASSERT_TRUE(file);
  std::set<int> listed;
  for (std::string line; std::getline(file, line);)
    if (!line.empty() && line[0] != '#') listed.insert(std::stoi(line));
  for (int i = 0; i < fw::MenuListCount; ++i)
    for (const auto& item : Items(fw::MenuListTable[i]))
      for (int n : ReferencedMessages(item.caption))
        EXPECT_TRUE(listed.count(n)) << ListName(i) << " message " << n;
}

TEST(MenuListTable, CodesOutsideTheListsFindNoList) {
  EXPECT_EQ(fw::FindMenuList(0xEAFF), nullptr);
  EXPECT_EQ(fw::FindMenuList(0xEB98), nullptr);
  // The codes on either side of the range find nothing, and the last code in range maps to table
  // entry 151.
  EXPECT_EQ(fw::FindMenuList(0xEB97), &fw::MenuListTable[151]);
}

}  // namespace

// The PC-key map as the README and the user's guide print it must be the map the program
// uses: every row of the program's table appears once, under its calculator key, and the
// documents name no PC key the program does not map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "front/face/key_name_text.h"
#include "front/face/pc_key_table.h"

namespace {

// A PC key as the documents write it, and the calculator key as "number [name]" or "ON".
using Mapping = std::pair<std::string, std::string>;

const std::string kSourceDir = std::string(DORVELLE_ORACLE_DIR) + "/../..";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names the documents give the virtual keys of the map. A row added to the program
// with a key missing here fails the test until the documents can name it.
std::string VirtualKeyName(std::uint32_t vk) {
  static const std::map<std::uint32_t, std::string> names = {
      {0x08, "Backspace"}, {0x09, "Tab"},    {0x0D, "Return"},    {0x21, "Page Up"}, {0x22, "Page Down"},
      {0x24, "Home"},      {0x25, "←"},      {0x26, "↑"},         {0x27, "→"},       {0x28, "↓"},
      {0x2E, "Delete"},    {0x70, "F1"},     {0x72, "F3"},        {0x73, "F4"},      {0x74, "F5"}};
  const auto found = names.find(vk);
  return found == names.end() ? "unnamed virtual key " + std::to_string(vk) : found->second;
}

std::string CharacterName(std::uint32_t c) {
  if (c == ' ') return "Space";
  return std::string(1, static_cast<char>(c));
}

// The first name the key-name text gives a key number, as key scripts write it.
std::string KeyColumn(const PcKeyRow& row) {
  const int number = KeyNumber({row.bKI, row.bKO});
  if (number == 0) return "ON";
  const std::string prefix = std::to_string(number) + "\t";
  std::istringstream lines{std::string(KeyNameText)};
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind(prefix, 0) == 0) return std::to_string(number) + " " + line.substr(prefix.size());
  }
  return std::to_string(number) + " (no name)";
}

std::multiset<Mapping> ProgramMap() {
  std::multiset<Mapping> map;
  for (const PcKeyRow& row : PcKeyTable) {
    const std::string pc = row.character != 0 ? CharacterName(row.character) : VirtualKeyName(row.virtualKey);
    map.insert({pc, KeyColumn(row)});
  }
  return map;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> MatchesOf(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

std::string DecodeEntities(std::string text) {
  for (const auto& [entity, character] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                          {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, entity.size(), character);
  }
  return text;
}

// The README's table under "## PC keys": | PC keys, each in a code span | description | key |.
std::multiset<Mapping> ReadmeMap(const std::string& readme) {
  std::multiset<Mapping> map;
  const auto section = readme.find("\n## PC keys\n");
  EXPECT_NE(section, std::string::npos) << "the README has no PC keys section";
  if (section == std::string::npos) return map;
  std::istringstream lines(readme.substr(section + 1));
  std::string line;
  bool inTable = false;
  int row = 0;
  const std::regex codeSpan("`([^`]+)`");
  while (std::getline(lines, line)) {
    if (line.rfind("|", 0) != 0) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    if (++row <= 2) continue;  // the header and its rule
    std::vector<std::string> cells;
    std::istringstream cellStream(line.substr(1));
    std::string cell;
    while (std::getline(cellStream, cell, '|')) cells.push_back(Trim(cell));
    EXPECT_EQ(cells.size(), 3u) << line;
    if (cells.size() != 3) continue;
    for (const std::string& pc : MatchesOf(cells[0], codeSpan)) map.insert({pc, cells[2]});
  }
  return map;
}

// The guide's table with id "pc-keys": one <tr> a line, PC keys in <kbd>, the key in the
// last cell.
std::multiset<Mapping> GuideMap(const std::string& guide) {
  std::multiset<Mapping> map;
  const auto start = guide.find("<table id=\"pc-keys\"");
  EXPECT_NE(start, std::string::npos) << "the guide has no pc-keys table";
  if (start == std::string::npos) return map;
  const std::string table = guide.substr(start, guide.find("</table>", start) - start);
  const std::regex rowPattern("<tr><td>(.*?)</td><td>.*?</td><td>(.*?)</td></tr>");
  const std::regex kbd("<kbd>(.*?)</kbd>");
  for (auto it = std::sregex_iterator(table.begin(), table.end(), rowPattern); it != std::sregex_iterator(); ++it) {
    const std::string key = DecodeEntities((*it)[2]);
    for (const std::string& pc : MatchesOf((*it)[1], kbd)) map.insert({DecodeEntities(pc), key});
  }
  return map;
}

std::string Listed(const std::multiset<Mapping>& map) {
  std::string out;
  for (const auto& [pc, key] : map) out += "  " + pc + " -> " + key + "\n";
  return out;
}

void ExpectSameMap(const std::multiset<Mapping>& documented, const std::string& document) {
  const std::multiset<Mapping> program = ProgramMap();
  ASSERT_EQ(program.size(), kPcKeyCount);
  std::multiset<Mapping> missing, extra;
  std::set_difference(program.begin(), program.end(), documented.begin(), documented.end(),
                      std::inserter(missing, missing.begin()));
  std::set_difference(documented.begin(), documented.end(), program.begin(), program.end(),
                      std::inserter(extra, extra.begin()));
  EXPECT_TRUE(missing.empty()) << document << " lacks what the program maps:\n" << Listed(missing);
  EXPECT_TRUE(extra.empty()) << document << " shows what the program does not map:\n" << Listed(extra);
}

TEST(PcKeyMapDocumentsTest, TheReadmeShowsTheProgramsMap) {
  ExpectSameMap(ReadmeMap(ReadFile(kSourceDir + "/README.md")), "README.md");
}

TEST(PcKeyMapDocumentsTest, TheUsersGuideShowsTheProgramsMap) {
  ExpectSameMap(GuideMap(ReadFile(kSourceDir + "/docs/guide/index.html")), "docs/guide/index.html");
}

// The parsers must see a wrong row, or the two tests above prove nothing.
TEST(PcKeyMapDocumentsTest, AMovedOrMissingKeyIsSeen) {
  const std::string readme = ReadFile(kSourceDir + "/README.md");
  std::string moved = readme;
  const std::string okRow = "| `o` `O` | OK | 74 [OK] |";
  const auto at = moved.find(okRow);
  ASSERT_NE(at, std::string::npos);
  moved.replace(at, okRow.size(), "| `o` `O` | OK | 72 [BACK] |");
  EXPECT_NE(ReadmeMap(moved), ProgramMap());

  const std::string guide = ReadFile(kSourceDir + "/docs/guide/index.html");
  std::string dropped = guide;
  const std::string tab = "<kbd>Tab</kbd>";
  const auto kbd = dropped.find(tab);
  ASSERT_NE(kbd, std::string::npos);
  dropped.erase(kbd, tab.size());
  EXPECT_NE(GuideMap(dropped), ProgramMap());
  EXPECT_EQ(GuideMap(guide), ProgramMap());
}

}  // namespace

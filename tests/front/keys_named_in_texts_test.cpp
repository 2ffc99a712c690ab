// A key the calculator's texts or the user's guide tell the user to press must be a key the
// face shows: the messages and menu captions name keys as "touche X" or "[X]", the guide
// as <kbd>X</kbd> (PC keys: the PC-key table and keys marked class="pc") and, quoting a
// screen, as "touche X".
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "front/window/face_key_labels.h"

namespace {

const std::string kSourceDir = std::string(DORVELLE_ORACLE_DIR) + "/../..";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How the texts write the keys whose label is a picture; pictures no text names yet have
// no name here.
const char* PictureName(Glyph glyph) {
  switch (glyph) {
    case Glyph::Up:
      return "↑";
    case Glyph::Down:
      return "↓";
    case Glyph::Left:
      return "←";
    case Glyph::Right:
      return "→";
    case Glyph::Root:
      return "√□";
    default:
      return nullptr;
  }
}

// Every name the face prints on or above a key, a two-line label read as one line.
std::set<std::string> FaceKeyNames() {
  std::set<std::string> names;
  for (const KeyArt& art : FaceKeyLabels()) {
    std::string label = art.glyph == Glyph::Text ? art.text : "";
    if (const char* picture = PictureName(art.glyph)) label = picture;
    for (char& c : label)
      if (c == '\n') c = ' ';
    if (!label.empty()) names.insert(label);
    if (art.shifted != nullptr) names.insert(art.shifted);
  }
  return names;
}

std::vector<std::string> Captures(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.push_back((*it)[1]);
  return found;
}

const std::regex kTouche(R"(touche ([^ \t\n<]+))");

TEST(KeysNamedInTexts, EveryKeyAMessageOrCaptionNamesIsOnTheFace) {
  const std::set<std::string> face = FaceKeyNames();
  const std::regex bracketed(R"(\[([^\]\t\n]+)\])");
  for (const char* file :
       {DORVELLE_TEXT_DATA_DIR "/messages_fr.txt", DORVELLE_TEXT_DATA_DIR "/menu_captions.tsv"}) {
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    int line_number = 0;
    for (std::string line; std::getline(in, line);) {
      ++line_number;
      if (line.empty() || line[0] == '#') continue;
      const std::string text = line.substr(line.rfind('\t') + 1);
      std::vector<std::string> keys = Captures(text, kTouche);
      for (const std::string& key : Captures(text, bracketed)) keys.push_back(key);
      for (const std::string& key : keys)
        EXPECT_TRUE(face.count(key)) << file << ":" << line_number << " names the key \"" << key
                                     << "\", which the face does not show: " << text;
    }
  }
}

TEST(KeysNamedInTexts, EveryCalculatorKeyTheGuideNamesIsOnTheFace) {
  const std::set<std::string> face = FaceKeyNames();
  std::string guide = ReadFile(kSourceDir + "/docs/guide/index.html");
  const std::size_t pc_table = guide.find("<table id=\"pc-keys\">");
  ASSERT_NE(pc_table, std::string::npos);
  guide.erase(pc_table, guide.find("</table>", pc_table) - pc_table);
  const std::vector<std::string> kbd = Captures(guide, std::regex("<kbd>([^<]*)</kbd>"));
  ASSERT_GT(kbd.size(), 100u) << "the guide lost its key names";
  for (const std::string& key : kbd) EXPECT_TRUE(face.count(key)) << "<kbd>" << key << "</kbd>";
  for (const std::string& key : Captures(guide, kTouche))
    EXPECT_TRUE(face.count(key)) << "the guide quotes \"touche " << key << "\"";
}

}  // namespace

// The RAM map's node texts: the line forms on hand-made bytes, and all 104 node texts of
// two pseudo-random images against the texts that tests/oracle/ram_map_texts.py writes.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "front/devtools/ram_map_catalogue.h"
#include "front/devtools/ram_map_lines.h"
#include "front/devtools/ram_map_listings.h"

namespace {

// Value-initialising RamSnapshot makes every byte zero; the images here are built on that.
std::unique_ptr<RamSnapshot> ZeroImage() {
  return std::make_unique<RamSnapshot>(RamSnapshot{});
}

// The oracle's image: the high byte of the low word of a 32-bit congruential sequence.
std::unique_ptr<RamSnapshot> OracleImage(uint32_t seed) {
  // Each byte steps x to x * 1103515245 + 12345 modulo 2^32 and keeps bits 16 to 23. With seed 0
  // the first x is 12345 (0x3039), so the first byte is 0x00.
  auto image = ZeroImage();
  uint32_t x = seed;
  for (uint8_t& byte : *image) {
    x = x * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(x >> 16);
  }
  return image;
}

// A node's text is built from its catalogue entry, a formatter over the image and the area base
// table read from that same image.
std::string NodeText(const RamSnapshot& image, std::size_t node) {
  return DumpRamArea(RamAreaCatalogue()[node], RamDumpFormatter(image), AreaBaseTable(image));
}

// A text's line (from 0), without its line end.
std::string LineOf(const std::string& text, int index) {
  // Skips `index` CRLF pairs. For "a\r\nb\r\n" and index 1, start becomes 3 and the result is "b".
  // For index 2, start is 6, at the end of the text, so the result is empty.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

struct OracleFile {
  // Keyed by (seed, node); each value is the text's length and its SHA-256 in hex.
  std::map<std::pair<uint32_t, int>, std::pair<std::size_t, std::string>> digests;
  // Seeds in the order the file gives them.
  std::vector<uint32_t> seeds;
  std::map<int, std::string> wholeTexts;  // nodes of the first image
};

// Each line is either "seed node length digest" or "text N" opening a whole text that runs to a
// line "end". std::getline drops the '\n', so the text lines are joined back with CRLF, the line
// end the dumps use.
OracleFile ReadOracle() {
  OracleFile oracle;
  std::ifstream file(DORVELLE_ORACLE_DIR "/ram_map_texts.txt");
  std::string line;
  while (std::getline(file, line)) {
    // rfind at position 0 tests for the prefix only.
    if (line.rfind("text ", 0) == 0) {
      const int node = std::stoi(line.substr(5));
      std::string text;
      while (std::getline(file, line) && line != "end") text += line + "\r\n";
      oracle.wholeTexts[node] = text;
      continue;
    }
    std::istringstream fields(line);
    uint32_t seed;
    int node;
    std::size_t length;
    std::string digest;
    fields >> seed >> node >> length >> digest;
    // Taking seeds only from node 0 records each image once instead of 104 times.
    if (node == 0) oracle.seeds.push_back(seed);
    oracle.digests[{seed, node}] = {length, digest};
  }
  return oracle;
}

// Two images of 104 nodes make 208 digests. Length and hash are both compared, so a size
// difference shows on its own. Nodes of the first image that the file also gives in full are
// compared as text, which shows where the texts part.
TEST(RamMapTextsTest, EveryNodeOfTwoImagesMatchesTheOracleByteForByte) {
  const OracleFile oracle = ReadOracle();
  ASSERT_EQ(oracle.seeds.size(), 2u);
  ASSERT_EQ(oracle.digests.size(), 208u);
  for (uint32_t seed : oracle.seeds) {
    const auto image = OracleImage(seed);
    for (int node = 0; node < 104; ++node) {
      const std::string text = NodeText(*image, static_cast<std::size_t>(node));
      const auto& [length, digest] = oracle.digests.at({seed, node});
      if (seed == oracle.seeds[0] && oracle.wholeTexts.count(node)) {
        EXPECT_EQ(text, oracle.wholeTexts.at(node));
      }
      EXPECT_EQ(text.size(), length) << "node " << node << " image " << seed;
      EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
                    .toHex()
                    .toStdString(),
                digest)
          << "node " << node << " image " << seed;
    }
  }
}

// Bytes placed by hand so that each line form gets values whose text is easy to check.
TEST(RamMapTextsTest, LineFormsOnChosenBytes) {
  auto image = ZeroImage();
  RamSnapshot& ram = *image;
  const auto put = [&](unsigned address, std::initializer_list<uint8_t> bytes) {
    // The address advances with each byte, so a list fills consecutive addresses.
    for (uint8_t b : bytes) ram[address++ - 0x9000] = b;
  };
  put(0x9650, {0x01});
  put(0x965C, {0x00, 0x01});
  put(0xA000, {0xFF, 0xFF});
  put(0xA010, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80});
  put(0xA020, {0x24, 0x10});
  const RamDumpFormatter f(ram);
  std::string out;
  struct Case {
    std::string text;
    const char* expected;
  };
  // Runs one formatter call into a fresh string, so each case sees only that call's output.
  const auto line = [&](auto format) {
    std::string s;
    format(s);
    return s;
  };
  // End addresses are inclusive: 0x924C + 28 - 1 = 0x9267. FFFF reads as 65535 unsigned and as -1
  // signed. The bytes 00 00 00 80 at 0xA014 read as 0x80000000, which is -2147483648.
  const Case cases[] = {
      {line([&](std::string& s) { f.FormatAreaHeader(s, "KEKKADATA", f.At(0x924C), 28); }),
       "[KEKKADATA] start:0x924C end:0x9267 size:0x001C (28)\r\n"},
      {line([&](std::string& s) { f.FormatNumberLine(s, f.At(0x9650), 1, ""); }),
       "9650: 01 00 00 00 00 00 00 00 00 00 00 00  0100  #001\r\n"},
      {line([&](std::string& s) { f.FormatWordLine(s, f.At(0xA000), "w"); }), "A000: FFFF (65535) --- w\r\n"},
      {line([&](std::string& s) { f.FormatSignedWordLine(s, f.At(0xA000), ""); }), "A000: FFFF (    -1)\r\n"},
      {line([&](std::string& s) { f.FormatByteLine(s, f.At(0xA000), ""); }), "A000: FF (255)\r\n"},
      {line([&](std::string& s) { f.FormatLongLine(s, f.At(0xA010), ""); }),
       "A010: FFFFFFFF (         -1)\r\n"},
      {line([&](std::string& s) { f.FormatLongLine(s, f.At(0xA014), ""); }),
       "A014: 80000000 (-2147483648)\r\n"},
      {line([&](std::string& s) { f.FormatUnsignedLongLine(s, f.At(0xA010), "p"); }),
       "A010: FFFFFFFF (4294967295) --- p\r\n"},
      {line([&](std::string& s) { f.FormatKeyPairLine(s, f.At(0xA020), "LastKey;"); }),
       "A020: {bKI=24, bKO=10} --- LastKey;\r\n"},
      {line([&](std::string& s) { f.FormatHexDump(s, f.At(0xA000), 2, 16); }),
       "      00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
       "-----------------------------------------------------\r\n"
       "A000: FF FF\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);

  // 50 bytes at 16 a row: three full rows and one of two bytes.
  f.FormatHexDump(out, f.At(0x9000), 50, 16);
  EXPECT_EQ(LineOf(out, 5), "9030: 00 00");
  EXPECT_EQ(LineOf(out, 6), "");
  // The last size record has no owner: two blanks end its line.
  out.clear();
  f.FormatMatKanriAll(out, f.At(0x9188), 11);
  EXPECT_EQ(LineOf(out, 10), "919C: {bGyou=00 (000), bRetu=00 (000)} --- MatKanriAll[10]  ");
}

// On an all-zero image with a few chosen bytes, picked lines of several listings are checked
// against their place and text.
TEST(RamMapTextsTest, ListingsPlaceTheirLinesAsTheLayoutsSay) {
  auto image = ZeroImage();
  RamSnapshot& ram = *image;
  // Row 1 starting at 0xBA6A + 3 means three-byte rows, shown signed: FF as -1 and 7F as 127.
  ram[0xBA6A + 3 - 0x9000] = 0xFF;  // dice row 1
  ram[0xBA6A + 4 - 0x9000] = 0x7F;
  ram[0x9212 - 0x9000] = 0x34;  // NextKeyCode
  ram[0x91D8 - 0x9000] = 0x12;  // pExecuteExp, low byte
  ram[0x91D6 - 0x9000] = 0x99;  // upper half of pExecuteDisp: not shown
  struct Case {
    std::size_t node;
    int line;
    const char* expected;
  };
  const Case cases[] = {
      {70, 3, "BA6D: { FF (  -1), 7F ( 127), 00 (   0) } --- dice_table[1]"},
      {6, 0, "[ADMINMCS] start:0x9184 end:0x921B size:0x0098 (152)"},
      {13, 5, "966C: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #002 --- A"},
      {13, 14, "96EA: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #011 --- PreANS"},
      {49, 68, "C248: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #065 --- ST511"},
      {49, 87, "C352: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #084 --- ST545"},
      {75, 2, "DiceProbData"},
      {75, 12, "BE9A: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #004 --- ProbData"},
      {39, 19, "B5CA: 0000 (00000) --- ineq_type"},
      {39, 20, "B5C6: 0000 (00000) --- derivative_on"},
      {85, 44, "C3E4: 0000 (00000) --- graph_zoom_factor"},
      {85, 45, "C3E2: 0000 (00000) --- graph_zoom_mode"},
      {85, 23, "C108: 00000000 (          0) --- graph_x_axis"},
      {81, 2, "C038: 00000000 (0000000000) --- pLines[0]"},
      {32, 5, "A63C: 00 00 00 00 00 00 00 00 00 00 00 00  0000  #002 --- \u03C3?"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineOf(NodeText(ram, c.node), c.line), c.expected) << "node " << c.node;

  // Each hidden pattern starts with "\n", so it matches only a line that begins with that address.
  const std::string admin = NodeText(ram, 6);
  EXPECT_NE(admin.find("9212: 0034 (00052) --- NextKeyCode;\r\n"), std::string::npos);
  EXPECT_NE(admin.find("91D8: 0012 (00018) --- pExecuteExp;\r\n"), std::string::npos);
  for (const char* hidden : {"\n91D6", "\n91DA", "\n9206", "\n9216", "\n921A"})
    EXPECT_EQ(admin.find(hidden), std::string::npos) << hidden;
  // The ADMINMCS listing ends with its last variable, no blank line after it.
  EXPECT_TRUE(admin.ends_with("9218: 0000 (00000) --- pExecuteTop;\r\n"));
}

}  // namespace

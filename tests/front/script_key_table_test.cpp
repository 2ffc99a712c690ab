// The evaluation tool's key-code table and key packets.
#include <gtest/gtest.h>

#include <string>

#include "front/headless/script_key_table.h"

namespace {

// Turns a lookup into "two hex characters = decimal code", or "none" when the lookup fails. The
// hex buffer has no terminator, so exactly two characters are taken.
std::string CodeOf(const ScriptKeyTable& table, const std::string& token) {
  char hex[2];
  int code = -1;
  if (!table.Lookup(token, hex, code)) return "none";
  return std::string(hex, 2) + "=" + std::to_string(code);
}

// Each line is a hex code, a tab, then a name. Codes that are not hex or are above 0xFF are
// dropped, a later line for the same code replaces the name, and the empty line ends the table.
// Lookups ignore case and match the Cap names up to a ':', a space or ']'. "[1]" now fails because
// that name was replaced.
TEST(ScriptKeyTable, LinesCodesAndTheEndOfTheTable) {
  ScriptKeyTable table;
  table.Load(
      "35\t[AC]\r\n"
      "1G\t[bad]\n"            // not hex to the tab
      "100\t[big]\n"           // above one byte
      " 0x42\t[sin]\n"         // leading blank and 0x prefix, as a hex conversion reads them
      "11\t[1]\n"
      "11\t[one]\n"            // a later line replaces the name
      "61\t[SHIFT]\n"
      "78\t[Cap.Ans]\n"
      "79\t[Cap.Screen]\n"
      "7A\t[Cap.Other]\n"
      "57\t[0]\n"
      "\n"
      "12\t[2]\n");
  EXPECT_EQ(table.names[0x35], "[AC]");
  EXPECT_EQ(table.names[0x11], "[one]");
  EXPECT_EQ(table.names[0x42], "[sin]");
  EXPECT_EQ(table.names[0x12], "");  // after the empty line
  EXPECT_EQ(table.allClear, 0x35);
  EXPECT_EQ(table.shift, 0x61);
  EXPECT_EQ(table.answerCapture, 0x78);
  EXPECT_EQ(table.screenCapture, 0x79);
  EXPECT_EQ(table.otherCapture, 0x7A);
  EXPECT_EQ(table.zeroKey, 0x57);
  for (int code = 0; code < 256; ++code)
    EXPECT_TRUE(table.names[code].find("bad") == std::string::npos && table.names[code] != "[big]") << code;

  const std::pair<const char*, const char*> lookups[] = {
      {"[SIN]", "42=66"},           {"[ac]", "35=53"},
      {"[Cap.Ans:0001]*", "78=120"}, {"[Cap.Screen:0012](upper half)", "79=121"},
      {"[Cap.Other 0003]", "7A=122"}, {"[Cap.Ans]", "78=120"},
      {"[Cap.An", "none"},          {"", "none"},
      {"[1]", "none"},              {"[one]", "11=17"},
  };
  for (const auto& [token, expected] : lookups) EXPECT_EQ(CodeOf(table, token), expected) << token;
}

TEST(ScriptKeyTable, AFileWithoutTabsOrEmptyLeavesTheTableEmpty) {
  // The first line without a tab, or an empty first line, ends the table before any entry, so no
  // name is set and allClear stays -1.
  for (const char* text : {"", "35 [AC]\n11\t[1]\n", "\n11\t[1]\n"}) {
    ScriptKeyTable table;
    table.Load(text);
    EXPECT_EQ(table.names[0x11], "") << text;
    EXPECT_EQ(table.allClear, -1);
  }
}

// A packet is 0x02, the two ASCII hex digits, two checksum digits and 0. For "80": 0x38 + 0x30 =
// 0x68 and 0x100 - 0x68 = 0x98, written as '9' '8' (0x39 0x38).
TEST(KeyPackets, BytesAndChecksum) {
  struct Case {
    const char code[3];
    unsigned char bytes[6];
  };
  // 0x31 + 0x41 = 0x72, 0x100 - 0x72 = 0x8E; 0x30 + 0x30 = 0x60, 0x100 - 0x60 = 0xA0.
  const Case cases[] = {{"1A", {0x02, 0x31, 0x41, 0x38, 0x45, 0x00}},
                        {"00", {0x02, 0x30, 0x30, 0x41, 0x30, 0x00}},
                        {"80", {0x02, 0x38, 0x30, 0x39, 0x38, 0x00}}};
  for (const Case& c : cases) {
    const KeyPacket packet = MakeKeyPacket(c.code);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(packet[i], c.bytes[i]) << c.code << " byte " << i;
    EXPECT_EQ(PacketCode(packet), std::stoi(c.code, nullptr, 16));
  }
  // For every code, the two digits plus the checksum come to 0 modulo 256.
  for (int code = 0; code < 256; ++code) {
    const char hex[3] = {"0123456789ABCDEF"[code >> 4], "0123456789ABCDEF"[code & 15], 0};
    char check[2];
    PacketChecksum(hex, check);
    EXPECT_EQ((hex[0] + hex[1] + std::stoi(std::string(check, 2), nullptr, 16)) % 256, 0) << hex;
  }
  // Changing one checksum digit breaks that sum, so PacketCode rejects the packet with -1.
  KeyPacket bad = MakeKeyPacket("1A");
  bad[4] = '0';
  EXPECT_EQ(PacketCode(bad), -1);
}

}  // namespace

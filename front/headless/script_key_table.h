// The evaluation tool's key-code table (code -> name, read from a "hex<TAB>name" file) and
// the six-byte key packet each script key becomes. No Qt: the headless runner, the tests
// and the fuzzers use it too.
#pragma once

#include <array>
#include <string>
#include <string_view>

// True when a and b are equal with ASCII letters compared without case.
bool EqualIgnoringCase(std::string_view a, std::string_view b);
// As strnicmp(a, b, n) == 0: the first n characters of each (fewer when a text is shorter).
bool PrefixEqualIgnoringCase(std::string_view a, std::string_view b, std::size_t n);

struct ScriptKeyTable {
  std::array<std::string, 256> names;  // empty = no key
  int answerCapture = -1;
  int screenCapture = -1;
  int otherCapture = -1;
  int shift = -1;
  int allClear = -1;
  int zeroKey = -1;

  void Clear();
  // Fills the table from the bytes of a key-code file; reading stops at the first empty
  // line or line without a tab, and lines whose code is not one hex byte are skipped.
  void Load(std::string_view bytes);
  // The code a script token names: an exact name first (lowest code), then the three
  // capture prefixes. Writes the code as two upper-case hex digits.
  bool Lookup(std::string_view token, char hex[2], int& code) const;
};

// The key-code file that comes with the tool: each key of the key-name text under its key
// number read as hex ([AC], key 35, is 0x35), the second names of keys from 0x91 on.
std::string DefaultScriptKeyCodes();

// STX, two hex digits of the code, two of the checksum, NUL.
using KeyPacket = std::array<unsigned char, 6>;

// The two hex digits that make the two code characters and the checksum add up to 0 mod 256.
void PacketChecksum(const char code[2], char out[2]);
KeyPacket MakeKeyPacket(const char code[2]);
// The code a packet carries, or -1 when the packet is malformed or its checksum is wrong.
int PacketCode(const KeyPacket& packet);

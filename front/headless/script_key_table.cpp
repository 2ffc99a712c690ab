/*
 * Builds the key-code table that turns script tokens into key codes, and packs each code into the
 * six-byte key packet. Load reads "hex<TAB>name" lines into names indexed by code and notes which
 * codes carry the capture, shift, clear and zero names; Lookup goes from a token back to a code.
 * MakeKeyPacket and PacketCode are inverses around the checksum from PacketChecksum.
 * DefaultScriptKeyCodes writes text in the format Load reads.
 */
#include "front/headless/script_key_table.h"

#include <cstdint>
#include <set>

#include "front/face/key_name_text.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsScanfSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The code field must be read whole as one hexadecimal number, as "%x%n" would read it
// when %n lands on the tab: leading white space, an optional sign and "0x", digits.
int ParseCode(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && IsScanfSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  // "0x" is skipped only when a hex digit follows, so a field of just "0x" reads '0' and then
  // fails on 'x'.
  if (i + 2 < field.size() && field[i] == '0' && Lower(field[i + 1]) == 'x' && HexValue(field[i + 2]) >= 0) i += 2;
  if (i == field.size()) return -1;
  std::uint32_t value = 0;
  bool big = false;
  for (; i < field.size(); ++i) {
    const int digit = HexValue(field[i]);
    if (digit < 0) return -1;
    // Flagged before the shift, because the shift drops high digits: "100000000" would otherwise
    // wrap to 0 and pass.
    if (value > 0x0FFFFFFFu) big = true;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  // "-0" still reads as 0, but any other negative value is refused.
  if (negative && value != 0) return -1;  // wraps far above 0xFF
  if (big || value > 0xFF) return -1;
  return static_cast<int>(value);
}

const char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool PrefixEqualIgnoringCase(std::string_view a, std::string_view b, std::size_t n) {
  return EqualIgnoringCase(a.substr(0, n), b.substr(0, n));
}

void ScriptKeyTable::Clear() {
  for (std::string& name : names) name.clear();
  answerCapture = screenCapture = otherCapture = shift = allClear = zeroKey = -1;
}

void ScriptKeyTable::Load(std::string_view bytes) {
  Clear();
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    // Reading ends here rather than skipping, so lines after the first empty or tabless line are
    // never loaded.
    if (line.empty() || tab == std::string_view::npos) break;
    const int code = ParseCode(line.substr(0, tab));
    if (code < 0) continue;
    const std::string_view name = line.substr(tab + 1);
    // A code listed twice keeps its later name, and a special field such as shift takes the later
    // code of a repeated name.
    names[static_cast<std::size_t>(code)] = std::string(name);
    if (EqualIgnoringCase(name, "[Cap.Ans]"))
      answerCapture = code;
    else if (EqualIgnoringCase(name, "[Cap.Screen]"))
      screenCapture = code;
    else if (EqualIgnoringCase(name, "[Cap.Other]"))
      otherCapture = code;
    else if (EqualIgnoringCase(name, "[Shift]"))
      shift = code;
    else if (EqualIgnoringCase(name, "[AC]") || EqualIgnoringCase(name, "[AC/On]"))
      allClear = code;
    else if (name == "[0]")
      zeroKey = code;
  }
}

bool ScriptKeyTable::Lookup(std::string_view token, char hex[2], int& code) const {
  if (token.empty()) return false;
  int found = -1;
  // Codes are scanned upward and the first match stops the scan, so a name shared by several codes
  // yields the lowest.
  for (int c = 0; c < 256 && found < 0; ++c)
    if (!names[static_cast<std::size_t>(c)].empty() && EqualIgnoringCase(names[static_cast<std::size_t>(c)], token))
      found = c;
  // Tried only when no exact name matched; with the answer name "[Cap.Ans]", the token
  // "[cap.ans7]" matches because its first 8 characters equal the name's.
  const std::pair<int, std::size_t> prefixes[] = {{answerCapture, 8}, {screenCapture, 11}, {otherCapture, 10}};
  for (const auto& [capture, length] : prefixes) {
    if (found >= 0) break;
    if (capture >= 0 && PrefixEqualIgnoringCase(token, names[static_cast<std::size_t>(capture)], length))
      found = capture;
  }
  if (found < 0) return false;
  code = found;
  hex[0] = kHexDigits[found >> 4];
  hex[1] = kHexDigits[found & 0xF];
  return true;
}

void PacketChecksum(const char code[2], char out[2]) {
  const unsigned sum = static_cast<unsigned char>(code[0]) + static_cast<unsigned char>(code[1]);
  // For code "35" the bytes 0x33 and 0x35 sum to 0x68, so the check is 0x98 and 0x33+0x35+0x98 is
  // 0x100.
  const unsigned check = (0x100u - (sum & 0xFFu)) & 0xFFu;
  out[0] = kHexDigits[check >> 4];
  out[1] = kHexDigits[check & 0xF];
}

KeyPacket MakeKeyPacket(const char code[2]) {
  char check[2];
  PacketChecksum(code, check);
  return {0x02, static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1]),
          static_cast<unsigned char>(check[0]), static_cast<unsigned char>(check[1]), 0};
}

int PacketCode(const KeyPacket& packet) {
  if (packet[0] != 0x02 || packet[5] != 0) return -1;
  const int high = HexValue(static_cast<char>(packet[1]));
  const int low = HexValue(static_cast<char>(packet[2]));
  const int checkHigh = HexValue(static_cast<char>(packet[3]));
  const int checkLow = HexValue(static_cast<char>(packet[4]));
  if (high < 0 || low < 0 || checkHigh < 0 || checkLow < 0) return -1;
  // The code digits count as raw character bytes but the check digits count by their hex value, as
  // PacketChecksum builds them.
  if (((packet[1] + packet[2] + checkHigh * 16 + checkLow) & 0xFF) != 0) return -1;
  return high * 16 + low;
}

std::string DefaultScriptKeyCodes() {
  std::string text;
  std::set<std::string> numbers;
  int second = 0x91;
  std::size_t start = 0;
  while (start < KeyNameText.size()) {
    std::size_t end = KeyNameText.find('\n', start);
    if (end == std::string_view::npos) end = KeyNameText.size();
    std::string_view line = KeyNameText.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    const std::string number(line.substr(0, tab));
    std::string code = number;
    // The first key with a number keeps it as its code; each later repeat takes the next code from
    // 0x91 on, in the order of the text.
    if (!numbers.insert(number).second) {
      code = {kHexDigits[second >> 4], kHexDigits[second & 0xF]};
      ++second;
    }
    text += code + "\t" + std::string(line.substr(tab + 1)) + "\n";
  }
  return text;
}

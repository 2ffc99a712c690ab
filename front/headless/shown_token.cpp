#include "front/headless/shown_token.h"

namespace {

constexpr std::size_t kShownBytes = 64;

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of the printable character that starts the text, or 0 when its first byte
// must be escaped: a control byte, a C1 control, or no well-formed UTF-8 (overlong forms and
// surrogates included).
std::size_t PrintableLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead <= 0x7E) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // U+0080-U+009F are controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(byte(i))) return 0;
  return length;
}

}  // namespace

std::string ShownToken(std::string_view token) {
  static const char hex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t at = 0;
  while (at < token.size()) {
    const std::string_view rest = token.substr(at);
    std::size_t length = PrintableLength(rest);
    std::string piece;
    if (rest.front() == '\\') {
      piece = "\\\\";
    } else if (length > 0) {
      piece = rest.substr(0, length);
    } else {
      const unsigned char u = static_cast<unsigned char>(rest.front());
      piece = {'\\', 'x', hex[u >> 4], hex[u & 0xF]};
      length = 1;
    }
    if (shown.size() + piece.size() > kShownBytes) break;
    shown += piece;
    at += length;
  }
  if (at < token.size()) {
    shown += "... (";
    shown += std::to_string(token.size());
    shown += " bytes)";
  }
  return shown;
}

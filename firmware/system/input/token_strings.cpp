#include "firmware/system/input/token_strings.h"

#include <algorithm>
#include <cstring>

#include "runtime/register_file.h"

namespace fw {
namespace {

bool IsTwoByteLead(uint8_t byte) {
  return byte >= TwoByteTokenLead;
}

// The length of the token at text[at] by the 0xF0 rule, or 0 when `at` is the terminator,
// the buffer's end, or a lead byte whose second byte lies past the end.
std::size_t TokenLength(std::span<const uint8_t> text, std::size_t at) {
  if (at >= text.size() || text[at] == 0) return 0;
  const std::size_t length = IsTwoByteLead(text[at]) ? 2 : 1;
  return at + length <= text.size() ? length : 0;
}

// Bytes before the terminator, or up to the buffer's end when there is none.
std::size_t StringBytes(std::span<const uint8_t> text) {
  return static_cast<std::size_t>(std::find(text.begin(), text.end(), uint8_t{0}) - text.begin());
}

}  // namespace

uint16_t ReadToken(std::span<const uint8_t> text) {
  switch (TokenLength(text, 0)) {
    case 1:
      return text[0];
    case 2:
      return static_cast<uint16_t>(text[0] << 8 | text[1]);
    default:
      return 0;
  }
}

const uint8_t* PrevTokenStart(const uint8_t* start, const uint8_t* p) {
  if (start == nullptr || p == nullptr || p <= start) return nullptr;
  if (p - 1 == start) return start;
  return IsTwoByteLead(p[-2]) ? p - 2 : p - 1;
}

uint16_t CountTokens(std::span<const uint8_t> text) {
  uint16_t count = 0;
  std::size_t at = 0;
  while (at < text.size() && text[at] != 0) {
    const bool pair = text[at] == NarrowCharacterPrefix || IsTwoByteLead(text[at]);
    const std::size_t length = pair ? 2 : 1;
    if (at + length > text.size()) break;
    at += length;
    ++count;
  }
  return count;
}

uint8_t* CopyTokenString(std::span<uint8_t> destination, std::span<const uint8_t> source) {
  if (destination.empty()) return destination.data();
  const std::size_t bytes = std::min(StringBytes(source), destination.size() - 1);
  if (bytes != 0) std::memmove(destination.data(), source.data(), bytes);  // an empty source may be null
  destination[bytes] = 0;
  return destination.data();
}

uint8_t* CopyTokensFrom(std::span<uint8_t> destination, std::span<const uint8_t> source, uint16_t n) {
  std::size_t at = 0;
  for (uint16_t skipped = 1; skipped < n && at < source.size(); ++skipped)
    at += IsTwoByteLead(source[at]) ? 2 : 1;
  return CopyTokenString(destination, source.subspan(std::min(at, source.size())));
}

const uint8_t* FindToken(std::span<const uint8_t> text, uint16_t code) {
  for (std::size_t at = 0, length; (length = TokenLength(text, at)) != 0; at += length)
    if (ReadToken(text.subspan(at)) == code) return &text[at];
  return nullptr;
}

uint8_t IsNumberToken(const uint8_t* p) {
  const uint8_t byte = *p;
  const uint8_t answer = (byte == 0x2E || byte == 0x2D || (byte >= 0x30 && byte <= 0x39)) ? 1 : 0;
  emu::Regs.R[0] = answer;
  emu::Regs.SetFlag(emu::FlagZ, answer == 0);
  return answer;
}

}  // namespace fw

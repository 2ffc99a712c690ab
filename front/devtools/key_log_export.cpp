#include "front/devtools/key_log_export.h"

#include <cstdint>
#include <cstdio>

namespace {

void AppendHtmlEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '>':
        out += "&gt;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
}

// The next code point of UTF-8 text; a malformed byte stands for U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4.
  // A continuation byte or an F8 to FF lead gives 0.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  // An unknown lead, or a sequence cut short by the end of the text, uses up only one byte.
  if (length == 0 || i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead's payload bits; for length 2, 0x7F >> 2 = 0x1F keeps five bits.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    // A byte that is not 10xxxxxx turns the sequence into U+FFFD but skips only the lead, so that
    // byte is read again as a lead.
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return code;
}

// RTF's \uN takes a signed 16-bit unit; "\'3f" is the "?" that readers without Unicode
// show (written as a hex escape: a literal "?" after \uN is misread by some readers).
void AppendRtfUnit(std::string& out, std::uint16_t unit) {
  out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "\\'3f";
}

void AppendRtfEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = NextCodePoint(text, i);
    // Braces and backslash are RTF's own syntax, so they get a backslash; the rest of ASCII goes
    // through unchanged.
    if (code == '{' || code == '}' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x10000) {
      AppendRtfUnit(out, static_cast<std::uint16_t>(code));
    } else {
      // Code points past U+FFFF become a surrogate pair. For U+1F600, v = 0xF600, which gives
      // 0xD83D and 0xDE00.
      const char32_t v = code - 0x10000;
      AppendRtfUnit(out, static_cast<std::uint16_t>(0xD800 + (v >> 10)));
      AppendRtfUnit(out, static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF)));
    }
  }
}

std::string FontTag(std::string_view face, int heightTwips) {
  std::string tag = "<font face=\"";
  AppendHtmlEscaped(tag, face);
  return tag + "\" size=" + std::to_string(HtmlSizeDigit(heightTwips)) + ">";
}

std::string Header(const char* format, std::size_t value) {
  char line[40];
  // %08u pads every value to eight digits, so each header line has a fixed length.
  std::snprintf(line, sizeof line, format, static_cast<unsigned>(value));
  return line;
}

}  // namespace

int HtmlSizeDigit(int heightTwips) {
  // Heights go in steps of 480 twips (24 points). For example, 360 twips gives step 0 and digit 1,
  // 600 gives step 1 and digit 4, and 960 or more gives 7.
  const int step = heightTwips / 480;
  if (step >= 2) return 7;
  return step < 1 ? 1 : 4 * step;
}

KeyLogTexts BuildKeyLogTexts(std::span<const ExportedKey> keys, std::string_view face) {
  KeyLogTexts out;
  out.rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 ";
  AppendRtfEscaped(out.rtf, face);
  out.rtf += ";}}";
  int previousHeight = 0;
  for (const ExportedKey& key : keys) {
    // A key of unknown size adds nothing at all, not even a font tag change.
    if (key.heightTwips <= 0) continue;
    out.text += key.name;
    // The first sized key opens a tag, and a change of height closes it and opens another, so keys
    // of the same size share one tag.
    if (previousHeight == 0) {
      out.html += FontTag(face, key.heightTwips);
    } else if (key.heightTwips != previousHeight) {
      out.html += "</font>" + FontTag(face, key.heightTwips);
    }
    previousHeight = key.heightTwips;
    AppendHtmlEscaped(out.html, key.name);
    // \fs counts half-points, taken from whole points rounded down: 250 twips give 12 points,
    // written as \fs24.
    out.rtf += "\\f0\\fs" + std::to_string(key.heightTwips / 20 * 2) + " ";
    AppendRtfEscaped(out.rtf, key.name);
  }
  // Closes the last tag only if one was opened.
  if (previousHeight != 0) out.html += "</font>";
  out.rtf += "}";
  return out;
}

std::string BuildCfHtml(std::string_view fragment) {
  static constexpr std::string_view kBeforeHtml =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n";
  static constexpr std::string_view kHead =
      "<HTML><HEAD><TITLE>KeyLog</TITLE></HEAD>\r\n\r\n<BODY><!--StartFragment-->";
  static constexpr std::string_view kTail = "<!--EndFragment--></BODY>\r\n</HTML>\r\n";
  // Every header line has the same length whatever its number, so the offsets can be
  // worked out before they are written.
  const std::size_t headerLength =
      Header("Version:1.0\r\n", 0).size() + Header("StartHTML:%08u\r\n", 0).size() +
      Header("EndHTML:%08u\r\n", 0).size() + Header("StartFragment:%08u\r\n", 0).size() +
      Header("EndFragment:%08u\r\n", 0).size() + Header("StartSelection:%08u\r\n", 0).size() +
      Header("EndSelection:%08u\r\n", 0).size();
  // Offsets are bytes from the block's start; StartHTML skips the header and the doctype and lands
  // on "<HTML>".
  const std::size_t startHtml = headerLength + kBeforeHtml.size();
  const std::size_t startFragment = startHtml + kHead.size();
  // 5 and 6 are the lengths of "<div>" and "</div>", so the fragment's offsets include the
  // wrapper.
  const std::size_t endFragment = startFragment + 5 + fragment.size() + 6;
  const std::size_t endHtml = endFragment + kTail.size();
  std::string block = "Version:1.0\r\n";
  block += Header("StartHTML:%08u\r\n", startHtml);
  block += Header("EndHTML:%08u\r\n", endHtml);
  block += Header("StartFragment:%08u\r\n", startFragment);
  block += Header("EndFragment:%08u\r\n", endFragment);
  // The selection spans the same bytes as the fragment.
  block += Header("StartSelection:%08u\r\n", startFragment);
  block += Header("EndSelection:%08u\r\n", endFragment);
  block += kBeforeHtml;
  block += kHead;
  block += "<div>";
  block += fragment;
  block += "</div>";
  block += kTail;
  return block;
}

// The key log's three clipboard texts: plain text with the keys' names, RTF and an HTML
// fragment that keep the face font and each key's size, and the fragment wrapped as a
// CF_HTML block. Plain C++, no Qt.
#pragma once

#include <span>
#include <string>
#include <string_view>

// One selected key of the log: its name (UTF-8) and its font height in twips (points x
// 20); a key whose size is not known (0) is left out of all three texts.
struct ExportedKey {
  std::string name;
  int heightTwips = 0;
};

struct KeyLogTexts {
  std::string text;  // UTF-8
  std::string rtf;   // 7-bit ASCII
  std::string html;  // the fragment, UTF-8
};

// The HTML font size digit of a height: 1 for 12 points, 4 for 24, 7 for 48 and above.
int HtmlSizeDigit(int heightTwips);
KeyLogTexts BuildKeyLogTexts(std::span<const ExportedKey> keys, std::string_view face);
// The CF_HTML block: the header whose offsets point at "<HTML>", "<div>" and just past
// "</div>", then the document holding the fragment.
std::string BuildCfHtml(std::string_view fragment);

// How messages show a token of a script: readable text and key names as they are, anything
// a terminal would act on or could not show escaped, and a long token cut.
#include "front/headless/shown_token.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// What is shown of a token of `bytes` bytes cut after `shown`.
std::string Cut(std::string shown, int bytes) {
  shown += "... (";
  shown += std::to_string(bytes);
  shown += " bytes)";
  return shown;
}

TEST(ShownToken, TextStaysAndEveryOtherByteIsEscaped) {
  struct Case {
    std::string token;
    std::string shown;
  };
  const Case cases[] = {
      {"[AC]", "[AC]"},
      {"[×] [÷] [√] [π] [←] [↑]", "[×] [÷] [√] [π] [←] [↑]"},  // the key names' own characters
      {"a\\b", "a\\\\b"},
      {std::string("[\x00\x1B[2J\x7F]", 8), "[\\x00\\x1B[2J\\x7F]"},
      {"\xC2\x85 \xC2\xA0", "\\xC2\\x85 \xC2\xA0"},             // NEL is a control; NBSP is text
      {"\xC3", "\\xC3"},                                        // a character cut off
      {"\xC0\xAF \xE0\x80\xAF", "\\xC0\\xAF \\xE0\\x80\\xAF"},  // overlong forms of "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
      {"\xF4\x90\x80\x80 \xF0\x9F\x98\x80",
       "\\xF4\\x90\\x80\\x80 \xF0\x9F\x98\x80"},  // past U+10FFFF; U+1F600
      {std::string(64, 'x'), std::string(64, 'x')},
      {std::string(65, 'x'), Cut(std::string(64, 'x'), 65)},
      {std::string(20, '\xFF'), Cut(Repeated("\\xFF", 16), 20)},
      {Repeated("x", 63).append("×"), Cut(std::string(63, 'x'), 65)},  // no half characters
  };
  for (const Case& c : cases) EXPECT_EQ(ShownToken(c.token), c.shown);
}

}  // namespace

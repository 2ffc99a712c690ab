// The one-line text of definitions typed in natural display.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "firmware/apps/graph/linear_definition_text.h"

namespace {

// Appends the 0 terminator the converter reads up to, converts into a `room`-byte buffer and
// returns the bytes before the first 0; with the default room of 200 the cases below are never
// cut.
std::vector<uint8_t> Linear(std::vector<uint8_t> source, std::size_t room = 200) {
  source.push_back(0);
  // The 0xEE fill means any byte the converter leaves unwritten is not read as a terminator; a
  // missing terminator shows as extra 0xEE bytes and fails the comparison.
  std::vector<uint8_t> out(room, 0xEE);
  fw::MakeLinearDefinitionText(source, out);
  std::vector<uint8_t> text;
  for (std::size_t i = 0; i < out.size() && out[i] != 0; ++i) text.push_back(out[i]);
  return text;
}

// Token bytes used to build both the typed sources and the expected linear texts; Open and Close
// are the brackets the expected outputs show around parts.
constexpr uint8_t X = 0x47, One = 0x31, Two = 0x32, Three = 0x33, Plus = 0xA6, Minus = 0xA7, Neg = 0xC0;
constexpr uint8_t Frac = 0xC8, Pow = 0xC9, Root = 0xCA, Log = 0x7D, Mixed = 0x18;
// As the cases use them, To and Tc enclose a whole fraction, mixed or root template, Po and Pc
// each of its parts, and Sep separates a function template's arguments.
constexpr uint8_t Po = 0x1A, Pc = 0x1B, Sep = 0x1C, To = 0x1D, Tc = 0x1E, Mm = 0x1F;
constexpr uint8_t Open = 0x60, Close = 0xD0;

TEST(LinearDefinitionTextTest, TemplatesBecomeLinearTokensWithBracketsOnlyWhereNeeded) {
  const struct {
    const char* what;
    std::vector<uint8_t> source, expected;
  } cases[] = {
      {"empty", {}, {}},
      {"plain tokens are copied", {X, Plus, One}, {X, Plus, One}},
      {"x squared", {X, Pow, Po, Two, Pc}, {X, 0xD5}},
      {"x to the minus one", {X, Pow, Po, Neg, One, Pc}, {X, 0xD4}},
      {"x to the minus one, binary minus", {X, Pow, Po, Minus, One, Pc}, {X, 0xD4}},
      {"another power keeps its template", {X, Pow, Po, Three, Pc}, {X, Pow, Three, Close}},
      {"a whole-definition fraction of literals", {Frac, To, Po, One, Pc, Po, Two, Pc, Tc}, {One, Frac, Two}},
      {"a part with more than a literal is bracketed",
       {Frac, To, Po, One, Pc, Po, X, Plus, One, Pc, Tc},
       {One, Frac, Open, X, Plus, One, Close}},
      {"a fraction followed by more tokens",
       {Frac, To, Po, One, Pc, Po, Two, Pc, Tc, Plus, X},
       {Open, One, Frac, Two, Close, Plus, X}},
      {"a placeholder part takes no brackets", {Frac, To, Po, 0x19, Pc, Po, Two, Pc, Tc}, {0x19, Frac, Two}},
      {"a unit conversion token part takes none",
       {Frac, To, Po, 0xFE, 0x01, Pc, Po, Two, Pc, Tc},
       {0xFE, 0x01, Frac, Two}},
      {"a signed literal is one literal",
       {Frac, To, Po, Neg, One, Pc, Po, Two, Pc, Tc},
       {Neg, One, Frac, Two}},
      {"a function template keeps its own bracket", {Log, Po, Two, Sep, X, Pc}, {Log, Two, 0x2C, X, Close}},
      {"a fraction inside brackets at the end of them",
       {Open, Frac, To, Po, One, Pc, Po, Two, Pc, Tc, Close},
       {Open, One, Frac, Two, Close}},
      {"a mixed fraction drops its token and mark",
       {Mixed, Mm, To, Po, One, Pc, Po, Two, Pc, Po, Three, Pc, Tc},
       {One, Frac, Two, Frac, Three}},
      {"the root's second part is not bracketed on its own",
       {Root, To, Po, Three, Pc, Po, X, Pc, Tc},
       {Three, Root, X, Close}},
  };
  // Each case is checked with the default room of 200 bytes.
  for (const auto& c : cases) EXPECT_EQ(Linear(c.source), c.expected) << c.what;
}

TEST(LinearDefinitionTextTest, TheOutputKeepsItsBoundAndNeverEndsInHalfAToken) {
  // A room of 5 holds four X bytes and the terminator, so seven X become four.
  EXPECT_EQ(Linear({X, X, X, X, X, X, X}, 5), (std::vector<uint8_t>{X, X, X, X}));
  // With room 4 the two-byte 0xFE 0x01 token would leave no byte for the terminator, so it is
  // dropped whole and only X X remain.
  EXPECT_EQ(Linear({X, X, 0xFE, 0x01, X}, 4), (std::vector<uint8_t>{X, X}));
  // Brackets make a long definition grow: 199 bytes at most, terminated.
  std::vector<uint8_t> source;
  // Appends 11-byte fractions joined by Plus while the source stays within 199 bytes; the brackets
  // added around each X+1 part make the output longer than the source.
  while (source.size() + 11 <= 199) {
    for (uint8_t b : {Frac, To, Po, X, Plus, One, Pc, Po, Two, Pc, Tc}) source.push_back(b);
    if (source.size() + 1 <= 199) source.push_back(Plus);
  }
  source.resize(std::min<std::size_t>(source.size(), 199));
  std::vector<uint8_t> padded = source;
  padded.push_back(0);
  // Same 0xEE fill as in Linear, on exactly 200 bytes.
  std::array<uint8_t, 200> out{};
  out.fill(0xEE);
  fw::MakeLinearDefinitionText(padded, out);
  std::size_t length = 0;
  while (length < out.size() && out[length] != 0) ++length;
  // The text must fit in 199 bytes with its 0 inside the 200-byte buffer.
  EXPECT_LE(length, 199u);
  EXPECT_EQ(out[length], 0);
}

}  // namespace

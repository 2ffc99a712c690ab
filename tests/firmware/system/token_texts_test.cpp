/*
 * Checks the token text tables, one per high byte (0x00, 0xFB, 0xFD, 0xFE), against their row
 * counts, character counts, drawable characters and known texts, and checks the unit conversion,
 * scientific constant and caption tables that lean on those rows. Row splits a code into a high
 * byte that picks the table and a low byte that picks the row. Utf8Of and Calc convert between
 * calculator text and UTF-8, so expectations can be written as readable strings. CountCharacters
 * and CharactersOf walk a text the way the display does, taking a 0x04 pair or a byte from 0xF0 up
 * together with its follower as one character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "firmware/eval/eval_constants.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/scientific_constant_list.h"
#include "firmware/system/text/token_texts.h"
#include "firmware/system/text/unit_conversion_list.h"

namespace {

// Ties a table to the high byte that selects it, so Row and the row loops can rebuild a full code
// from a table and a low byte.
struct Table {
  const char* name;
  std::uint8_t high;
  std::span<const fw::TokenTextEntry> rows;
};

const Table kTables[] = {
    {"TokenTextTable", 0x00, fw::TokenTextTable},
    {"TokenTextTableFB", 0xFB, fw::TokenTextTableFB},
    {"TokenTextTableFD", 0xFD, fw::TokenTextTableFD},
    {"TokenTextTableFE", 0xFE, fw::TokenTextTableFE},
};

// A code whose high byte matches no table, or whose low byte is at or past the table's end,
// records a failure and returns a static row with count 0, so a test keeps running instead of
// reading out of range.
const fw::TokenTextEntry& Row(std::uint16_t code) {
  for (const Table& t : kTables)
    if (t.high == code >> 8 && (code & 0xFF) < t.rows.size()) return t.rows[code & 0xFF];
  ADD_FAILURE() << "no row for " << std::hex << code;
  static const fw::TokenTextEntry none{0, {}, ""};
  return none;
}

std::string Utf8Of(std::uint16_t code) {
  return fw::CalcTextToUtf8(Row(code).text);
}

// Fails the current test if the UTF-8 cannot be converted, but still returns whatever was
// produced, so the comparison that follows also reports.
std::string Calc(const std::string& utf8) {
  std::string calc;
  EXPECT_TRUE(fw::Utf8ToCalcText(utf8, calc)) << utf8;
  return calc;
}

// Display characters of a text: a 0x04 pair and a two-byte character count once.
int CountCharacters(const char* text) {
  int count = 0;
  for (const char* p = text; *p != '\0'; ++count) {
    const auto byte = static_cast<std::uint8_t>(*p);
    // A 0x04 or a byte from 0xF0 up that is the text's last byte counts as one character on its
    // own, so the walk never steps over the terminator; "\x04\xA3" counts 1, "ab" counts 2.
    p += (byte == 0x04 || byte >= 0xF0) && p[1] != '\0' ? 2 : 1;
  }
  return count;
}

// Every character the text draws: the code after a 0x04 prefix, two-byte codes whole.
std::vector<std::uint16_t> CharactersOf(const char* text) {
  std::vector<std::uint16_t> codes;
  for (const char* p = text; *p != '\0'; ++p) {
    std::uint16_t code = static_cast<std::uint8_t>(*p);
    // The checks run in order, so a byte that follows 0x04 and is itself 0xF0 or above also takes
    // the byte after it; the loop's ++p then steps past the last byte consumed.
    if (code == 0x04 && p[1] != '\0') code = static_cast<std::uint8_t>(*++p);
    if (code >= 0xF0 && p[1] != '\0')
      code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(*++p));
    codes.push_back(code);
  }
  return codes;
}

TEST(TokenTexts, EveryRowHasATextWithinTheLimitAndItsCharacterCount) {
  // Listed in the same order as kTables, so index t pairs each table with its expected size, for
  // example 80 rows for 0xFB, which ends that table at 0xFB4F.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"TokenTextTable", 240}, {"TokenTextTableFB", 80}, {"TokenTextTableFD", 96}, {"TokenTextTableFE", 165}};
  for (std::size_t t = 0; t < std::size(kTables); ++t) {
    EXPECT_EQ(kTables[t].rows.size(), sizes[t].second) << sizes[t].first;
    for (std::size_t low = 0; low < kTables[t].rows.size(); ++low) {
      const fw::TokenTextEntry& row = kTables[t].rows[low];
      const std::uint16_t code = static_cast<std::uint16_t>(kTables[t].high << 8 | low);
      // ASSERT stops this test at a null text, because the strlen on the next line would otherwise
      // crash.
      ASSERT_NE(row.text, nullptr) << std::hex << code;
      EXPECT_LE(std::strlen(row.text), std::size_t{fw::kTokenTextLimit}) << std::hex << code;
      EXPECT_GE(row.count, 1) << std::hex << code;
      // The stored count must match the count worked out from the text, so a table edit that
      // changes a text without its count fails here; the UTF-8 form in the message shows which
      // text it was.
      EXPECT_EQ(row.count, CountCharacters(row.text)) << std::hex << code << " " << Utf8Of(code);
    }
  }
}

TEST(TokenTexts, EveryCharacterUsedIsOneAllFontsDraw) {
  // Gathers the token texts and the caption tables into one list of labelled texts, so a failure
  // names the table and the row.
  std::vector<std::pair<std::string, const char*>> texts;
  for (const Table& t : kTables)
    for (std::size_t low = 0; low < t.rows.size(); ++low)
      texts.emplace_back(std::string(t.name) + " row " + std::to_string(low), t.rows[low].text);
  for (const char* text : fw::PolynomialFormTable) texts.emplace_back("PolynomialFormTable", text);
  for (const char* text : fw::StatTypeCaptionTable) texts.emplace_back("StatTypeCaptionTable", text);
  for (const char* text : fw::StatResultLabels1) texts.emplace_back("StatResultLabels1", text);
  for (const char* text : fw::StatResultLabels2) texts.emplace_back("StatResultLabels2", text);
  for (const auto& label : fw::RootLabelTable) texts.emplace_back("RootLabelTable", label.data());
  for (const auto& [where, text] : texts) {
    for (const std::uint16_t code : CharactersOf(text)) {
      EXPECT_NE(fw::FindCharacter(code), nullptr) << where << ": code " << std::hex << code;
      // Font 8 draws no two-byte page, so the tables keep to one-byte characters.
      EXPECT_LT(code, 0xF0) << where << ": code " << std::hex << code;
    }
  }
}

TEST(TokenTexts, TextsGivenForTokensStandAsGiven) {
  const struct {
    std::uint16_t code;
    const char* text;
    int count;
  } cases[] = {
      {0x30, "0", 1},        {0x39, "9", 1},        {0x2E, ".", 1},        {0x41, "A", 1},
      {0x46, "F", 1},        {0x60, "(", 1},        {0xD0, ")", 1},        {0xA6, "+", 1},
      {0xA7, "-", 1},        {0xA5, "=", 1},        {0x2C, ",", 1},        {0x58, "Min(", 4},
      {0x59, "Max(", 4},     {0x5A, "Mean(", 5},    {0x5B, "Sum(", 4},     {0x68, "Abs(", 4},
      {0x75, "ln(", 3},      {0x77, "sin(", 4},     {0x78, "cos(", 4},     {0x79, "tan(", 4},
      {0x7D, "log(", 4},     {0x7E, "Pol(", 4},     {0x7F, "Rec(", 4},     {0x83, "Ent(", 4},
      {0x88, "PGCD(", 5},    {0x89, "PPCM(", 5},    {0x8A, "Arond(", 6},   {0x91, "Identity(", 9},
      {0x95, "f(", 2},       {0x96, "g(", 2},       {0xA0, "or", 2},       {0xA1, "xor", 3},
      {0xA2, "xnor", 4},     {0xA3, "and", 3},      {0xD7, "%", 1},        {0xD8, "!", 1},
      {0xC9, "^(", 2},       {0xFB01, "<", 1},      {0xFB02, ">", 1},      {0xFB1A, "M+", 2},
      {0xFB1B, "M-", 2},     {0xFB20, "MatA", 4},   {0xFB23, "MatD", 4},   {0xFB24, "MatAns", 6},
      {0xFB25, "VctA", 4},   {0xFB28, "VctD", 4},   {0xFB29, "VctAns", 6}, {0xFB3D, "'", 1},
      {0xFB3E, "\"", 1},     {0xFB40, ";", 1},      {0xFB43, " ", 1},      {0xFB4E, "Q", 1},
      {0xFD0A, "min(x)", 6}, {0xFD0B, "max(x)", 6}, {0xFD0C, "min(y)", 6}, {0xFD0D, "max(y)", 6},
      {0xFD10, "a", 1},      {0xFD11, "b", 1},      {0xFD12, "c", 1},      {0xFD13, "r", 1},
      {0xFD15, "sx", 2},     {0xFD17, "sy", 2},     {0xFD18, "Ran#", 4},   {0xFD20, "an", 2},
      {0xFD21, "n", 1},      {0xFD2F, "AtWt ", 5},  {0xFD35, "h", 1},      {0xFD46, "e", 1},
      {0xFD48, "k", 1},      {0xFD4A, "R", 1},      {0xFD55, "t", 1},      {0xFD56, "G", 1},
      {0xFD57, "atm", 3},    {0xC1, "b", 1},        {0xC2, "o", 1},        {0xC3, "d", 1},
      {0xC4, "h", 1},        {0x61, "P(", 2},       {0x69, "Rnd(", 4},     {0x84, "EntEx(", 6},
      {0x87, "RanInt#(", 8}, {0x8F, "ReP(", 4},     {0x90, "ImP(", 4},     {0x92, "UnitV(", 6},
  };
  for (const auto& c : cases) {
    // Compares through UTF-8, so texts in the calculator's own characters are written here as
    // ordinary strings.
    EXPECT_EQ(Utf8Of(c.code), c.text) << std::hex << c.code;
    EXPECT_EQ(Row(c.code).count, c.count) << std::hex << c.code;
  }
  // Texts in the calculator's own characters, by their counts.
  EXPECT_EQ(Row(0x2D).count, 2);  // the exponent mark: two glyphs
  EXPECT_EQ(Row(0x52).count, 5);  // the derivative
  // Small digits 0 to 9 as 0x04 pairs: the large font's exponent digits are 0xFB44 + digit,
  // so 0xFB44 is the narrow raised 0 that ends the exponent of 1E10.
  for (std::uint16_t code = 0xFB44; code <= 0xFB4D; ++code) {
    EXPECT_EQ(Row(code).text[0], '\x04') << std::hex << code;
    EXPECT_EQ(static_cast<std::uint8_t>(Row(code).text[1]), 0xA0 + (code - 0xFB44)) << std::hex << code;
    EXPECT_EQ(Row(code).count, 1) << std::hex << code;
  }
}

TEST(TokenTexts, FunctionEntryIsNamedAtRow0x60PlusItsIndex) {
  // Entries of the evaluator's function-token table that are known by their names.
  const std::pair<int, const char*> entries[] = {
      {0, "("},      {1, "P("},     {2, "Q("},         {3, "R("},      {4, "Not("},    {5, "Neg("},
      {6, "Conjg("}, {7, "Arg("},   {8, "Abs("},       {9, "Rnd("},    {10, "Det("},   {11, "Trn("},
      {12, "sinh("}, {13, "cosh("}, {14, "tanh("},     {21, "ln("},    {23, "sin("},   {24, "cos("},
      {25, "tan("},  {29, "log("},  {30, "Pol("},      {31, "Rec("},   {35, "Ent("},   {36, "EntEx("},
      {37, "Ref("},  {38, "Rref("}, {39, "RanInt#("},  {40, "PGCD("},  {41, "PPCM("},  {42, "Arond("},
      {47, "ReP("},  {48, "ImP("},  {49, "Identity("}, {50, "UnitV("}, {51, "Angle("}, {53, "f("},
      {54, "g("},    {64, "or"},    {65, "xor"},       {66, "xnor"},   {67, "and"},    {69, "="},
      {70, "+"},     {71, "-"},     {105, "^("},       {119, "%"},     {120, "!"},
  };
  // Entry n of the evaluator's table sits at row 0x60 + n: entry 23 is row 0x77, "sin(", and entry
  // 105 is row 0xC9, "^(", the same texts as the cases above.
  for (const auto& [entry, name] : entries)
    EXPECT_EQ(Utf8Of(static_cast<std::uint16_t>(0x60 + entry)), name) << entry;
}

TEST(TokenTexts, CodesWithoutANameHoldThePlaceholder) {
  // The result forms of log, Pol and Rec, the unused range codes, the unnamed statistics
  // rows and low byte 0 of every table.
  for (std::uint16_t code :
       {0x00, 0x80, 0x81, 0x82, 0x54, 0x57, 0xAF, 0xFB00, 0xFD00, 0xFD22, 0xFD2E, 0xFD5F, 0xFE00}) {
    EXPECT_STREQ(Row(code).text, "@") << std::hex << code;
    EXPECT_EQ(Row(code).count, 1) << std::hex << code;
  }
}

TEST(UnitConversions, PairUpInOppositeDirectionsInTheEvaluatorsOrder) {
  // Conversion k occupies two codes, forward at 0xFE01 + 2k and reverse at the next code; k = 3
  // gives 0xFE07 "mile▸km" and 0xFE08, and the last, k = 81, ends at 0xFEA4.
  ASSERT_EQ(fw::UnitConversions.size(), 82u);  // 164 codes 0xFE01-0xFEA4
  std::set<std::pair<std::string, std::string>> seen;
  for (std::size_t k = 0; k < fw::UnitConversions.size(); ++k) {
    const fw::UnitConversion& c = fw::UnitConversions[k];
    const auto forward = static_cast<std::uint16_t>(0xFE01 + 2 * k);
    EXPECT_EQ(Row(forward).text, Calc(std::string(c.source) + "▸" + c.target)) << std::hex << forward;
    EXPECT_EQ(Row(forward + 1).text, Calc(std::string(c.target) + "▸" + c.source)) << std::hex << forward + 1;
    // The set rejects a pair listed twice, and the next check rejects a pair that is the reverse
    // of an earlier one unless its source and target are equal.
    EXPECT_TRUE(seen.insert({c.source, c.target}).second) << c.source << "▸" << c.target << " twice";
    EXPECT_FALSE(seen.count({c.target, c.source}) && std::string(c.source) != c.target)
        << c.source << "▸" << c.target << " is the other direction of an earlier pair";
    // One factor serves both directions (multiply one way, divide back), so it must be a
    // positive number of the calculator's format.
    const auto factor = fw::ParseBcdDecimal(c.factor);
    ASSERT_TRUE(factor.has_value()) << c.factor;
    EXPECT_NE((*factor)[0], 0) << c.factor;
    // The first byte must be non-zero and the high nibble of byte 13 clear; the messages treat the
    // latter as the sign.
    EXPECT_EQ((*factor)[13] & 0xF0, 0) << c.factor << " is negative";
  }
  const std::pair<std::uint16_t, const char*> named[] = {
      {0xFE01, "in▸cm"}, {0xFE02, "cm▸in"}, {0xFE07, "mile▸km"}, {0xFE13, "m/s▸km/h"}, {0xFE14, "km/h▸m/s"},
      {0xFE25, "°C▸°F"}, {0xFE26, "°F▸°C"}, {0xFEA3, "R▸C/kg"},  {0xFEA4, "C/kg▸R"},
  };
  for (const auto& [code, text] : named) EXPECT_EQ(Utf8Of(code), text) << std::hex << code;
}

TEST(UnitConversions, FactorsAgreeWithTheEvaluatorsTable) {
  // The loop runs to the shorter of the two tables, so a smaller evaluator table is never indexed
  // past its end.
  for (std::size_t k = 0; k < fw::UnitConversions.size() && k < fw::UnitFactorCount; ++k) {
    const fw::BcdNumber& stored = fw::UnitFactorTable[k];
    if (stored == fw::BcdNumber{}) continue;  // entries the evaluator does not hold yet
    EXPECT_EQ(stored, *fw::ParseBcdDecimal(fw::UnitConversions[k].factor)) << "entry " << k;
  }
  EXPECT_NE(fw::UnitFactorTable[19], fw::BcdNumber{});  // at least the given twenty are compared
}

TEST(ScientificConstants, NamesAreTheTokenTextsAndValuesFillTheEvaluatorsTable) {
  ASSERT_EQ(fw::ScientificConstants.size(), 47u);
  for (std::size_t i = 0; i < fw::ScientificConstants.size(); ++i) {
    const fw::ScientificConstant& c = fw::ScientificConstants[i];
    // Constant i is named by row 0xFD30 + i, and its value fills the 14 bytes at offset 14 * i of
    // the evaluator's table.
    EXPECT_EQ(Row(static_cast<std::uint16_t>(0xFD30 + i)).text, Calc(c.name)) << i;
    const auto value = fw::ParseBcdDecimal(c.value);
    ASSERT_TRUE(value.has_value()) << c.name << " " << c.value;
    EXPECT_TRUE(std::equal(value->begin(), value->end(), fw::ScientificConstantTable.begin() + 14 * i))
        << c.name;
    EXPECT_NE(std::string(c.unit), "") << c.name;
    EXPECT_NE(std::string(c.source), "") << c.name;
  }
  // 47 values of 14 bytes take offsets 0 to 657, so bytes 658 and 659 are the first two after the
  // last value.
  EXPECT_EQ(fw::ScientificConstantTable[658], 0);  // two spare bytes after number 46
  EXPECT_EQ(fw::ScientificConstantTable[659], 0);
}

TEST(CaptionTables, TemplateWidthsAndFormsAreAsTheDrawingExpects) {
  const std::array<std::uint8_t, 14> widths = {1, 1, 2, 2, 4, 2, 2, 2, 2, 1, 4, 1, 1, 1};
  EXPECT_EQ(fw::TemplateCellWidthTable, widths);
  // Each inequality is its degree's form followed by the relation of the relation code
  // (> < ≥ ≤) and "0"; the cut form ends in "=0" itself.
  const char* relations[] = {">", "<", "≥", "≤"};
  // Inequality forms start at index 3, four per degree, in the relation order above: degree 1 with
  // "≥" is index 3 + 4 + 2 = 9, which must read form 1 followed by "≥0".
  for (int degree = 0; degree < 3; ++degree)
    for (int r = 0; r < 4; ++r)
      EXPECT_EQ(fw::CalcTextToUtf8(fw::PolynomialFormTable[3 + 4 * degree + r]),
                fw::CalcTextToUtf8(fw::PolynomialFormTable[degree]) + relations[r] + "0");
  EXPECT_TRUE(fw::CalcTextToUtf8(fw::PolynomialFormTable[15]).ends_with("=0"));
  EXPECT_EQ(fw::CalcTextToUtf8(fw::PolynomialFormTable[0]), "ax²+bx+c");
  EXPECT_EQ(fw::CalcTextToUtf8(fw::StatTypeCaptionTable[1]), "y=ax+b");
  EXPECT_EQ(fw::CalcTextToUtf8(fw::StatTypeCaptionTable[7]), "y=a+b/x");
  EXPECT_EQ(fw::CalcTextToUtf8(fw::StatResultLabels1[8]), "min(x)");
  EXPECT_EQ(fw::CalcTextToUtf8(fw::StatResultLabels1[12]), "max(x)");
  EXPECT_EQ(fw::CalcTextToUtf8(fw::StatResultLabels2[22]), "max(y)");
  // A NUL at index 4 limits each root label to at most four characters.
  for (const auto& label : fw::RootLabelTable) EXPECT_EQ(label[4], '\0');
}

}  // namespace

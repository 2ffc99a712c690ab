// The texts that tokens stand for, and the caption tables built from the same
// character code.
//
// A token's text is found by the high byte of its code: one-byte tokens in
// TokenTextTable, two-byte tokens 0xFBxx, 0xFDxx and 0xFExx in their own tables.
// Every row exists; a token without a name has the placeholder "@" (count 1). Row
// 0x60 + i of TokenTextTable names entry i of the evaluator's function-token table,
// rows 0xFD30-0xFD5E are the scientific constants (scientific_constant_list.h) and
// 0xFE01-0xFEA4 the unit conversions (unit_conversion_list.h).
#pragma once

#include <array>
#include <cstdint>

namespace fw {

struct TokenTextEntry {
  std::uint8_t count;     // display characters; a two-byte character or a 0x04 pair is one
  std::uint8_t spare[3];  // keeps the 8-byte row of the firmware's table
  const char* text;       // zero-terminated, in the calculator's character code
};

inline constexpr int kTokenTextLimit = 32;  // bytes of a text, terminator not counted

extern const std::array<TokenTextEntry, 240> TokenTextTable;    // 0x00-0xEF
extern const std::array<TokenTextEntry, 80> TokenTextTableFB;   // 0xFB00-0xFB4F
extern const std::array<TokenTextEntry, 96> TokenTextTableFD;   // 0xFD00-0xFD5F
extern const std::array<TokenTextEntry, 165> TokenTextTableFE;  // 0xFE00-0xFEA4

// Cells of a template token in template form, by its template index: 0x18, 0x2F, 0x50,
// 0x51, 0x52, 0x53, 0x68, 0x72, 0x73, 0x74, 0x7D, 0xC8, 0xC9, 0xCA.
extern const std::array<std::uint8_t, 14> TemplateCellWidthTable;

// General forms of the polynomials: [0]-[2] degree 2-4 (drawn followed by "=0"),
// [3]-[14] the inequalities of degree 2, 3 and 4 with >, <, ≥, ≤, and [15] the
// degree-4 form cut short, ending in "=0" itself.
extern const std::array<const char*, 16> PolynomialFormTable;

// Statistics types by MODE_sub - 1: one variable, then the regression formulas.
extern const std::array<const char*, 8> StatTypeCaptionTable;

// Row captions of the statistics result lists (two-variable and one-variable data).
extern const std::array<const char*, 23> StatResultLabels2;
extern const std::array<const char*, 13> StatResultLabels1;

// Labels of the numbered roots x1= to x4=, five bytes each with the terminator.
extern const std::array<std::array<char, 5>, 4> RootLabelTable;

}  // namespace fw

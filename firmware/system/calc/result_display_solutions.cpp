// The solution list of an inequality result: one item per bound, the variable with its
// index and the relation before the bound's number, the items parted by commas.
//
// The pieces are the token table's and the character set's own: 𝑥 (token 0x47, character
// 0x10), the relations > < ≥ ≤ (tokens 0xFB02, 0xFB01, 0xFB05, 0xFB04; characters 0x3E,
// 0x3C, 0x96, 0x94, in the order of the inequality forms) and the comma, which is token
// and character 0x2C alike.

#include <algorithm>
#include <array>

#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_form_routines.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/token_classes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

// The code bytes end where the numbers start, so a count above 15 cannot be the list's.
constexpr uint8_t kMostItems = 15;
constexpr std::size_t kCodesAt = 1;
constexpr std::size_t kNumbersAt = 16;
constexpr uint8_t kFirstIndexedCode = 2;
constexpr uint8_t kVariableToken = 0x47;
constexpr uint8_t kVariableChar = 0x10;
constexpr uint8_t kTwoByteLead = 0xFB;

struct Relation {
  uint8_t token_second;  // after kTwoByteLead
  uint8_t character;
};
constexpr std::array<Relation, 4> kRelations = {{{0x02, 0x3E}, {0x01, 0x3C}, {0x05, 0x96}, {0x04, 0x94}}};

void PutDigit(TextWriter& out, uint8_t digit, bool natural) {
  const auto code = static_cast<uint8_t>('0' + digit);
  if (natural) {
    out.Put(code);
  } else {
    out.PutPair(kTwoByteLead, code);
  }
}

// The variable, its index (for codes of 2 and more, the tens digit only when not 0) and the
// relation.
void PutRelationPieces(std::span<char> text, const Relation& relation, uint8_t code, bool natural) {
  TextWriter out(text);
  out.Put(natural ? kVariableToken : kVariableChar);
  if (code >= kFirstIndexedCode) {
    if (code / 10 != 0) PutDigit(out, code / 10, natural);
    PutDigit(out, code % 10, natural);
  }
  if (natural) {
    out.PutPair(kTwoByteLead, relation.token_second);
  } else {
    out.Put(relation.character);
  }
}

}  // namespace

uint8_t BuildSolutionText(std::span<char> text, std::span<const uint8_t, ResultRecordBytes> value) {
  if (!text.empty()) text[0] = 0;
  const uint8_t relation = emu::CallWithResultValue(ResultFormRoutines.solution_items, value.data());
  const uint8_t* items = emu::APPWORK.Data();
  const uint8_t count = std::min(items[0], kMostItems);
  const bool natural = IsMathInput();
  for (uint8_t i = 0; i < count; ++i) {
    if (i != 0) TextWriter(text).Put(TokenComma);
    if (relation < kRelations.size())
      PutRelationPieces(text, kRelations[relation], items[kCodesAt + i], natural);
    BcdNumber number{};
    std::copy_n(items + kNumbersAt + i * BcdBytes, BcdBytes, number.begin());
    AppendNumberText(text, number);
  }
  return ExactSolutionList;
}

}  // namespace fw

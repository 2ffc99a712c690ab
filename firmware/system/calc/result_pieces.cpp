/*
 * Builds the pieces of result text. Each piece comes in token form or display-character form.
 * Every appender turns its piece into one or more string views and passes them to a PieceBuffer
 * over the caller's string, which appends all of them or none. Numbers are unpacked and written
 * through FormatMantissaText with the decimal point at the exponent. Digit grouping follows the
 * setup. ReplaceExponentMark edits a token string in place: it cuts the text at each mark and puts
 * back the replacement and the saved tail.
 */
#include "firmware/system/calc/result_pieces.h"

#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces_buffer.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_strings.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

// Room for the digits of one number with their group marks.
constexpr std::size_t kNumberTextBytes = 20;
// The number of digits asked of the mantissa formatter for every number piece.
constexpr uint8_t kNumberDigits = 10;
// The longest tail after an exponent mark that ReplaceExponentMark can move; a tail of 200 bytes
// or more stops the replacing.
constexpr std::size_t kKeptTailBytes = 200;

// Token form and character form of the single-piece appenders.
struct PiecePair {
  // Appended when the caller asks for token form.
  char token;
  // Appended for the linear display text.
  char character;
};
constexpr PiecePair kPlusSign{static_cast<char>(TokenPlus), 0x2B};
constexpr PiecePair kOpenBracket{static_cast<char>(TokenOpenBracket), 0x28};
constexpr PiecePair kCloseBracket{static_cast<char>(TokenCloseBracket), 0x29};
// The display character for the negative sign; AppendNegativeSign writes the token instead when
// IsAddToInputCode is non-zero.
constexpr char kCharacterNegativeSign = 0x60;
// Fraction and root glyphs of the linear display text, used only in character form.
constexpr char kFractionGlyph = static_cast<char>(0x93);
constexpr char kRootGlyph = static_cast<char>(0x98);
// The templates in token form: a part closed and the next opened, the last part and the
// template closed, the square root opened, a part closed.
constexpr char kNextPart[] = {PartClose, PartOpen, 0};
// Closes the denominator part and then the whole fraction template.
constexpr char kDenominatorEnd[] = {PartClose, TemplateClose, 0};
constexpr char kSquareRootStart[] = {TokenSquareRoot, PartOpen, 0};
constexpr char kPartEnd[] = {PartClose, 0};

// Group marks need both the separation setup and bit 1 of bSetDispType; either one alone gives
// plain digits.
bool Grouping() {
  return IsSetupSeparationDisp != 0 && (bSetDispType & 0x02) != 0;
}

// The number's digits as AppendNumberText writes them; empty when it cannot be unpacked.
std::array<char, kNumberTextBytes> NumberText(const BcdNumber& number) {
  // Zero-filled, so a number that fails to unpack comes back as an empty string.
  std::array<char, kNumberTextBytes> text{};
  DigitRecord record{};
  if (UnpackNumber(number, record) == 0) return text;
  // Puts the decimal point where the exponent says, so the text is in fixed point and has no
  // exponent part.
  record.point = record.exponent;
  record.count = kNumberDigits;
  record.zero_mode = ZeroModeDrop;
  FormatMantissaText(record, text, Grouping());
  // Forces a terminator into the last byte even when the formatter filled all 20 bytes.
  text.back() = 0;
  return text;
}

// In token form the mark closes the numerator part and opens the next one. In character form it is
// the fraction token when IsAddToInputCode is exactly 1, otherwise the fraction glyph.
std::string_view FractionMark(bool token_form) {
  if (token_form) return kNextPart;
  static constexpr char kForInput[] = {static_cast<char>(TokenFraction), 0};
  static constexpr char kGlyph[] = {kFractionGlyph, 0};
  return IsAddToInputCode == 1 ? kForInput : kGlyph;
}

// The PieceBuffer finds the current end at the first zero byte. A set of pieces that does not fit
// with the terminator leaves the string unchanged. An empty span appends nothing and yields null.
char* AppendPieces(std::span<char> string, std::initializer_list<std::string_view> pieces) {
  PieceBuffer text(string);
  text.AppendAll(pieces);
  return string.empty() ? nullptr : string.data();
}

char* AppendChar(std::span<char> string, char c) {
  // One character plus a terminator, turned into a one-byte piece.
  const char piece[] = {c, 0};
  return AppendPieces(string, {piece});
}

}  // namespace

// Takes no form flag: NumberText's digits are appended as they are. A number that cannot be
// unpacked appends an empty piece, which leaves the string as it was.
char* AppendNumberText(std::span<char> string, const BcdNumber& number) {
  const auto digits = NumberText(number);
  return AppendPieces(string, {digits.data()});
}

char* AppendFractionMark(std::span<char> string, bool tokenForm) {
  return AppendPieces(string, {FractionMark(tokenForm)});
}

// In token form, 3 gives PartClose, PartOpen, '3', PartClose, TemplateClose. In character form it
// gives the fraction mark followed by "3", with nothing closing it.
char* AppendDenominator(std::span<char> string, const BcdNumber& number, bool tokenForm) {
  const auto digits = NumberText(number);
  if (tokenForm) return AppendPieces(string, {FractionMark(true), digits.data(), kDenominatorEnd});
  return AppendPieces(string, {FractionMark(false), digits.data()});
}

// In token form, the square-root token, PartOpen, the digits and PartClose. In character form, the
// root glyph, "(", the digits and ")". Either way all the pieces go in at once or not at all.
char* AppendSquareRoot(std::span<char> string, const BcdNumber& number, bool tokenForm) {
  const auto digits = NumberText(number);
  if (tokenForm) return AppendPieces(string, {kSquareRootStart, digits.data(), kPartEnd});
  static constexpr char kRootOpen[] = {kRootGlyph, 0x28, 0};
  return AppendPieces(string, {kRootOpen, digits.data(), ")"});
}

char* AppendPlusSign(std::span<char> string, bool tokenForm) {
  return AppendChar(string, tokenForm ? kPlusSign.token : kPlusSign.character);
}

char* AppendNegativeSign(std::span<char> string, bool tokenForm) {
  const bool token = tokenForm || IsAddToInputCode != 0;
  return AppendChar(string, token ? static_cast<char>(TokenNegativeSign) : kCharacterNegativeSign);
}

char* AppendOpenBracket(std::span<char> string, bool tokenForm) {
  return AppendChar(string, tokenForm ? kOpenBracket.token : kOpenBracket.character);
}

char* AppendCloseBracket(std::span<char> string, bool tokenForm) {
  return AppendChar(string, tokenForm ? kCloseBracket.token : kCloseBracket.character);
}

// Each pass reopens a PieceBuffer to read the current length and searches only from `from` on.
// Suppose a 3-byte text is '1', mark, '5' and the replacement has 2 bytes. Then at is 1 and the
// kept tail is "5". The text is cut to 1 byte and gets the replacement and "5", so its length
// becomes 4 and from becomes 3. The fit test asks that the new length, Length − 1 + replacement,
// still leaves room for the terminator. Returns 1 once any mark was replaced, even if a later mark
// had to be left.
uint8_t ReplaceExponentMark(std::span<char> tokens, std::string_view replacement) {
  uint8_t replaced = 0;
  std::size_t from = 0;
  for (;;) {
    PieceBuffer text(tokens);
    const auto* bytes = reinterpret_cast<const uint8_t*>(tokens.data());
    const std::span<const uint8_t> rest(bytes + from, text.Length() - from);
    const uint8_t* mark = FindToken(rest, TokenTimesTenMark);
    if (mark == nullptr) return replaced;
    const std::size_t at = static_cast<std::size_t>(mark - bytes);
    std::array<char, kKeptTailBytes> tail{};
    // Everything after the mark up to the terminator.
    const std::string_view kept(tokens.data() + at + 1, text.Length() - at - 1);
    // The tail is kept in a buffer of its own size; a longer one cannot be put back whole.
    if (kept.size() >= tail.size() || text.Length() - 1 + replacement.size() >= tokens.size())
      return replaced;
    // The tail buffer is zero-filled and kept is shorter than it, so tail.data() ends in a
    // terminator.
    std::copy(kept.begin(), kept.end(), tail.begin());
    text.Truncate(at);
    text.AppendAll({replacement, tail.data()});
    replaced = 1;
    // The search resumes after the inserted replacement and never rescans it.
    from = at + replacement.size();
  }
}

}  // namespace fw

/*
 * Turns a token line typed in natural display into its one-line linear form.
 * MakeLinearDefinitionText walks the line element by element. Squares and reciprocals written as
 * powers become single tokens, fraction and index-root tokens disappear, and other template tokens
 * are copied. The part and separator markers around template parts become brackets, commas or
 * joiner tokens. NeedsArgumentBrackets judges a part by what it holds, and NeedsSeparatorBrackets
 * judges a whole fraction-like template by what surrounds it. LinearText gathers the output within
 * the destination's size.
 */
#include "firmware/apps/graph/linear_definition_text.h"

#include <optional>

#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

bool IsTemplateToken(uint8_t token) {
  return TemplateTokenIndex(token) != NoTemplate;
}

bool OwnsBracketedParts(uint8_t token) {
  return token == TokenMixedFraction || token == TokenFraction || token == TokenIndexRoot;
}

// The output, which never takes half a token and keeps room for the terminator.
class LinearText {
 public:
  explicit LinearText(std::span<uint8_t> destination) : out_(destination) {}
  void Put(uint8_t token) { PutToken(&token, 1); }
  // A token that would leave no byte for the terminator is refused whole and marks the text full.
  // Nothing later is appended either, so the output stays a prefix of the full text.
  void PutToken(const uint8_t* bytes, std::size_t length) {
    if (out_.empty() || full_ || size_ + length > out_.size() - 1) {
      full_ = true;
      return;
    }
    for (std::size_t i = 0; i < length; ++i) out_[size_++] = bytes[i];
    last_ = bytes[0];
  }
  void Finish() {
    if (!out_.empty()) out_[size_] = 0;
  }
  bool Empty() const { return size_ == 0; }
  uint8_t Last() const { return last_; }

 private:
  std::span<uint8_t> out_;
  std::size_t size_ = 0;
  uint8_t last_ = 0;
  bool full_ = false;
};

// The element after the 0x1E that closes the template opened by the 0x1D at `open`.
std::optional<std::size_t> MatchingClose(const TokenLine& line, std::size_t open) {
  // Counts nesting from open itself and returns the position of the 0x1E that brings the depth
  // back to zero, or nullopt when the terminator comes first. For example, 0x1D 0x1D 0x1E 0x1E
  // gives the second 0x1E.
  unsigned depth = 0;
  for (std::size_t pos = open; line[pos] != 0; pos = line.Next(pos)) {
    if (line[pos] == TemplateOpen) ++depth;
    if (line[pos] == TemplateClose && --depth == 0) return pos;
  }
  return std::nullopt;
}

std::optional<std::size_t> MatchingOpen(const TokenLine& line, std::size_t close) {
  unsigned depth = 0;
  for (std::optional<std::size_t> pos = close; pos; pos = line.Previous(*pos)) {
    if (line[*pos] == TemplateClose) ++depth;
    if (line[*pos] == TemplateOpen && --depth == 0) return pos;
  }
  return std::nullopt;
}

// The 0xC9 power template with the part "2", or with "-1" (either minus token).
std::size_t PowerShortcut(const TokenLine& line, std::size_t at, uint8_t& token) {
  // Returns how many elements the shortcut replaces, 4 for the exponent 2 or 5 for -1, with its
  // token put in token. Any other exponent returns 0.
  if (line[at] != TokenPower || line[at + 1] != PartOpen) return 0;
  if (line[at + 2] == TokenDigitTwo && line[at + 3] == PartClose) {
    token = TokenSquare;
    return 4;
  }
  if ((line[at + 2] == TokenNegativeSign || line[at + 2] == TokenMinus) && line[at + 3] == TokenDigitOne &&
      line[at + 4] == PartClose) {
    token = TokenReciprocal;
    return 5;
  }
  return 0;
}

}  // namespace

// Returns NotABracketedPart unless at is a part marker of a fraction, mixed fraction or index
// root. A root's index never gets an opening bracket but does get a closing one. Any other part is
// left bare when it is a lone placeholder, one two-byte token from 0xFE01 to 0xFEEE, or a single
// number, and is bracketed when it is empty or holds more. For example, the numerator 12 stays
// bare, while 1+2 becomes (1+2).
uint8_t NeedsArgumentBrackets(const TokenLine& line, std::size_t at) {
  const uint8_t element = line[at];
  if (element != PartOpen && element != PartClose) return NotABracketedPart;
  const std::optional<PartOwner> owner = FindTemplatePartOwner(line, element == PartOpen ? at + 1 : at);
  if (!owner || !OwnsBracketedParts(line[owner->at])) return NotABracketedPart;
  if (line[owner->at] == TokenIndexRoot && owner->part == 1)
    return element == PartOpen ? NoBrackets : BracketsNeeded;
  const std::size_t start =
      element == PartOpen ? at + 1 : owner->at + TemplatePartOffset(line, owner->at, owner->part);
  const std::size_t length = TemplatePartLength(line, start);
  if (length == 0) return BracketsNeeded;
  if (length == 1 && line[start] == EmptyPartPlaceholder) return NoBrackets;
  if (length == 2) {
    const uint16_t token = line.TokenAt(start);
    if (token >= 0xFE01 && token <= 0xFEEE) return NoBrackets;
  }
  if (SkipNumberToken(line, start) == length) return NoBrackets;
  return BracketsNeeded;
}

// A fraction-like template stays unbracketed only when it fills the whole line, when it ends an
// outer template part, or when it sits alone after an opening bracket, a bracketed function or a
// comma and is followed by a closing bracket, a comma or the end. Unmatched markers always get
// brackets.
uint8_t NeedsSeparatorBrackets(const TokenLine& line, std::size_t at) {
  std::optional<std::size_t> open, close;
  if (line[at] == TemplateOpen) {
    open = at;
    close = MatchingClose(line, at);
  } else if (line[at] == TemplateClose) {
    close = at;
    open = MatchingOpen(line, at);
  }
  if (!open || !close) return BracketsNeeded;
  std::optional<std::size_t> owner = line.Previous(*open);
  if (owner && line[*owner] == MixedFractionMark) owner = line.Previous(*owner);
  if (!owner || !OwnsBracketedParts(line[*owner])) return BracketsNeeded;
  const std::optional<std::size_t> before = line.Previous(*owner);
  const std::size_t after = line.Next(*close);
  const uint8_t next = line[after];
  if (!before) return next == 0 ? NoBrackets : BracketsNeeded;
  const uint8_t group = TokenClassGroup(line, *before);
  const bool list_end = next == TokenCloseBracket || next == TokenComma || next == 0;
  switch (group) {
    case ClassPartOpen:
    case ClassPartSeparator: {
      // Inside another template's part, the outer owner decides. Within a fraction, mixed fraction
      // or recurring mark, brackets stay. Within a root, only the index drops them, and only when
      // the template ends it.
      const std::optional<PartOwner> part = FindTemplatePartOwner(line, *owner);
      if (!part) return BracketsNeeded;
      const uint8_t token = line[part->at];
      if (token == TokenMixedFraction || token == TokenRecurringMark || token == TokenFraction)
        return BracketsNeeded;
      if (token == TokenIndexRoot) return part->part == 1 && next == PartClose ? NoBrackets : BracketsNeeded;
      return next == PartSeparator || next == PartClose ? NoBrackets : BracketsNeeded;
    }
    case ClassOpenBracket:
    case ClassBracketFunction:
      return list_end ? NoBrackets : BracketsNeeded;
    case ClassSeparator:
      return line[*before] == TokenComma && list_end ? NoBrackets : BracketsNeeded;
    default:
      return BracketsNeeded;
  }
}

void MakeLinearDefinitionText(std::span<const uint8_t> source, std::span<uint8_t> destination) {
  const TokenLine line(source);
  LinearText out(destination);
  std::size_t at = 0;
  while (line[at] != 0) {
    const uint8_t element = line[at];
    const uint8_t cls = TokenClass(line, at);
    const uint8_t following = line[at + 1];
    // A template token that opens its parts is first checked for a power shortcut. The
    // mixed-fraction token and its mark are skipped, fraction and index-root tokens are dropped,
    // and any other template token is copied.
    if (cls == ClassTemplate &&
        (following == PartOpen || following == TemplateOpen || following == MixedFractionMark)) {
      uint8_t shortcut = 0;
      if (const std::size_t skipped = PowerShortcut(line, at, shortcut); skipped != 0) {
        out.Put(shortcut);
        at += skipped;
        continue;
      }
      if (element == TokenMixedFraction) {
        at += 2;  // the token and its mixed-form mark
        continue;
      }
      if (element != TokenFraction && element != TokenIndexRoot) out.Put(element);
      at = line.Next(at);
      continue;
    }
    switch (element) {
      case PartOpen: {
        // An opening marker outside fraction-like templates gets a bracket unless nothing has been
        // written yet or the last token written is a template token.
        const uint8_t need = NeedsArgumentBrackets(line, at);
        if (need == BracketsNeeded ||
            (need == NotABracketedPart && !out.Empty() && !IsTemplateToken(out.Last())))
          out.Put(TokenOpenBracket);
        break;
      }
      case PartClose: {
        const uint8_t need = NeedsArgumentBrackets(line, at);
        // Between two parts, the first part's closing bracket is written if needed, then any token
        // from TemplateJoinerToken.
        if (following == PartOpen) {
          if (need == BracketsNeeded) out.Put(TokenCloseBracket);
          if (const uint8_t joiner = TemplateJoinerToken(line, at); joiner != 0) out.Put(joiner);
          break;
        }
        if (need == BracketsNeeded) {
          out.Put(TokenCloseBracket);
        } else if (need == NotABracketedPart) {
          const std::optional<PartOwner> owner = FindTemplatePartOwner(line, at);
          // Parts of other templates are closed with a bracket, except a recurring mark's part.
          if (!owner || line[owner->at] != TokenRecurringMark) out.Put(TokenCloseBracket);
        }
        break;
      }
      case PartSeparator:
        out.Put(TokenComma);
        break;
      case TemplateOpen:
        if (NeedsSeparatorBrackets(line, at) == BracketsNeeded) out.Put(TokenOpenBracket);
        break;
      case TemplateClose:
        if (NeedsSeparatorBrackets(line, at) == BracketsNeeded) out.Put(TokenCloseBracket);
        break;
      default: {
        // Any other element is copied at its full token length, so multi-byte tokens stay whole.
        const std::span<const uint8_t> token = line.From(at);
        out.PutToken(token.data(), line.TokenLength(at));
        break;
      }
    }
    at = line.Next(at);
  }
  out.Finish();
}

}  // namespace fw

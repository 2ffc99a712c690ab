// Inserting a key's tokens at the cursor: plain tokens, and in natural input the
// skeletons of the templates with the operands they take in.
#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_line_limits.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

// Bytes of each shape's empty skeleton, less one.
constexpr std::array<std::size_t, 5> kEmptySizeLessOne{3, 5, 8, 7, 12};
// Bytes from the template token to the first part.
constexpr std::array<std::size_t, 5> kHeaderLength{2, 2, 3, 2, 4};

// The new tokens, assembled in the caller's scratch; an overflow refuses the key.
class TokenAssembly {
 public:
  explicit TokenAssembly(std::span<uint8_t> scratch) : scratch_(scratch) {}
  void Add(uint8_t byte) {
    // A byte past the scratch is dropped and only recorded; InsertToken then sees Overflowed and
    // refuses the whole key.
    if (size_ < scratch_.size()) {
      scratch_[size_++] = byte;
    } else {
      overflow_ = true;
    }
  }
  void Add(std::span<const uint8_t> bytes) {
    for (uint8_t byte : bytes) Add(byte);
  }
  // A part's content: captured tokens that begin with a power get a placeholder base.
  void AddPart(std::span<const uint8_t> content) {
    if (content.empty()) {
      Add(EmptyPartPlaceholder);
      return;
    }
    // A power needs a base, so captured content such as "^(2)" becomes placeholder, "^(2)"; an
    // empty part gets only the placeholder.
    if (content.size() >= 2 && content[0] == TokenPower && content[1] == PartOpen) Add(EmptyPartPlaceholder);
    Add(content);
  }
  std::span<const uint8_t> Bytes() const { return scratch_.first(size_); }
  bool Overflowed() const { return overflow_; }

 private:
  std::span<uint8_t> scratch_;
  std::size_t size_ = 0;
  bool overflow_ = false;
};

bool BeginsWithPower(const TokenLine& line, std::size_t at) {
  return line[at] == TokenPower && line[at + 1] == PartOpen;
}

// Cells of the new tokens; the prefixed powers count as the text they stand for.
int NewTokensWidth(std::span<const uint8_t> tokens) {
  static constexpr std::array<uint8_t, 2> natural_exp{TokenEuler, TokenPower};
  static constexpr std::array<uint8_t, 4> exponent{TokenMultiply, 0x31, 0x30, TokenPower};
  // These prefixed powers get fixed widths of 3 and 5 cells instead of the sum of their tokens'
  // cells.
  if (std::ranges::equal(tokens, natural_exp)) return 3;
  if (std::ranges::equal(tokens, exponent)) return 5;
  const TokenLine view(tokens);
  int width = 0;
  for (std::size_t at = 0; at < view.Size(); at = view.Next(at)) width += TokenCells(view, at);
  return width;
}

struct Insertion {
  std::size_t at = 0;        // where the replaced bytes start
  std::size_t captured = 0;  // operand bytes taken into the new tokens
  std::size_t advance = 0;   // cursor from `at`
};

// The skeleton of a template key in natural input; false refuses the key.
bool BuildTemplate(uint16_t key, bool insert_state, const TokenLine& line, std::size_t cursor,
                   TokenAssembly& out, Insertion& insertion) {
  const std::size_t limit = MaxInputLength();
  const bool before_power = BeginsWithPower(line, cursor);
  uint8_t token = static_cast<uint8_t>(key);
  std::array<uint8_t, 3> prefix{};
  std::size_t prefix_size = 0;
  if (key == TokenTimesTenMark) {
    prefix = {TokenMultiply, TokenDigitOne, TokenDigitZero};
    prefix_size = 3;
    token = TokenPower;
  } else if (key == TokenPowerOfE) {
    prefix[0] = TokenEuler;
    prefix_size = 1;
    token = TokenPower;
  }
  std::size_t right = 0;
  if (insert_state || token == TokenPower || token == TokenIndexRoot || token == TokenFraction ||
      token == TokenMixedFraction) {
    // The operand after the cursor is measured with the original key, before the switch below
    // turns square, cube and reciprocal into powers, which drop it again.
    right = MeasureOperand(line, cursor, insert_state, false).length;
    // Capped so the captured bytes never run past the terminator.
    right = std::min(right, line.Size() - cursor);
  }
  std::array<uint8_t, 2> prefill{};
  std::size_t prefill_size = 0;
  std::size_t advance = 0;
  bool fixed_advance = false;
  switch (token) {
    case TokenSquare:
    case TokenCube:
      prefill[0] = token == TokenSquare ? 0x32 : 0x33;
      prefill_size = 1;
      token = TokenPower;
      right = 0;
      // Square and cube fill the exponent, so the cursor lands 4 bytes on, past the finished
      // power, and nothing to the right is taken in.
      advance = 4;
      fixed_advance = true;
      break;
    case TokenReciprocal:
      prefill = {TokenNegativeSign, 0x31};
      prefill_size = 2;
      token = TokenPower;
      right = 0;
      advance = 5;
      fixed_advance = true;
      break;
    case TokenCubeRoot:
      prefill[0] = 0x33;
      prefill_size = 1;
      token = TokenIndexRoot;
      advance = 6;
      fixed_advance = true;
      break;
    default:
      break;
  }
  const std::array<uint8_t, 1> token_byte{token};
  const uint8_t shape = TemplateShapeOf(TokenLine(token_byte), 0);
  // A token that has no template shape refuses the key.
  if (shape >= kEmptySizeLessOne.size()) return false;
  if (!fixed_advance) advance = kHeaderLength[shape];
  // The cursor lands inside the exponent part: for ×10 the three prefix bytes, the power and its
  // opener give 5; for e the prefix, power and opener give 3.
  if (key == TokenTimesTenMark) advance = 5;
  if (key == TokenPowerOfE) advance = 3;

  const bool base_placeholder = prefix_size == 0 && token == TokenPower && IsAtOperandStart(line, cursor);
  // A bare power at the start of an operand gets a placeholder base, and the cursor stays on that
  // placeholder.
  if (base_placeholder) advance = 0;
  const std::size_t fixed = kEmptySizeLessOne[shape] + (base_placeholder ? 1 : 0) + (before_power ? 1 : 0);
  // fixed counts the skeleton bytes less one, plus the extra base placeholder, plus the
  // placeholder AddPart prepends when a power follows. For example, shape 0 with a 10-byte right
  // operand needs 3 + 10 = 13 to stay below the limit.
  if (fixed + right >= limit) return false;

  std::size_t left = 0;
  std::size_t start = cursor;
  // Only shapes 2 and 4 take in a value ending before the cursor, as their first part; the cube
  // root keeps its prefilled index there.
  const bool takes_left = (shape == 2 || shape == 4) && key != TokenCubeRoot;
  if (takes_left && ValueEndsBefore(line, cursor)) {
    start = OperandStartBefore(cursor);
    left = cursor - start;
    if (left == 0) return false;
    const std::size_t left_power = BeginsWithPower(line, start) ? 1 : 0;
    if (fixed + left + left_power + right >= limit) return false;
    // The cursor skips the header, the moved left operand, the closer and next opener (the 2), and
    // a prepended base placeholder. For shape 2 with a 3-byte left operand that is 3 + 3 + 2 = 8,
    // the first byte of the second part.
    advance += left + 2 + left_power;
  }
  const std::span<const uint8_t> left_part = line.Bytes().subspan(start, left);
  const std::span<const uint8_t> right_part = line.Bytes().subspan(cursor, right);
  const std::span<const uint8_t> prefilled(prefill.data(), prefill_size);

  out.Add(std::span<const uint8_t>(prefix.data(), prefix_size));
  if (base_placeholder) out.Add(EmptyPartPlaceholder);
  out.Add(token);
  switch (shape) {
    case 0:
      out.Add(PartOpen);
      out.AddPart(prefill_size != 0 ? prefilled : right_part);
      out.Add(PartClose);
      break;
    case 1: {
      // log( takes the operand as its argument, in the second part; d/dx( in the first.
      const bool second = token == TokenLogarithm;
      out.Add(PartOpen);
      out.AddPart(second ? std::span<const uint8_t>{} : right_part);
      out.Add(PartSeparator);
      out.AddPart(second ? right_part : std::span<const uint8_t>{});
      out.Add(PartClose);
      break;
    }
    case 2:
      out.Add(TemplateOpen);
      out.Add(PartOpen);
      out.AddPart(prefill_size != 0 ? prefilled : left_part);
      out.Add(PartClose);
      out.Add(PartOpen);
      out.AddPart(right_part);
      out.Add(PartClose);
      out.Add(TemplateClose);
      break;
    case 3:
      out.Add(PartOpen);
      out.AddPart(right_part);
      for (int part = 1; part < 3; ++part) {
        out.Add(PartSeparator);
        out.Add(EmptyPartPlaceholder);
      }
      out.Add(PartClose);
      break;
    default:  // 4: whole part, numerator, denominator
      out.Add(MixedFractionMark);
      out.Add(TemplateOpen);
      out.Add(PartOpen);
      out.AddPart(left_part);
      out.Add(PartClose);
      out.Add(PartOpen);
      out.AddPart(left != 0 ? right_part : std::span<const uint8_t>{});
      out.Add(PartClose);
      out.Add(PartOpen);
      // Without a left operand the whole part and numerator stay empty and the captured right
      // operand becomes the denominator.
      out.AddPart(left != 0 ? std::span<const uint8_t>{} : right_part);
      out.Add(PartClose);
      out.Add(TemplateClose);
      break;
  }
  // The replacement starts at the left operand, so both captured operands are overwritten by the
  // assembled template.
  insertion = Insertion{start, left + right, advance};
  return true;
}

}  // namespace

void InsertToken(uint8_t template_flag, uint16_t key, std::span<uint8_t> scratch) {
  // Key 0 is ignored outright and leaves LastCode untouched.
  if (key == 0) return;
  const bool natural = IsMathInput();
  const bool insert_state = (KEY_MODIFY & 0x80) != 0;
  // In natural input a key always ends the insert state, clearing both the insert and shift bits.
  if (natural && insert_state) KEY_MODIFY = static_cast<uint8_t>(KEY_MODIFY & ~0x88);

  const TokenLine line = EditedLine();
  const std::size_t length = line.Size();
  const std::size_t cursor = ClampedCursor();
  // ×10 becomes a template only when Setup_dispEXPI is 0; otherwise it is inserted as its single
  // token.
  const bool exponent_key = key == TokenTimesTenMark && Setup_dispEXPI == 0;

  std::array<uint8_t, 4> key_tokens{static_cast<uint8_t>(key)};
  std::size_t key_size = 1;
  if (key >= 0x100) {
    // A two-byte key is stored high byte first, as on the line.
    key_tokens = {static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key)};
    key_size = 2;
  } else if (exponent_key) {
    key_tokens = {TokenMultiply, 0x31, 0x30, TokenPower};
    key_size = 4;
  } else if (key == TokenPowerOfE) {
    key_tokens = {TokenEuler, TokenPower};
    key_size = 2;
  }
  const std::span<const uint8_t> plain(key_tokens.data(), key_size);

  ClearEditHints();
  TokenAssembly out(scratch);
  Insertion insertion{cursor, 0, key_size};
  const bool template_key = template_flag != 0 || exponent_key || key == TokenPowerOfE;
  if (!natural) {
    out.Add(plain);
  } else {
    SaveUndoCopy();
    // The cursor and key are recorded before the edit, so that an immediate DEL can turn into UNDO
    // and return the line and the cursor.
    bCursolPosLast = static_cast<uint8_t>(cursor);
    LastCode = key;
    if (!template_key) {
      out.Add(plain);
      const bool power_follows = BeginsWithPower(line, cursor) ||
                                 (line[cursor] == EmptyPartPlaceholder && BeginsWithPower(line, cursor + 1));
      if (power_follows) {
        // A power needs a base: a token that cannot be one leaves a placeholder for it.
        const uint8_t group = TokenClassGroup(TokenLine(out.Bytes()), 0);
        // A bracket opener, a part opener or separator, or any group from ClassSeparator up cannot
        // serve as the power's base, so a placeholder is appended after it.
        if (group == ClassOpenBracket || group == ClassBracketFunction || group == ClassPartOpen ||
            group == ClassPartSeparator || group >= ClassSeparator) {
          out.Add(EmptyPartPlaceholder);
        }
        // natCountMax 0 drops the incremental layout hints, so the line is laid out anew.
        natCountMax = 0;
      } else if (natCountMax != 0 && NeedsFullLayout(TokenLine(out.Bytes()), 0)) {
        natCountMax = 0;
      }
    } else {
      natCountMax = 0;
      if (!BuildTemplate(key, insert_state, line, cursor, out, insertion)) {
        LastCode = 0;
        return;
      }
    }
  }

  // Linear overwrite replaces the token under the cursor, except at the end of the line where it
  // simply appends.
  const bool overwrite = !natural && insert_state && cursor < length;
  const bool on_placeholder =
      natural && line[insertion.at] == EmptyPartPlaceholder && insertion.captured == 0;
  const std::size_t replaced = overwrite || on_placeholder ? line.TokenLength(insertion.at) : 0;
  const std::size_t new_length = length + out.Bytes().size() - insertion.captured - replaced;
  // Both the mode's limit (less one for the terminator) and the buffer's 199 bytes must hold; a
  // refused key leaves the line and the cursor as they were and LastCode 0.
  if (out.Overflowed() || new_length > static_cast<std::size_t>(MaxInputLength()) - 1 ||
      new_length > kInputLineCapacity) {
    LastCode = 0;
    return;
  }
  if (natCountMax != 0) {
    const int replaced_width = replaced != 0 ? TokenCells(line, insertion.at) : 0;
    const int following_width = replaced != 0 ? TokenCells(line, insertion.at + replaced) : 0;
    const int width = NewTokensWidth(out.Bytes()) - replaced_width;
    // For example, inserting a one-cell token with nothing replaced gives hints 1, 1, 1. When a
    // placeholder is replaced, its width is subtracted and the next token's width is added to the
    // cursor shift.
    SetEditHints(static_cast<int>(new_length) - static_cast<int>(length), width, width + following_width);
  }
  ReplaceLineBytes(insertion.at, insertion.captured + replaced, out.Bytes());
  // Capped at the new length, so the cursor never passes the terminator.
  bCursolPos = static_cast<uint8_t>(std::min(insertion.at + insertion.advance, new_length));
  if (natural && (exponent_key || key == TokenPowerOfE)) ResetLayoutState(LayoutPassMeasureKeep);
}

}  // namespace fw

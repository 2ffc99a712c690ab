// A number put back into the input line as tokens (as shown, or whole for editing it), and a
// number shown alone on the bottom line of the page.

#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

constexpr uint8_t kGroupingBit = 0x02;
constexpr uint8_t kCodeNoValue = 13;
constexpr uint8_t kLineGrey = 3;
constexpr int kScreenWidth = 192;
constexpr int kScreenHeight = 64;
constexpr std::size_t kLineTextBytes = 64;

// "x10^(" written out: natural input opens the exponent's part, linear input closes the
// bracket after the exponent.
constexpr std::string_view kPowerFormNatural =
    "\xA8"
    "10\xC9\x1A";
constexpr std::string_view kPowerFormLinear =
    "\xA8"
    "10\xC9";

// A number given back whole is written out without an exponent from 10^-2 up, as the first
// Norm form shows it, and up to its last digit when that lies beyond the tenth place.
constexpr int kLowestPlainExponent = -2;
constexpr int kPlainPlaces = 10;
// A fraction is asked for as an improper one, so that a line reads the same under every
// fraction setting.
constexpr uint8_t kImproperFractionKind = 11;

int SignificantDigits(const DigitRecord& record) {
  int count = BcdDigits;
  while (count > 1 && record.digits[static_cast<std::size_t>(count - 1)] == 0) --count;
  return count;
}

// Every digit the number holds; a degree-marked number keeps its mark as the degree token.
// The exponent stays the literal's own mark whatever the times-ten key types: the power
// form would be a calculation, the mark is the number itself. Another flagged form (a root
// form) writes nothing.
void WriteEveryDigit(BcdNumber number, std::span<char> tokens) {
  const bool sexagesimal = BcdFlagNibble(number[0]) == BcdCarriedMark;
  if (sexagesimal) number[0] = static_cast<uint8_t>(number[0] & ~BcdCarriedFlag);
  DigitRecord record{};
  if (UnpackNumber(number, record) == 0) return;
  const bool plain = record.exponent >= kLowestPlainExponent &&
                     record.exponent < std::max(kPlainPlaces, SignificantDigits(record));
  record.point = plain ? record.exponent : 0;
  record.count = BcdDigits;
  record.zero_mode = ZeroModeDrop;
  FormatMantissaText(record, tokens, false);
  if (!plain) FormatExponentText(record, tokens);
  if (sexagesimal) TextWriter(tokens).Put(TokenSexagesimalMark);
}

void WriteFraction(const BcdNumber& number, std::span<char> tokens) {
  std::array<uint8_t, ResultRecordBytes> value{};
  std::copy(number.begin(), number.end(), value.begin());
  FormatExactResult(tokens, value, 0, IsMathInput(), 0, kImproperFractionKind);
}

}  // namespace

std::size_t FormatNumberForInput(const BcdNumber& number, std::span<char> tokens) {
  if (!tokens.empty()) tokens[0] = 0;
  if (number[0] >= BcdSpecialLead) return 0;
  uint8_t kept = StateConve >> 4;
  if (kept >= 0x0E) kept = 0;
  StateConve = static_cast<uint8_t>((StateConve & 0xF0) | kept);

  const uint8_t saved_input_code = IsAddToInputCode;
  const uint8_t saved_display_type = bSetDispType;
  IsAddToInputCode = 1;
  bSetDispType = static_cast<uint8_t>(bSetDispType & ~kGroupingBit);
  FormatNumberText(number, tokens, 0);
  IsAddToInputCode = saved_input_code;
  bSetDispType = saved_display_type;

  if (Setup_dispEXPI == 0) {
    const bool natural = IsMathInput();
    if (ReplaceExponentMark(tokens, natural ? kPowerFormNatural : kPowerFormLinear) != 0)
      TextWriter(tokens).Put(natural ? PartClose : TokenCloseBracket);
  }
  return StrLenOrZero(tokens.data());
}

std::size_t FormatStoredNumberForInput(const BcdNumber& number, std::span<char> tokens) {
  if (!tokens.empty()) tokens[0] = 0;
  if (number[0] >= BcdSpecialLead) return 0;
  const uint8_t saved_input_code = IsAddToInputCode;
  const uint8_t saved_display_type = bSetDispType;
  IsAddToInputCode = 1;
  bSetDispType = static_cast<uint8_t>(bSetDispType & ~kGroupingBit);
  if (BcdFlagNibble(number[0]) == BcdFractionForm)
    WriteFraction(number, tokens);
  else
    WriteEveryDigit(number, tokens);
  IsAddToInputCode = saved_input_code;
  bSetDispType = saved_display_type;
  return StrLenOrZero(tokens.data());
}

std::size_t LoadNumberIntoInputLine(const BcdNumber& number) {
  std::array<char, kInputLineCapacity + 1> tokens{};
  const std::size_t length = FormatStoredNumberForInput(number, tokens);
  std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
  std::copy_n(reinterpret_cast<const uint8_t*>(tokens.data()), length, emu::INPUTBUFTOP.Data());
  return length;
}

void DrawNumberLine(const BcdNumber& number) {
  IsAddToInputCode = 0;
  std::array<char, kLineTextBytes> text{};
  const uint8_t code = FormatNumberText(number, text, 0);
  StateConve = static_cast<uint8_t>((StateConve & 0x0F) | (code << 4));

  const int top = kScreenHeight - bFontSize;
  FillRect(0, top, kScreenWidth, bFontSize, 0);
  const uint8_t saved_grey = GradationType;
  GradationType = kLineGrey;
  StripEndMark(text);
  const std::string_view shown(text.data());
  const int cell = IsENGFormat != 0 ? FontCellWidth() : 0;
  DrawString(kScreenWidth - cell - TextWidth(shown), top, shown);
  if (IsENGFormat != 0) DrawValueCursorMark(top);
  GradationType = saved_grey;
}

void ResetResultView() {
  StateConve = IsMathOutput() && IsSetupMathLineOUT == 0 ? kCodeNoValue : 0;
  IsResScrol = 0;
  ComplexDispState = 0;
}

}  // namespace fw

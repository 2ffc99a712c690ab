// One number as text under the display setup: the choice between the special, verify,
// sexagesimal, base-N, exact and decimal texts, and the three decimal forms.

#include "firmware/system/calc/number_format.h"

#include <algorithm>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_form_routines.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr std::string_view kErrorText = "ERROR";
constexpr uint8_t kKindNoValue = 13;
constexpr uint8_t kDisplayFix = 8;
constexpr uint8_t kDisplaySci = 9;
constexpr uint8_t kDisplayNorm2 = 4;
constexpr uint8_t kSignificantDigits = 10;
constexpr uint8_t kMaxFigures = 9;  // a larger SETUP_FIG from a loaded memory reads as 9
constexpr uint8_t kCodeFirstForm = 2;
constexpr uint8_t kCodeDecimal = 10;
constexpr uint8_t kCodeNoValue = 13;
constexpr uint8_t kShortWidth = 12;

// The low nibble of StateConve is the conversion code of the form now shown. The high nibble is a
// kept code that FormatNumberText reads back when the current code is 11 or above.
uint8_t ConversionCode() {
  return StateConve & 0x0F;
}

// Only the low nibble is replaced, so the kept code in the high nibble survives.
void SetConversionCode(uint8_t code) {
  StateConve = static_cast<uint8_t>((StateConve & 0xF0) | (code & 0x0F));
}

void ClearText(std::span<char> text) {
  if (!text.empty()) text[0] = 0;
}

void WriteText(std::span<char> text, std::string_view words) {
  ClearText(text);
  TextWriter(text).Put(words);
}

// A lead byte at or above BcdSpecialLead marks a special value, and its low nibble is the kind.
// FormatNumberText leaves the text empty for kind 13 and writes the error text for any other kind.
bool IsSpecial(const BcdNumber& number) {
  return number[0] >= BcdSpecialLead;
}

// Only the mantissa nibbles are read, from byte 0's low nibble up to the exponent bytes, so a zero
// counts as zero whatever its exponent.
bool IsZero(const BcdNumber& number) {
  return (number[0] & 0x0F) == 0 &&
         std::all_of(number.begin() + 1, number.begin() + BcdExponentLow, [](uint8_t b) { return b == 0; });
}

// The number rounded to `keep` significant digits; the number itself when the rounding
// fails.
BcdNumber Rounded(const BcdNumber& number, int keep) {
  BcdNumber copy = number;
  // The routine is given one more than the clamped digit count, so keep 10 passes 11. A nonzero
  // answer from it means the unrounded number is kept.
  const int argument = std::clamp(keep, 0, static_cast<int>(BcdDigits)) + 1;
  if (emu::CallBcdRoundDigits(static_cast<uint8_t>(argument), copy.data()) != 0) return number;
  return copy;
}

// Unpacks for a decimal form; a number the writers cannot read gives the error text.
bool UnpackOrError(const BcdNumber& number, DigitRecord& record, std::span<char> text) {
  // UnpackNumber answers 0 for a flagged or unreadable number. The text then becomes the error
  // text and the caller stops.
  if (UnpackNumber(number, record) != 0) return true;
  WriteText(text, kErrorText);
  return false;
}

void WriteWithExponent(DigitRecord& record, std::span<char> text, bool grouping) {
  FormatMantissaText(record, text, grouping);
  FormatExponentText(record, text);
}

void WriteExponentForm(DigitRecord& record, uint8_t count, std::span<char> text, bool grouping) {
  // Point 0 puts the mark after the first digit, as d1.d2d3..., and trailing zeros are dropped
  // before the exponent is appended.
  record.point = 0;
  record.count = count;
  record.zero_mode = ZeroModeDrop;
  WriteWithExponent(record, text, grouping);
}

// The digits the plain Norm form writes for a number whose first digit is at 10^e: ten, or
// as many as eleven places after the point hold.
int PlainPlaces(int e) {
  // Example: e = -5 gives 7 digits, written as 0.0000 and then seven digits, eleven places in all.
  // For e = -2 the result is 10, the same as for any e at or above 0.
  return e >= 0 ? kSignificantDigits : e + 12;
}

void WriteNormForm(const BcdNumber& number, std::span<char> text, bool grouping, int lower_limit) {
  ClearText(text);
  DigitRecord record{};
  if (!UnpackOrError(Rounded(number, kSignificantDigits), record, text)) return;
  const int e = record.exponent;
  // The plain form covers a leading digit from 10^lower_limit up to 10^9, which is ten integer
  // digits at most. Outside that range, or while conversion code 2 is shown, the exponent form is
  // used. Example: 0.001 has e = -3, below Norm 1's limit of -2, so it gets an exponent; under
  // Norm 2's limit of -9 it stays plain.
  if (e >= lower_limit && e < 10 && ConversionCode() != kCodeFirstForm) {
    // Below 10^-2 the eleven places hold fewer than ten digits: the last one shown is
    // rounded there, not cut from the ten-digit rounding. A carry makes a power of ten,
    // whose digits the place count no longer matters to.
    const int shown = PlainPlaces(e);
    if (shown < kSignificantDigits && !UnpackOrError(Rounded(number, shown), record, text)) return;
    // Point and count are taken from the exponent after any re-rounding, so a carry that raises
    // the exponent moves the point with it.
    record.point = record.exponent;
    record.count = static_cast<uint8_t>(PlainPlaces(record.exponent));
    record.zero_mode = ZeroModeDrop;
    FormatMantissaText(record, text, grouping);
    return;
  }
  // Eleven digits are asked for from a ten-digit rounding, so the eleventh is zero and is dropped
  // with the other trailing zeros.
  WriteExponentForm(record, 11, text, grouping);
}

uint8_t Figures() {
  return std::min<uint8_t>(SETUP_FIG, kMaxFigures);
}

bool IsForced() {
  // A forced number skips the engineering and exact forms and is written by FormatNumberShort at
  // width 12.
  return (StateInputSub & InputSubOutcomeBit) != 0 || IsMode4BEntry();
}

}  // namespace

void FormatNormText(const BcdNumber& number, std::span<char> text, bool grouping) {
  // SETUP_DISP 4 selects the second Norm form, whose lower limit is 10^-9; every other value uses
  // 10^-2.
  WriteNormForm(number, text, grouping, SETUP_DISP == kDisplayNorm2 ? -9 : -2);
}

void FormatFixText(const BcdNumber& number, std::span<char> text, bool grouping) {
  ClearText(text);
  const int f = Figures();
  DigitRecord record{};
  if (!UnpackOrError(number, record, text)) return;
  // A zero writes 0, the mark and f zeros: Fix 2 gives 0.00, and Fix 0 gives 0 followed by the
  // mark.
  if (record.digits[0] == 0) {
    record.count = static_cast<uint8_t>(f + 1);
    record.zero_mode = ZeroModeKeepMark;
    FormatMantissaText(record, text, grouping);
    return;
  }
  // Keep the integer digits plus f places, at most ten. For example, 123.456 under Fix 2 has e = 2
  // and keep 5, and rounds to 123.46. A number below the last fixed place makes keep negative, and
  // it is raised to 0.
  const int keep = std::min(record.exponent + 1 + f, static_cast<int>(kSignificantDigits));
  if (!UnpackOrError(Rounded(number, std::max(keep, 0)), record, text)) return;
  const int e = record.exponent;
  // Eleven or more integer digits, or conversion code 2, take the exponent form with ten digits.
  if (e >= 10 || ConversionCode() == kCodeFirstForm) {
    WriteExponentForm(record, 10, text, grouping);
    return;
  }
  // Here the rounded value starts below the last fixed place, so the sign is cleared and the point
  // leaves f zeros after the mark. Example: f = 2, e = -4 gives point -3 and count 0, so the text
  // is 0.00.
  if (e + f < 0) {
    record.sign = 0;
    record.point = static_cast<int16_t>(-f - 1);
  } else {
    record.point = static_cast<int16_t>(e);
  }
  // The integer digits and f places are written, capped at ten, and the mark follows even a bare
  // integer.
  record.count =
      static_cast<uint8_t>(f + 1 < -e ? 0 : std::min(e + 1 + f, static_cast<int>(kSignificantDigits)));
  record.zero_mode = ZeroModeKeepMark;
  FormatMantissaText(record, text, grouping);
}

void FormatSciText(const BcdNumber& number, std::span<char> text, bool grouping) {
  ClearText(text);
  // Fig 0 means ten digits; otherwise Fig digits are used, capped at 9. ZeroModeKeep writes
  // trailing zeros, so 2 under Sci 4 becomes 2.000 with its exponent.
  const uint8_t n = SETUP_FIG == 0 ? kSignificantDigits : Figures();
  DigitRecord record{};
  if (!UnpackOrError(Rounded(number, n), record, text)) return;
  record.point = 0;
  record.count = n;
  record.zero_mode = ZeroModeKeep;
  WriteWithExponent(record, text, grouping);
}

uint8_t FormatNumberText(const BcdNumber& number, std::span<char> text, uint8_t kind) {
  ClearText(text);
  // Grouping and engineering each need their setup flag plus a bit of bSetDispType: bit 1 for
  // grouping, bit 0 for engineering.
  const bool grouping = IsSetupSeparationDisp != 0 && (bSetDispType & 0x02) != 0;
  const bool engineering = IsSetupENGDisp != 0 && (bSetDispType & 0x01) != 0;

  if (IsSpecial(number)) {
    if ((number[0] & 0x0F) != kKindNoValue) WriteText(text, kErrorText);
    return 0;
  }
  if (MODE_Main == ModeBaseN) {
    std::array<uint8_t, emu::BaseNTextBytes> digits{};
    emu::CallFormatBaseNDigits(ResultFormRoutines.base_n_digits, number.data(), digits.data(),
                               grouping ? 1 : 0);
    CopyText(text, reinterpret_cast<const char*>(digits.data()));
    return 0;
  }
  // In the verify state of the calculation and complex modes, the result is a message: False for a
  // zero mantissa, True for anything else.
  if (IsVerify != 0 && (MODE_Main == ModeCalculation || MODE_Main == ModeComplex)) {
    ClearText(text);
    TextWriter(text).Put(GetMessage(IsZero(number) ? MessageFalse : MessageTrue));
    return 0;
  }
  // Code 1 means the degree text was written. Any other code becomes the conversion code and the
  // path goes on.
  if (UsesSexagesimalForm(number)) {
    const uint8_t code = FormatSexagesimalText(number, text, grouping);
    if (code == 1) return 1;
    SetConversionCode(code);
    IsResScrol = 0;
  }

  BcdNumber copy = number;
  emu::CallBcdDropFlag(copy.data());
  const bool forced = IsForced();
  // This path writes no digits. It reports the conversion code, with 13 reported as 10.
  if (engineering && !forced && kind != 2 && kind != 5) {
    emu::CallBcdClearFlagNormalize(copy.data());
    const uint8_t code = ConversionCode();
    return code == kCodeNoValue ? kCodeDecimal : code;
  }

  const uint8_t code = ConversionCode();
  // The exact form is tried when the code lies outside 2-10 and the number is not forced, and
  // always in the two-part input state. The number fills the first half of a two-number record
  // whose second half stays zero, and any answer other than ExactDecimalOnly is returned.
  if (((code < kCodeFirstForm || code > kCodeDecimal) && !forced) ||
      StateInputSub == InputSubTwoParts) {
    std::array<uint8_t, ResultRecordBytes> pair{};
    std::copy(copy.begin(), copy.end(), pair.begin());
    const bool token_form = IsAddToInputCode != 0 || FcdShift != 0;
    const uint8_t answer = FormatExactResult(text, pair, 0, token_form, 0, code);
    if (answer != ExactDecimalOnly) return answer;
    ClearText(text);
  }

  emu::CallBcdClearFlagNormalize(copy.data());
  // A code of 11 or more is settled from the kept high nibble: 1 retries the degree text, and 2-9
  // becomes the current code.
  if (ConversionCode() >= 11) {
    const uint8_t kept = StateConve >> 4;
    if (kept == 1) {
      if (FormatSexagesimalText(copy, text, grouping) == 1) return 1;
      ClearText(text);
    } else if (kept >= 2 && kept <= 9) {
      SetConversionCode(kept);
    }
    IsResScrol = 0;
  }

  if (forced) {
    FormatNumberShort(copy, text, kShortWidth, 0);
    return kCodeDecimal;
  }
  // SETUP_DISP 8 is Fix, 9 is Sci, and every other value is a Norm form.
  if (SETUP_DISP == kDisplayFix) {
    FormatFixText(copy, text, grouping);
  } else if (SETUP_DISP == kDisplaySci) {
    FormatSciText(copy, text, grouping);
  } else {
    FormatNormText(copy, text, grouping);
  }
  // Codes above 10 are reported as 10, the decimal code.
  const uint8_t shown = ConversionCode();
  return shown <= kCodeDecimal ? shown : kCodeDecimal;
}

}  // namespace fw

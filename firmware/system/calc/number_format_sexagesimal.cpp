// Degrees, minutes and seconds: the text of a number carrying the sexagesimal mark, or of
// any number while that form is asked for.
//
// The fraction of the degrees is worked as a whole number of units of 10^-24, wide enough
// for the 23 digits a number holds below its integer part of at most six digits.

#include <array>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/text/charset.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

using Wide = unsigned __int128;

constexpr int kFractionPlaces = 24;
constexpr int kMaxDegreeDigits = 6;
constexpr int kShownDigits = 10;
constexpr uint8_t kAnswerWritten = 1;
constexpr uint8_t kAnswerTooLarge = 10;
constexpr uint8_t kSexagesimalCode = 1;
constexpr uint8_t kCodeNoValue = 13;
constexpr uint8_t kMinuteMark = 0x27;

Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

std::string Decimal(uint64_t value) {
  return std::to_string(value);
}

struct Marks {
  std::array<uint8_t, 2> degree;
  std::array<uint8_t, 2> minute;
  std::array<uint8_t, 2> second;
};

Marks CurrentMarks() {
  if (IsAddToInputCode != 0) return {{0xDC, 0}, {0xDC, 0}, {0xDC, 0}};
  if (FcdShift != 0) return {{0xD9, 0}, {0xFB, 0x3D}, {0xFB, 0x3E}};
  return {{kCharDegreeMark, 0}, {kMinuteMark, 0}, {kCharSecondsMark, 0}};
}

void PutMark(TextWriter& out, const std::array<uint8_t, 2>& mark) {
  if (mark[1] != 0) {
    out.PutPair(mark[0], mark[1]);
  } else {
    out.Put(mark[0]);
  }
}

void PutGrouped(TextWriter& out, const std::string& digits, bool grouping) {
  for (std::size_t i = 0; i < digits.size(); ++i) {
    out.Put(static_cast<uint8_t>(digits[i]));
    const std::size_t left = digits.size() - 1 - i;
    if (grouping && left > 0 && left % 3 == 0) out.Put(DigitGroupMark);
  }
}

}  // namespace

bool UsesSexagesimalForm(const BcdNumber& number) {
  const uint8_t code = StateConve & 0x0F;
  if (code == kSexagesimalCode) return true;
  const bool engineering = IsSetupENGDisp != 0 && (bSetDispType & 0x01) != 0;
  const bool plain_code = code == 0 || (code == kCodeNoValue && (StateConve >> 4) == 0);
  return BcdFlagNibble(number[0]) == BcdCarriedMark && plain_code && !engineering;
}

uint8_t FormatSexagesimalText(const BcdNumber& number, std::span<char> text, bool grouping) {
  BcdNumber copy = number;
  emu::CallBcdClearFlagNormalize(copy.data());
  DigitRecord record{};
  if (UnpackNumber(copy, record) == 0 || record.exponent >= kMaxDegreeDigits) return kAnswerTooLarge;

  // Integer part and fraction (in units of 10^-24) from the digits.
  uint64_t degrees = 0;
  Wide fraction = 0;
  if (record.digits[0] != 0) {
    for (int i = 0; i < static_cast<int>(BcdDigits); ++i) {
      const int place = record.exponent - i;  // the digit's power of ten
      const uint8_t d = record.digits[static_cast<std::size_t>(i)];
      if (place >= 0) {
        degrees = degrees * 10 + d;
      } else if (-place <= kFractionPlaces) {
        fraction += d * PowerOfTen(kFractionPlaces + place);
      }
    }
  }
  const Wide unit = PowerOfTen(kFractionPlaces);
  uint64_t minutes = static_cast<uint64_t>(fraction * 60 / unit);
  const Wide seconds = fraction * 60 % unit * 60;  // in units of 10^-24 seconds

  // The seconds get the places the degrees and minutes leave of ten digits, rounded half up.
  const uint64_t whole_seconds = static_cast<uint64_t>(seconds / unit);
  const int used =
      static_cast<int>(Decimal(degrees).size() + Decimal(minutes).size() + Decimal(whole_seconds).size());
  const int places = std::max(0, kShownDigits - used);
  const Wide step = PowerOfTen(kFractionPlaces - places);
  uint64_t scaled = static_cast<uint64_t>((seconds + step / 2) / step);  // seconds x 10^places
  const uint64_t minute_in_scaled = 60 * static_cast<uint64_t>(PowerOfTen(places));
  if (scaled >= minute_in_scaled) {
    scaled -= minute_in_scaled;
    ++minutes;
  }
  if (minutes >= 60) {
    minutes -= 60;
    ++degrees;
  }

  std::string second_text = Decimal(scaled);
  if (places > 0) {
    if (second_text.size() <= static_cast<std::size_t>(places))
      second_text.insert(0, static_cast<std::size_t>(places) + 1 - second_text.size(), '0');
    std::string whole = second_text.substr(0, second_text.size() - static_cast<std::size_t>(places));
    std::string part = second_text.substr(second_text.size() - static_cast<std::size_t>(places));
    while (!part.empty() && part.back() == '0') part.pop_back();
    second_text = part.empty() ? whole : whole + '\x01' + part;  // the mark goes in below
  }

  if (!text.empty()) text[0] = 0;
  TextWriter out(text);
  const Marks marks = CurrentMarks();
  if (record.sign != 0)
    out.Put(IsAddToInputCode != 0 || FcdShift != 0 ? TokenNegativeSign
                                                   : NegativeSignChar);
  PutGrouped(out, Decimal(degrees), grouping);
  PutMark(out, marks.degree);
  out.Put(Decimal(minutes));
  PutMark(out, marks.minute);
  const uint8_t point = IsAddToInputCode != 0 || IsSetupDOT != 0 ? '.' : ',';
  for (const char c : second_text) out.Put(c == '\x01' ? point : static_cast<uint8_t>(c));
  PutMark(out, marks.second);
  return kAnswerWritten;
}

}  // namespace fw

// The result of a calculation on the bottom band of the page: its text in the form the
// conversion state asks for, laid out naturally or drawn as one right-aligned line, and
// handed to the host as the report text.

#include "firmware/system/calc/result_display.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/linear_layout.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/host_report.h"

namespace fw {

namespace {

constexpr std::size_t kTextBytes = 200;
constexpr uint8_t kFormDecimal = 10;
constexpr uint8_t kFormUnchosenNatural = 13;  // what ResetResultView leaves with natural output
constexpr uint8_t kShortWidth = 12;
constexpr uint8_t kImaginaryGlyph = 0x82;  // the character of the imaginary unit
constexpr uint8_t kAngleGlyph = 0x84;      // the angle sign of the polar form
constexpr uint8_t kLineGrey = 3;
constexpr int kScreenWidth = 192;
constexpr int kScreenHeight = 64;

using Text = std::array<char, kTextBytes>;

BcdNumber PartOf(std::span<const uint8_t, ResultRecordBytes> result, std::size_t part) {
  BcdNumber number{};
  std::copy_n(result.begin() + static_cast<std::ptrdiff_t>(part * BcdBytes), BcdBytes, number.begin());
  return number;
}

std::size_t Length(const Text& text) {
  return StrLenOrZero(text.data());
}

// Takes the end mark off the end of an exact text; true when there was one.
bool DropEndMark(Text& text, bool token_form) {
  const std::size_t n = Length(text);
  if (token_form && n >= 1 && static_cast<uint8_t>(text[n - 1]) == TokenExactEndMark) {
    text[n - 1] = 0;
    return true;
  }
  if (!token_form && n >= 2 && static_cast<uint8_t>(text[n - 2]) == EndMarkLead &&
      static_cast<uint8_t>(text[n - 1]) == EndMarkSecond) {
    text[n - 2] = 0;
    return true;
  }
  return false;
}

// One part of the result in the form asked for; answers its kind.
uint8_t PartText(const BcdNumber& part, uint8_t form, bool token_form, Text& text) {
  text[0] = 0;
  uint8_t kind = ExactDecimalOnly;
  if (form != kFormDecimal) {
    std::array<uint8_t, ResultRecordBytes> pair{};
    std::copy(part.begin(), part.end(), pair.begin());
    kind = FormatExactResult(text, pair, 0, token_form, 0, form);
  }
  if (kind == ExactDecimalOnly || form == kFormDecimal) {
    FormatNumberText(part, text, 0);
    kind = ExactDecimalOnly;
  }
  return kind;
}

struct BuiltText {
  Text text{};
  uint8_t kind = ExactDecimalOnly;
};

void AppendEndMark(Text& text, bool token_form) {
  TextWriter out(text);
  if (token_form) {
    out.Put(TokenExactEndMark);
  } else {
    out.PutPair(EndMarkLead, EndMarkSecond);
  }
}

// The polar view shows every result but a real one that is not negative: a negative real
// number has the angle of a half turn.
bool ShowsPolarView(const BcdNumber& real, const BcdNumber& imaginary) {
  if (ResultViewKind() != 0) return false;
  if (emu::CallBcdSignOf(imaginary.data()) != BcdSignZero) return true;
  return emu::CallBcdSignOf(real.data()) == BcdSignNegative;
}

// The magnitude, the angle sign and the angle in the angle unit of the setup.
BuiltText BuildPolarText(BcdNumber magnitude, BcdNumber angle, uint8_t form, bool token_form) {
  BuiltText built;
  emu::CallBcdPolarPartB(magnitude.data(), angle.data());
  built.kind = PartText(magnitude, form, token_form, built.text);
  bool marked = DropEndMark(built.text, token_form);
  Text part{};
  PartText(angle, form, token_form, part);
  marked = DropEndMark(part, token_form) || marked;
  TextWriter out(built.text);
  out.Put(token_form ? TokenPolarAngle : kAngleGlyph);
  out.Put(std::string_view(part.data()));
  if (marked) AppendEndMark(built.text, token_form);
  return built;
}

// The whole result: the real part, then a nonzero imaginary part with its sign and the
// imaginary unit (a coefficient 1 left out); a zero part is left out when the other is not.
BuiltText BuildResultText(std::span<const uint8_t, ResultRecordBytes> result, uint8_t form, bool token_form) {
  const BcdNumber real = PartOf(result, 0);
  const BcdNumber imaginary = PartOf(result, 1);
  if (ShowsPolarView(real, imaginary)) return BuildPolarText(real, imaginary, form, token_form);
  BuiltText built;
  const uint8_t imaginary_class = emu::CallBcdSignOf(imaginary.data());
  const bool complex = imaginary_class == BcdSignNegative || imaginary_class == BcdSignPositive;
  const bool real_shown = !complex || emu::CallBcdSignOf(real.data()) != BcdSignZero;

  bool marked = false;
  if (real_shown) {
    built.kind = PartText(real, form, token_form, built.text);
    marked = DropEndMark(built.text, token_form);
  }
  if (complex) {
    Text part{};
    const uint8_t kind = PartText(imaginary, form, token_form, part);
    if (!real_shown) built.kind = kind;
    marked = DropEndMark(part, token_form) || marked;
    ReplaceUnitCoefficient(part, token_form ? TokenImaginaryUnit : kImaginaryGlyph);
    if (real_shown && imaginary_class == BcdSignPositive) AppendPlusSign(built.text, token_form);
    TextWriter(built.text).Put(std::string_view(part.data()));
  }
  if (marked) AppendEndMark(built.text, token_form);
  return built;
}

// The form the result is shown in; the decimal form is kept in StateConve where the
// setup asks for it.
uint8_t ChooseForm(bool natural) {
  uint8_t form = StateConve & 0x0F;
  if (IsVerify != 0 && (MODE_Main == ModeCalculation || MODE_Main == ModeComplex) && natural)
    form = kFormDecimal;
  // The reset view leaves 13 in natural output: no form is chosen yet there either, so
  // shifted = still asks for the decimal.
  const bool unchosen = form == 0 || form == kFormUnchosenNatural;
  if (unchosen && (IsSetupMathLineOUT != 0 || NowKeyCode == KeyCodeShiftedExe) &&
      StateInputSub != InputSubTwoParts) {
    form = kFormDecimal;
    StateConve = static_cast<uint8_t>((StateConve & 0xF0) | kFormDecimal);
    IsResScrol = 0;
  }
  if ((StateInputSub & InputSubOutcomeBit) != 0 && StateInputSub != InputSubTwoParts &&
      (StateInputSub == InputSubSolved || !natural))
    form = kFormDecimal;
  return form;
}

// One line of text right-aligned on the row `top`, which is cleared first.
void DrawLinearAt(Text text, int top) {
  StripEndMark(text);
  const std::string_view shown(text.data());
  FillRect(0, top, kScreenWidth, bFontSize, 0);
  const uint8_t saved_grey = GradationType;
  GradationType = kLineGrey;
  const int cell = IsENGFormat != 0 ? FontCellWidth() : 0;
  DrawString(std::max(0, kScreenWidth - cell - TextWidth(shown)), top, shown);
  if (IsENGFormat != 0) DrawValueCursorMark(top);
  GradationType = saved_grey;
}

void DrawLinear(const Text& text) {
  DrawLinearAt(text, kScreenHeight - bFontSize);
}

// Lays the tokens out; false when they cannot be.
bool DrawNatural(Text text) {
  const std::size_t n = Length(text);
  if (n >= 1 && static_cast<uint8_t>(text[n - 1]) == TokenExactEndMark) text[n - 1] = 0;
  const TokenLine line(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  switch (DrawResultLayout(line, bCursolPos)) {
    case ResultLayout::Failed:
      return false;
    case ResultLayout::Wider:
      IsResScrol = 1;
      return true;
    case ResultLayout::Fits:
      return true;
  }
  return false;
}

void ReportResultText(const Text& text) {
  emu::SetHostReportText(std::string_view(text.data(), Length(text)));
}

// The undo modes keep the text of a natural result where the line's copy lives.
void KeepCopy(const Text& text) {
  if (!IsUndoMode()) return;
  uint8_t* copy = emu::EXECODEBUFTOP.Data();
  const std::size_t n = std::min<std::size_t>(Length(text), emu::EXECODEBUFTOP.Size() - 1);
  std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n, copy);
  copy[n] = 0;
}

bool IsTwoRowOutcome() {
  return StateInputSub == InputSubRectangular || StateInputSub == InputSubPolar ||
         StateInputSub == InputSubRemainder;
}

// The two values of a coordinate conversion or of a division with remainder, one a row:
// their mark (or "R" before the remainder) and "=", then the value in the short form.
void ShowTwoRows(std::span<const uint8_t, ResultRecordBytes> result) {
  Text report{};
  for (uint8_t part = 0; part < 2; ++part) {
    Text row{};
    if (StateInputSub == InputSubRemainder) {
      if (part == 1) TextWriter(row).Put("R=");
    } else {
      ResultSuffixMark(part, row);
      TextWriter(row).Put('=');
    }
    Text value{};
    FormatNumberShort(PartOf(result, part), value, kShortWidth, 0);
    TextWriter(row).Put(std::string_view(value.data()));
    DrawLinearAt(row, kScreenHeight - (2 - part) * bFontSize);
    TextWriter out(report);
    if (part == 1) out.Put(' ');
    out.Put(std::string_view(row.data()));
  }
  ReportResultText(report);
}

}  // namespace

uint8_t ShowResult(std::span<const uint8_t, ResultRecordBytes> result) {
  const bool natural = IsMathInput() || IsMathOutput();
  const uint8_t form = ChooseForm(natural);
  IsAddToInputCode = 0;
  // The two rows are display characters drawn as lines in every setting, so they are built
  // without the natural display's codes: those would draw as other letters and lose the
  // exponent.
  const bool two_rows = IsTwoRowOutcome();
  FcdShift = natural && !two_rows ? 1 : 0;

  if (two_rows) {
    ShowTwoRows(result);
    return ExactDecimalOnly;
  }

  // An input whose rows end on the page in the result row moves up a row first, so that
  // the result never draws over the line's last row. A line longer than the page keeps its
  // window: its height is the whole line's, which every layout writes back, so each result
  // shown again would scroll once more.
  if (ExpYsize <= kScreenHeight) {
    uint8_t below_input = ExpYsize;
    PlaceResultLine(below_input);
    ExpYsize = below_input;
  }

  BuiltText built = BuildResultText(result, form, natural);
  bool drawn = false;
  if (natural) {
    KeepCopy(built.text);
    drawn = DrawNatural(built.text);
    if (!drawn) {
      FcdShift = 0;
      built = BuildResultText(result, form, false);
    }
  }
  if (!drawn) DrawLinear(built.text);
  ReportResultText(built.text);
  return built.kind;
}

}  // namespace fw

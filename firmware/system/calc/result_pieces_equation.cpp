// The label lines above the results of the equation and ratio applications.
#include <array>
#include <string>
#include <string_view>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/messages.h"
#include "firmware/system/text/token_texts.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The gradation level that every label is drawn in.
constexpr uint8_t kBlackLevel = 3;
// The y positions of the first and second label lines.
constexpr int kFirstLineY = 1;
constexpr int kSecondLineY = 15;
// The MODE_sub values of the quadratic and cubic equations, which get their own layouts.
constexpr uint8_t kQuadratic = 4;
constexpr uint8_t kCubic = 5;
constexpr std::string_view kEqualsZero = "=0";
// Message references to the minimum and maximum of a quadratic.
constexpr std::string_view kMinimumReference = "\x02\xAE";
constexpr std::string_view kMaximumReference = "\x02\xAF";
constexpr std::array<std::string_view, 4> kVariableLabels = {"x=", "y=", "z=", "t="};

// Sets GradationType before each draw, so the label's level does not depend on what an earlier
// drawing left there.
void DrawLabel(std::string_view label, int y) {
  GradationType = kBlackLevel;
  DrawString(0, y, label);
}

std::string_view RootLabel(std::size_t index) {
  return RootLabelTable[index].data();
}

// The quadratic's labels: its two roots, then the extremum's coordinates.
std::string_view QuadraticLabel(std::size_t index) {
  // Indexes 0 and 1 give the two root labels; 2 gives "x=" and 3 gives "y=".
  return index < 2 ? RootLabel(index) : kVariableLabels[index - 2];
}

// When the first coefficient in APPWORK is negative, the maximum reference is chosen; otherwise
// the minimum.
bool FirstCoefficientNegative() {
  return emu::CallBcdSignOf(emu::APPWORK.Data()) == BcdSignNegative;
}

void DrawQuadraticLines() {
  const uint8_t entries = CurrentEntryIndex();
  // k counts the entries after the one shown. If DispNo is above the count, k wraps past 2 and the
  // index goes negative, so no second-line label is drawn.
  const uint8_t k = static_cast<uint8_t>(entries - DispNo);
  GradationType = kBlackLevel;
  if (k >= 2) {
    DrawMessageText(0, kFirstLineY, std::string(PolynomialFormTable[0]) + std::string(kEqualsZero));
  } else {
    DrawMessageText(0, kFirstLineY, FirstCoefficientNegative() ? kMaximumReference : kMinimumReference);
  }
  // With 4 entries, DispNo 1 gives k = 3, index 0 and the first root. DispNo 4 gives k = 0 and
  // index 3, "y=". With 3 entries, DispNo 1 gives k = 2 and 3 − 2 + 1 = 2, "x=".
  const int index = 3 - k + (entries == 3 && k == 2 ? 1 : 0);
  if (index >= 0 && index < 4) DrawLabel(QuadraticLabel(static_cast<std::size_t>(index)), kSecondLineY);
}

}  // namespace

void DrawEquationResultLine() {
  if (MODE_Main == ModeEquation && MODE_sub == kCubic) {
    DrawEquationResultText();
    return;
  }
  if (MODE_Main == ModeEquation && MODE_sub == kQuadratic) {
    DrawQuadraticLines();
    return;
  }
  // A DispNo of 0 wraps b to 255, so it is out of range and only the ratio's "X=" can still be
  // drawn.
  const uint8_t b = static_cast<uint8_t>(DispNo - 1);
  const bool in_range = b < kVariableLabels.size();
  std::string_view label;
  if (MODE_Main == ModeRatio) {
    label = "X=";
  } else if (MODE_sub < kQuadratic) {
    if (in_range) label = kVariableLabels[b];
  } else {
    // MODE_sub 4 and 5 take table entries 0 and 1 with "=0" appended; any higher sub-mode takes
    // entry 15 as it is.
    std::string form = MODE_sub <= kCubic ? std::string(PolynomialFormTable[MODE_sub - kQuadratic]) +
                                                std::string(kEqualsZero)
                                          : std::string(PolynomialFormTable[15]);
    DrawLabel(form, kFirstLineY);
    // With a single entry the variable label is used; otherwise the root label for the same
    // position.
    if (in_range) label = CurrentEntryIndex() == 1 ? kVariableLabels[b] : RootLabel(b);
  }
  if (label.empty()) return;
  // The polynomial forms use the first line for the equation, so their label moves to the second
  // line.
  const bool second_line = MODE_sub >= kQuadratic && MODE_Main != ModeRatio;
  DrawLabel(label, second_line ? kSecondLineY : kFirstLineY);
}

}  // namespace fw

// The label lines above a root of the cubic equation (sub-mode 5 of the equation
// application): its general form, then the root's label.

#include <array>
#include <string>
#include <string_view>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/text/token_texts.h"

namespace fw {

namespace {

constexpr std::size_t kCubicForm = 1;
constexpr std::array<std::string_view, 4> kVariableLabels = {"x=", "y=", "z=", "t="};
constexpr int kFormRow = 1;
constexpr int kLabelRow = 15;
constexpr uint8_t kLabelGrey = 3;

}  // namespace

void DrawEquationResultText() {
  const uint8_t saved_grey = GradationType;
  GradationType = kLabelGrey;
  const std::string form = std::string(PolynomialFormTable[kCubicForm]) + "=0";
  DrawString(0, kFormRow, form);
  // DispNo comes from RAM: a root number outside 1-4 has no label.
  const int root = DispNo - 1;
  if (root >= 0 && root < static_cast<int>(kVariableLabels.size())) {
    const std::string_view label =
        CurrentEntryIndex() == 1 ? kVariableLabels[static_cast<std::size_t>(root)]
                                 : std::string_view(RootLabelTable[static_cast<std::size_t>(root)].data());
    DrawString(0, kLabelRow, label);
  }
  GradationType = saved_grey;
}

}  // namespace fw

#include "firmware/system/screens/nested_line_label.h"

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/screens/variable_screen.h"

namespace fw {
namespace {

constexpr char kCalculatorX = 0x10;

// The function's name as the graph labels its definition, five cells: the margin left for it.
void DrawDefinedFunctionLabel(int y, char name) {
  const uint8_t grey = GradationType;
  GradationType = 3;
  const char label[] = {name, '(', kCalculatorX, ')', '=', 0};
  DrawString(0, y, label);
  GradationType = grey;
}

}  // namespace

void DrawNestedLineLabel(int y) {
  if (gRclStrSW != 0) {
    DrawVariableLetter(y);
  } else if (TableCursor == TableCursorDefiningF) {
    DrawDefinedFunctionLabel(y, 'f');
  } else if (TableCursor == TableCursorDefiningG) {
    DrawDefinedFunctionLabel(y, 'g');
  }
}

}  // namespace fw

// The statistics editor's choice of one- or two-variable data.
#include "firmware/apps/app_tools.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/menu_codes.h"

namespace fw {
namespace {

constexpr uint8_t OneVariable = 1;
constexpr uint8_t FirstTwoVariableType = 2;
constexpr uint8_t LastType = 8;

bool IsType(uint8_t sub) {
  return sub >= OneVariable && sub <= LastType;
}

}  // namespace

uint8_t SetStatisticsType(uint16_t item) {
  const uint8_t old_type = MODE_sub;
  uint8_t type = OneVariable;
  if (item != StatOneVariableItem)
    type = old_type >= FirstTwoVariableType && old_type <= LastType ? old_type : FirstTwoVariableType;
  // Another number of variables lays the rows out anew: the old cells would be misread.
  const bool layout_changes = !IsType(old_type) || (old_type == OneVariable) != (type == OneVariable);
  MODE_sub = type;
  if (layout_changes) ClearListData();
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;
  StateConve = 0;
  IsResScrol = 0;
  EditorCursorHome();
  StateDisp = DispList;
  return 1;
}

}  // namespace fw

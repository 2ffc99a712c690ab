#include "firmware/system/screens/menu_list_table.h"

namespace fw {

const MenuList* FindMenuList(uint16_t code) {
  if (!IsMenuListCode(code)) return nullptr;
  return &MenuListTable[MenuLists.IndexOf(code)];
}

}  // namespace fw

// MenuListTable: the 152 selection lists 0xEB00-0xEB97 of the menus, and the symbol grids.
//
// The lists and their captions are written in text_data/menu_captions.tsv and generated into
// menu_list_table_data.cpp. A caption is a text in the calculator's character code; where a
// message of the message table names the item, the caption is a reference to it, which
// DrawMessageText expands.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/screens/menu_codes.h"

namespace fw {

struct MenuItem {
  const char* caption;
  uint16_t code;      // what choosing the item does: see the item kinds in menu_codes.h
  uint8_t condition;  // visibility condition; 0 shows the item always
  uint8_t spare;
};

struct MenuList {
  const MenuItem* items;
  uint8_t kind;  // MenuKindPlain … MenuKindGrid
  uint8_t count;
  uint16_t parent;  // a list code, or a top marker telling what BACK does at the top
};

inline constexpr int MenuListCount = MenuLists.last - MenuLists.first + 1;
inline constexpr int MenuItemsMost = 22;

inline constexpr uint8_t MenuKindPlain = 0;
inline constexpr uint8_t MenuKindOneTitle = 1;
inline constexpr uint8_t MenuKindTwoTitles = 2;
inline constexpr uint8_t MenuKindGrid = 3;

extern const std::array<MenuList, MenuListCount> MenuListTable;

// The entry of list `code`; null for a code outside 0xEB00-0xEB97.
const MenuList* FindMenuList(uint16_t code);

inline bool IsMenuListCode(uint16_t code) {
  return MenuLists.Holds(code);
}

// SymbolGridTable: the characters of the symbol grids 0xEBA0 and 0xEBA1, each 0xFE00 plus
// a stored byte. The grids 0xEB9A-0xEB9F have no cells.
struct SymbolGrid {
  uint8_t count;
  std::array<uint8_t, 2> characters;
};
inline constexpr uint16_t SymbolGridCharacterPage = 0xFE00;
inline constexpr std::array<SymbolGrid, 2> SymbolGridTable = {{{2, {0x14, 0x13}}, {2, {0x26, 0x25}}}};

}  // namespace fw

// MenuListTable: the 152 selection lists 0xEB00-0xEB97 of the menus, and the symbol grids.
//
// The lists and their captions are written in text_data/menu_captions.tsv and generated into
// menu_list_table_data.cpp. A caption is a text in the calculator's character code; where a
// message of the message table names the item, the caption is a reference to it, which
// DrawMessageText expands.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

struct MenuItem {
  const char* caption;
  uint16_t code;      // what choosing the item does: see the item classes below
  uint8_t condition;  // visibility condition; 0 shows the item always
  uint8_t spare;
};

struct MenuList {
  const MenuItem* items;
  uint8_t kind;  // MenuKindPlain … MenuKindGrid
  uint8_t count;
  uint16_t parent;  // a list code, or a top marker telling what BACK does at the top
};

inline constexpr uint16_t MenuListFirst = 0xEB00;
inline constexpr int MenuListCount = 152;
inline constexpr int MenuItemsMost = 22;

inline constexpr uint8_t MenuKindPlain = 0;
inline constexpr uint8_t MenuKindOneTitle = 1;
inline constexpr uint8_t MenuKindTwoTitles = 2;
inline constexpr uint8_t MenuKindGrid = 3;

// Top markers (parents of top-level lists).
inline constexpr uint16_t MenuTopBackKey = 0xEE01;     // BACK answers 0 with KeyCodeListBack
inline constexpr uint16_t MenuTopLeaveAsAc = 0xEE05;   // BACK leaves as AC with code 0xEE05
inline constexpr uint16_t MenuTopHome = 0xEE06;        // BACK answers 4
inline constexpr uint16_t MenuTopBackOrLeft = 0xEE07;  // BACK and the left key answer 0 with KeyCodeListBack

// Item codes with a meaning of their own.
inline constexpr uint16_t ContrastItem = 0xEB98;
inline constexpr uint16_t SymbolGridFirst = 0xEB9A;
inline constexpr uint16_t SymbolGridLast = 0xEBA1;
inline constexpr uint16_t SymbolGridWithCells = 0xEBA0;
inline constexpr uint16_t IdentificationQrItem = 0xEBA4;
inline constexpr uint16_t SetupResetItem = 0xEE08;
inline constexpr uint16_t VariablesResetItem = 0xEE09;
inline constexpr uint16_t FullResetItem = 0xEE0A;
inline constexpr uint16_t CancelItem = 0xEE0B;

extern const std::array<MenuList, MenuListCount> MenuListTable;

// The entry of list `code`; null for a code outside 0xEB00-0xEB97.
const MenuList* FindMenuList(uint16_t code);

inline bool IsMenuListCode(uint16_t code) {
  return code >= MenuListFirst && code < MenuListFirst + MenuListCount;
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

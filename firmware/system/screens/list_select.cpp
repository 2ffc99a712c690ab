// The selection engine behind every menu: the visible items of a list, one page of them,
// the cursor keys, the descent into sub-lists and the history that brings the cursor back.
#include "firmware/system/screens/list_select.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/startup_state.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/screens/menu_visibility.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/scroll_bar.h"
#include "firmware/system/screens/setup_menu.h"
#include "firmware/system/screens/symbol_grid.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {

constexpr uint16_t SubMenuMark = 0xF017;
constexpr char ChoicePrefix[] = "\xF0\x38";
constexpr char OtherPrefix[] = "\xF0\x37";
constexpr int HistoryLevels = 5;

struct Position {
  int sel = 0;
  int row = 0;
  int first = 0;
};

enum class How { First, Descend, Back };

// How a step of the key loop ends the call, if it does.
struct Leave {
  bool leaving = false;
  uint8_t result = 0;
};

// The lists whose QR key shows the settings' QR code.
bool TakesQrKey(uint16_t list) {
  constexpr std::array SettingsCodeLists{SettingsList,       SystemSettingsList, CalculationSettingsList,
                                         InputOutputList,    QrVersionList,      AutoPowerOffList,
                                         MultiLineFontList,  NumberFormatList,   ComplexFormList,
                                         DigitSeparatorList, ExponentList,       AngleUnitList,
                                         ResetList,          FixDigitsList,      SciDigitsList,
                                         NormDigitsList};
  return std::find(SettingsCodeLists.begin(), SettingsCodeLists.end(), list) != SettingsCodeLists.end();
}

class Selection {
 public:
  explicit Selection(uint16_t& code) : code_(code), font_(bFontSize), state_main_(StateMain) {}

  uint8_t Run() {
    if (!IsMenuListCode(code_) || !Enter(code_, How::First)) return 0;
    StateMain = 3;
    for (;;) {
      Draw();
      const Leave leave = Step(ReadKey());
      if (!leave.leaving) continue;
      if (!left_empty_) {
        IsWriteVRAM = 1;
        StopKeyRepeat();
      }
      bFontSize = font_;
      StateMain = state_main_;
      return leave.result;
    }
  }

 private:
  const MenuItem& Item(int visible_index) const { return list_->items[visible_[visible_index]]; }
  bool IsGrid() const { return list_->kind == MenuKindGrid; }

  // Builds the visible items of `code` and places the cursor; false, with the list left
  // as it was, when none is visible.
  bool Enter(uint16_t code, How how) {
    const MenuList* list = FindMenuList(code);
    if (list == nullptr) return false;
    std::array<uint8_t, MenuItemsMost> visible{};
    int count = 0;
    for (int i = 0; i < list->count && i < MenuItemsMost; ++i) {
      if (IsItemShown(list->items[i].condition)) visible[count++] = static_cast<uint8_t>(i);
    }
    if (count == 0) return false;
    if (how == How::Descend && depth_ < HistoryLevels) history_[depth_++] = at_;
    list_ = list;
    visible_ = visible;
    count_ = count;
    list_code_ = code;
    const int first = list->kind == MenuKindOneTitle || list->kind == MenuKindTwoTitles ? list->kind : 0;
    rows_ = std::min(count, IsGrid() ? 8 : 4);
    if (how == How::Back && depth_ > 0) {
      at_ = history_[--depth_];
      // A position that does not fit the list (its items changed meanwhile) starts it
      // afresh, as does going back with no level left (a list opened below the top).
      if (at_.first == first && at_.sel < count && at_.sel >= first && at_.row >= first && at_.row < rows_ &&
          at_.row <= at_.sel && at_.sel - at_.row + rows_ <= count)
        return true;
    }
    at_ = Position{first, first, first};
    return true;
  }

  // Enters a list that an item or BACK names; a list with nothing visible ends the call.
  Leave Open(uint16_t code, How how) {
    code_ = code;
    if (Enter(code, how)) return Stay();
    left_empty_ = true;
    return Leave{true, 0};
  }

  // ---- Drawing ----------------------------------------------------------------------------

  void DrawCaption(int x, int y, int visible_index, bool with_prefix) {
    const MenuItem& item = Item(visible_index);
    std::string text;
    if (with_prefix && SetupLists.Holds(list_code_)) {
      const auto setup_index = static_cast<uint8_t>(SetupLists.IndexOf(list_code_));
      text = visible_index == CurrentSetupChoice(setup_index) ? ChoicePrefix : OtherPrefix;
    }
    text += item.caption;
    DrawMessageText(x, y, text);
  }

  bool RowDisabled(int visible_index) const {
    if (list_code_ != GraphShowHideList || MODE_Main != ModeGraph || visible_index != 0) return false;
    return (graph_edit_fxgx == 0 ? emu::TBL_FX_KEEP : emu::TBL_GX_KEEP)[0] == 0;
  }

  void DrawFormatDigits(int y) {
    int digits = SETUP_FIG;
    if (SETUP_DISP == 0) digits = 1;
    if (SETUP_DISP == 4) digits = 2;
    if (SETUP_DISP == 9 && SETUP_FIG == 0) digits = 10;
    std::array<char, 8> number{};
    std::snprintf(number.data(), number.size(), "%d", digits);
    DrawString(143, y, ":");
    DrawString(154, y, number.data());
  }

  void DrawRows() {
    const int first = at_.first;
    if (list_->kind >= MenuKindOneTitle) DrawCaption(0, 2, 0, false);
    if (list_->kind == MenuKindTwoTitles) DrawCaption(0, 18, 1, false);
    const int format_row =
        list_code_ == NumberFormatList ? CurrentSetupChoice(SetupLists.IndexOf(NumberFormatList)) : -1;
    for (int t = first; t < rows_; ++t) {
      const int index = at_.sel - at_.row + t;
      const int y = 16 * t + 2;
      GradationType = RowDisabled(index) ? 2 : 3;
      DrawCaption(0, y, index, true);
      if (index == format_row) DrawFormatDigits(y);
      if (IsMenuListCode(Item(index).code)) {
        GradationType = 2;
        DrawGlyph(176, y, SubMenuMark);
      }
      GradationType = 3;
    }
    GradationType = RowDisabled(at_.sel) ? 2 : 3;
    bWriteType = 3;
    FillRect(0, 16 * at_.row + 1, 188, 15, 1);
    bWriteType = 0;
    GradationType = 3;
    DrawScrollBar(count_, at_.sel - at_.row, rows_, 0);
  }

  void DrawGridCells() {
    for (int i = 0; i < rows_; i += 2) {
      const int index = i + at_.sel - at_.row;
      DrawCaption(0, 8 * i + 2, index, false);
      if (index + 1 < count_) DrawCaption(99, 8 * i + 2, index + 1, false);
    }
    bWriteType = 3;
    FillRect(99 * (at_.row & 1), 16 * (at_.row / 2) + 1, 89, 15, 1);
    bWriteType = 0;
    DrawScrollBar((count_ + 1) / 2, (at_.sel - at_.row) / 2, 4, 0);
  }

  void Draw() {
    ClearVram2();
    IsWriteVRAM = 0;
    bFontSize = 14;
    GradationType = 3;
    if (IsGrid()) {
      DrawGridCells();
    } else {
      DrawRows();
    }
    VramToLcd(1);
  }

  // ---- Cursor moves -----------------------------------------------------------------------

  int Top() const { return at_.sel - at_.row; }

  // Rows: the window's top for the last full page.
  int LastPageTop() const { return count_ - rows_; }
  // Grids: the first item of the window that ends with the last line.
  int LastGridTop() const {
    const int lines = (count_ + 1) / 2;
    const int window_lines = (rows_ + 1) / 2;
    return lines > window_lines ? 2 * (lines - window_lines) : 0;
  }

  void PlaceGrid(int sel) {
    at_.sel = sel;
    at_.row = sel - LastGridTop();
  }

  // Returns whether the move wrapped.
  bool MoveRows(uint16_t key) {
    const int n = count_;
    const int first = at_.first;
    const int page = rows_ - first;
    switch (key) {
      case KeyCodeDown:
        if (at_.sel < n - 1) {
          ++at_.sel;
          if (at_.row < rows_ - 1) ++at_.row;
          return false;
        }
        at_.sel = at_.row = first;
        return true;
      case KeyCodeUp:
        if (at_.sel > first) {
          --at_.sel;
          if (at_.row > first) --at_.row;
          return false;
        }
        at_.sel = n - 1;
        at_.row = rows_ - 1;
        return true;
      case KeyCodePageDown:
        if (Top() + page + rows_ <= n) {
          at_.sel = Top() + page + first;
          at_.row = first;
        } else if (at_.sel < LastPageTop() + first) {
          at_.sel = LastPageTop() + first;
          at_.row = first;
        } else {
          at_.sel = n - 1;
          at_.row = rows_ - 1;
        }
        return false;
      default:  // page up
        if (Top() > page) {
          at_.sel = Top() - page + first;
        } else {
          at_.sel = first;
        }
        at_.row = first;
        return false;
    }
  }

  bool MoveGrid(uint16_t key) {
    const int n = count_;
    const bool last_line = at_.row / 2 == (rows_ - 1) / 2;
    switch (key) {
      case KeyCodeDown:
        if (at_.sel < n - 2) {
          at_.sel += 2;
          if (!last_line) at_.row += 2;
          return false;
        }
        if (!last_line) {
          at_.row = std::min(at_.row + (n - 1 - at_.sel), rows_ - 1);
          at_.sel = n - 1;
          return false;
        }
        at_.sel = at_.row = std::min(at_.row & 1, n - 1);
        return true;
      case KeyCodeUp:
        if (at_.sel > 1) {
          at_.sel -= 2;
          if (at_.row >= 2) at_.row -= 2;
          return false;
        }
        PlaceGrid(at_.sel == 1 ? n - 1 : n - 1 - ((n - 1) & 1));
        return true;
      case KeyCodeRight:
        if (at_.sel < n - 1) {
          ++at_.sel;
          at_.row = at_.row == rows_ - 1 ? rows_ - 2 : at_.row + 1;
          return false;
        }
        at_.sel = at_.row = 0;
        return true;
      case KeyCodeLeft:
        if (at_.sel > 0) {
          --at_.sel;
          at_.row = at_.row == 0 ? 1 : at_.row - 1;
          return false;
        }
        PlaceGrid(n - 1);
        return true;
      case KeyCodePageDown:
        if (Top() + 8 + rows_ <= n) {
          at_.sel = Top() + 8;
          at_.row = 0;
        } else if (at_.sel < LastGridTop()) {
          at_.sel = LastGridTop();
          at_.row = 0;
        } else {
          PlaceGrid(n - 1);
        }
        return false;
      default:  // page up
        at_.sel = Top() > 8 ? Top() - 8 : 0;
        at_.row = 0;
        return false;
    }
  }

  void Move(uint16_t key) {
    StartKeyRepeat();
    const bool wrapped = IsGrid() ? MoveGrid(key) : MoveRows(key);
    if (wrapped || at_.sel == at_.first || at_.sel == count_ - 1) StopKeyRepeat();
  }

  // ---- Leaving ----------------------------------------------------------------------------

  Leave LeaveAsAc() {
    NowKeyCode = setup_changed_ ? KeyCodeSettings : 0;
    return Leave{true, static_cast<uint8_t>(setup_changed_ ? 1 : 0)};
  }
  Leave LeaveHome() {
    NowKeyCode = KeyCodeHome;
    return Leave{true, 4};
  }
  Leave LeaveWith(uint8_t result, uint16_t code) {
    code_ = code;
    NowKeyCode = setup_changed_ ? KeyCodeSettings : 0;
    return Leave{true, result};
  }
  static Leave Stay() { return Leave{}; }

  Leave Back() {
    const uint16_t parent = list_->parent;
    if (IsMenuListCode(parent)) return Open(parent, How::Back);
    switch (parent) {
      case MenuTopBackKey:
      case MenuTopBackOrLeft:
        code_ = list_code_;
        NowKeyCode = KeyCodeListBack;
        return Leave{true, 0};
      case MenuTopLeaveAsAc:
        code_ = MenuTopLeaveAsAc;
        return LeaveAsAc();
      case MenuTopHome:
        return LeaveHome();
      default:
        return Stay();
    }
  }

  // What a screen run from an item answered: BACK stays, AC and HOME leave.
  Leave AfterScreen(uint16_t answer) {
    switch (answer) {
      case KeyCodeBack:
        return Stay();
      case KeyCodeAc:
        return LeaveAsAc();
      case KeyCodeHome:
        return LeaveHome();
      default:
        return LeaveWith(2, answer);
    }
  }

  Leave RunIdentificationQr() {
    uint8_t answer = ShowQrCode(QrKindIdentification, QrOnSecondPage);
    if (answer == QrAnswerTextRefused) {
      answer = ShowMessageScreen(MessageScreenQrRefused) == KeyCodeHome ? 2 : 1;
    } else if (answer == QrAnswerTextFailed) {
      ShowError(BreakError);
      answer = 1;
    }
    if (answer == QrAnswerHome) return LeaveHome();
    if (answer == 3) return LeaveAsAc();
    return Stay();
  }

  Leave ApplySetup(uint16_t item) {
    if (ApplySetupItem(item) != 0) setup_changed_ = true;
    if (InputOutputItems.Holds(item) || MultiLineFontItems.Holds(item) || SimplificationItems.Holds(item) ||
        item == VersionItem)
      font_ = bFontSize;
    if (DisplayFormatItems.Holds(item)) return Back();
    if (item == VerifyOnItem || item == VerifyOffItem) {
      code_ = item;
      return LeaveAsAc();
    }
    return Stay();
  }

  // The right key reaches only the list codes and the special screens.
  Leave Act(uint16_t key) {
    const uint16_t item = Item(at_.sel).code;
    const bool confirm = IsExecuteKey(key);
    if (confirm && SetupChoiceItems.Holds(item)) return ApplySetup(item);
    if (confirm && ResetItems.Holds(item)) {
      if (ApplyResetItem(item) == ResetOutcome::Home) return LeaveHome();
      return LeaveAsAc();
    }
    if (confirm && item == CancelItem) {
      code_ = CancelItem;
      return LeaveAsAc();
    }
    if (confirm && (ApplicationOptionItems.Holds(item) || ResetAndMarkerItems.Holds(item)))
      return LeaveWith(3, item);
    if (item == ContrastItem) return AfterScreen(RunContrastScreen());
    if (SymbolGrids.Holds(item)) return AfterScreen(RunSymbolGrid(item));
    if (item == IdentificationQrItem) return RunIdentificationQr();
    if (IsMenuListCode(item)) return Open(item, How::Descend);
    if (ListAndScreenCodes.Holds(item) || !confirm) return Stay();
    code_ = item;
    NowKeyCode = item;
    return Leave{true, 2};
  }

  // The SETTINGS and TOOLS keys of the application option lists open a menu of their own.
  Leave Nested(uint16_t list) {
    uint16_t nested = list;
    const uint8_t result = SelectFromList(nested);
    return result == 4 ? LeaveHome() : Stay();
  }

  Leave QrKey() {
    QRinfo = static_cast<uint8_t>(list_code_ & 0xFF);
    const uint8_t answer = ShowQrCode(QrKindList, QrOnSecondPage);
    if (answer == QrAnswerTextRefused) {
      ShowMessageScreen(MessageScreenQrRefused);
    } else if (answer == QrAnswerTextFailed) {
      ShowError(BreakError);
    } else if (answer == QrAnswerHome) {
      ErrorToHOME = 1;
      NowKeyCode = KeyCodeHome;
    }
    return Stay();
  }

  Leave Step(uint16_t key) {
    const uint16_t list = list_code_;
    const bool rows = !IsGrid();
    switch (key) {
      case KeyCodeDown:
      case KeyCodeUp:
      case KeyCodePageDown:
      case KeyCodePageUp:
        Move(key);
        return Stay();
      case KeyCodeRight:
        if (rows) return Act(key);
        Move(key);
        return Stay();
      case KeyCodeLeft:
        if (!rows) {
          Move(key);
          return Stay();
        }
        if (list_->parent == MenuTopBackKey || list_->parent == MenuTopLeaveAsAc ||
            list_->parent == MenuTopHome)
          return Stay();
        return Back();
      case KeyCodeExe:
      case KeyCodeShiftedExe:
      case KeyCodeLeave:
        return Act(key);
      case KeyCodeBack:
        return Back();
      case KeyCodeAc:
        if (!ListsLeftByAc.Holds(list)) return Stay();
        code_ = list;
        return LeaveAsAc();
      case KeyCodeHome:
        return LeaveHome();
      case KeyCodeSettings:
        if (!ListsWithSettingsKey.Holds(list)) return Stay();
        MenuOnMenu = 1;
        {
          const Leave leave = Nested(SettingsList);
          MenuOnMenu = 0;
          return leave;
        }
      case KeyCodeTools:
        if (!ListsWithEquationTools.Holds(list) || MODE_Main != ModeEquation) return Stay();
        return Nested(list == PolynomialTypeList ? QuadraticToolsList : VerifyToolsList);
      case KeyCodeQr:
        return TakesQrKey(list) ? QrKey() : Stay();
      default:
        return Stay();
    }
  }

  uint16_t& code_;
  uint8_t font_;
  uint8_t state_main_;
  const MenuList* list_ = nullptr;
  uint16_t list_code_ = 0;
  std::array<uint8_t, MenuItemsMost> visible_{};
  int count_ = 0;
  int rows_ = 0;
  Position at_;
  std::array<Position, HistoryLevels> history_{};
  int depth_ = 0;
  bool setup_changed_ = false;
  bool left_empty_ = false;
};

}  // namespace

uint8_t SelectFromList(uint16_t& code) {
  Selection selection(code);
  return selection.Run();
}

}  // namespace fw

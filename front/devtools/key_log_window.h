// The key log: a tool window beside the calculator face that records every key pressed,
// by mouse or PC key, as its key cap. It copies its selection to the clipboard, selects
// all, clears and steps its font size between 12, 24 and 48 points; its toolbar's and
// context menu's commands go to the main window, which owns it.
#pragma once

#include <cstdint>

#include "front/storage/app_settings.h"
#include "front/window/tool_window.h"

class KeyLogTextView;
class MainWindow;
class MainToolBar;

class KeyLogWindow : public ToolWindow {
  Q_OBJECT

 public:
  static constexpr int kTextLimit = 1500;
  static constexpr int kDefaultFontSize = 24;

  // Creates, places and shows the window, at the font size of the settings.
  explicit KeyLogWindow(MainWindow& owner);
  // Saves the window's rectangle.
  ~KeyLogWindow() override;

  // Appends the key's cap; false when the log already holds kTextLimit keys. A pair of no
  // face key appends nothing.
  bool AppendKeyName(std::int32_t bKI, std::int32_t bKO);
  // Shows the end of the log without taking the focus from anyone.
  void ScrollToEnd();
  // Sets the size for the keys in the log and those to come.
  void ApplyFont(int size);
  int GetFontSize() const { return fontSize_; }
  // 0 or less reads the size; otherwise stores it (24 outside 12-48), applies it and
  // scrolls to the end. Returns the size.
  int SetFontSize(int size);
  void SelectAll();
  void ClearLog();
  // The selection in its three forms; nothing for an empty selection.
  void CopyToClipboard();
  // The saved rectangle, or beside the owner when none was saved.
  WinRect PlaceWindow() const;

  void ReturnFocusToModalBox() { ReturnFocusToBox(); }
  KeyLogTextView& LogControl() const { return *log_; }

 signals:
  // A toolbar or context-menu command for the main window.
  void Command(int command);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnInitDialog();
  void OnSize();
  void OnChangeLog();
  void OnDestroy();

  MainWindow& owner_;
  int fontSize_ = kDefaultFontSize;
  int toolBarHeight_ = 0;
  MainToolBar* toolbar_ = nullptr;
  KeyLogTextView* log_ = nullptr;
};

// The key log: a tool window beside the calculator face that records every key pressed,
// by mouse or PC key, as its key cap. It copies its selection to the clipboard, selects
// all, clears and steps its font size between 12, 24 and 48 points, from its toolbar, its
// context menu and its keys. The main window owns it, feeds it the keys and deletes it once
// it reports itself closed.
#pragma once

#include <cstdint>

#include "front/storage/app_settings.h"
#include "front/window/tool_window.h"

class KeyLogTextView;
class MainToolBar;
class QAction;

// The key log's commands, shared by its toolbar, its context menu and its keys.
struct KeyLogActions {
  QAction* copy = nullptr;
  QAction* selectAll = nullptr;
  QAction* clearAll = nullptr;
  QAction* largerFont = nullptr;
  QAction* smallerFont = nullptr;
};

class KeyLogWindow : public ToolWindow {
  Q_OBJECT

 public:
  static constexpr int kTextLimit = 1500;
  static constexpr int kDefaultFontSize = 24;

  // Creates, places and shows the window, at the font size of the settings, beside the
  // owner when no place was saved.
  explicit KeyLogWindow(QWidget& owner);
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
  // One step up or down the font sizes; the new size is stored in the settings.
  void StepFontSize(bool larger);
  void SelectAll();
  void ClearLog();
  // The selection in its three forms; nothing for an empty selection.
  void CopyToClipboard();
  // The saved rectangle, or beside the owner when none was saved.
  WinRect PlaceWindow() const;

  KeyLogTextView& LogControl() const { return *log_; }
  const KeyLogActions& Actions() const { return actions_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolbarAndShow();
  void OnSize();
  void OnChangeLog();
  void SaveWindowRect();

  KeyLogActions actions_;
  int fontSize_ = kDefaultFontSize;
  int toolBarHeight_ = 0;
  MainToolBar* toolbar_ = nullptr;
  KeyLogTextView* log_ = nullptr;
};

// The strip of small picture buttons at the top of the main window and of the tool
// windows. Each button triggers one of the owner's actions, as its menu item would.
#pragma once

#include <QColor>
#include <QToolBar>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

class QAction;

struct ToolBarButton {
  int picture;  // index of the 17 x 15 picture in the toolbar's bitmap
  int text;     // string resource naming the button (its tip)
};

class MainToolBar : public QToolBar {
  Q_OBJECT

 public:
  // The main window's toolbar: Normal, Fit, Pop-up Display, Capture.
  explicit MainToolBar(QWidget* mainDialog);
  MainToolBar(QWidget* toolWindow, int bitmap, std::span<const ToolBarButton> buttons);

  // Creates the buttons, the first triggering the first action and so on; the button of a
  // checkable action is checked while the action is. Nothing without an owner.
  void CreateBar(std::initializer_list<QAction*> targets);
  // Spans the owner's width at the toolbar's own height, at the owner's top.
  void FitToOwner();
  // The colour the bar paints behind its buttons: dark on the main window, the owner's own
  // background on a tool window (known once the bar is created).
  QColor Background() const { return background_; }

 private:
  QWidget* owner_;
  int bitmap_;
  std::vector<ToolBarButton> buttons_;
  QColor background_;
};

// The button tables of the tool windows.
extern const std::array<ToolBarButton, 1> kPopupToolBarButtons;   // bitmap 133
extern const std::array<ToolBarButton, 5> kKeyLogToolBarButtons;  // bitmap 149
extern const std::array<ToolBarButton, 3> kQrToolBarButtons;      // bitmap 153

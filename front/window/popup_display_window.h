// The pop-up display: the calculator's display alone (indicators and dots), in a window of
// its own that the user can size freely, the display keeping its aspect. The main window
// opens it, renders into it at every display update and deletes it.
#pragma once

#include <QRect>
#include <QSize>
#include <array>
#include <cstdint>

#include "front/storage/app_settings.h"
#include "front/window/display_manager.h"
#include "front/window/pixel_buffer_view.h"
#include "front/window/tool_window.h"
#include "front/window/user_sizing.h"

class MainToolBar;

class PopupDisplayWindow : public ToolWindow {
  Q_OBJECT

 public:
  // Places itself at the rectangle saved in the settings (kind 6), or with nothing saved
  // beside the owner at the base size; the window is shown by the caller. `settings` is the main window's
  // record and must outlive the window.
  PopupDisplayWindow(QWidget* owner, AppSettings& settings);
  // Saves the window rectangle (kind 6).
  ~PopupDisplayWindow() override;

  // Shows the display and repaints at once.
  void RenderPopup(PixelBufferView pixels, bool blank);

  const DisplayManager& Display() const { return display_; }
  int ToolBarHeight() const { return toolBarHeight_; }

  // After the user has sized the window: the display's client size, the frame's top-left at
  // `frameTopLeft` unless that leaves the window off the primary work area.
  void PopupFitWindow(QPoint frameTopLeft);
  // Moves the rectangle into the work area of the monitor at (0, 0), for a window of the
  // extras plus the display's client size; true when it moved.
  bool KeepOnScreen(WinRect& rect, int extraWidth, int extraHeight) const;
  // Gives the rectangle the base display size below the toolbar.
  void SetBaseWindowSize(WinRect& rect) const;
  // Frame width, and frame height with the toolbar.
  QSize NonClientExtra() const;
  // The client size below the toolbar that the display's scale calls for.
  QSize PopupClientSize() const;

 signals:
  // The toolbar's Capture button, for the main window to carry out.
  void CaptureRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // A client size that differs from the display's: the scale follows it and the window
  // takes the display's size again.
  void FitDisplayToClient();
  // A client size that the window gives itself after the user's drag (PopupClientSize at
  // some scale) comes back as it was: the display takes such a scale. False for any other.
  bool TakeScaleOfOwnSize();
  // The end of a size from outside, by `edge` as DisplayManager::SizeRectForEdge takes it:
  // the display's scale follows the dragged side, the window takes the display's size and
  // comes back onto the primary work area. Nothing for edge 0.
  void EndUserSize(int edge);

  AppSettings& settings_;
  DisplayManager display_{true};
  MainToolBar* toolBar_;
  int toolBarHeight_ = 0;
  std::array<std::uint8_t, kPixelBufferSize> pixels_{};
  bool blank_ = false;
  bool rendered_ = false;
  UserSizing sizing_{*this};
};

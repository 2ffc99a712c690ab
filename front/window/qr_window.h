// The QR window: the QR symbol that the calculator draws on its display, copied from the
// display's picture and enlarged by a whole-number zoom inside a white margin. It copies
// the symbol to the clipboard and opens the symbol's web address when clicked. The main
// window opens it when a QR text arrives, refreshes it and deletes it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <string_view>

#include "front/storage/app_settings.h"
#include "front/window/pixel_buffer_view.h"
#include "front/window/tool_window.h"
#include "front/window/user_sizing.h"

class QPainter;
class MainToolBar;

class QrWindow : public ToolWindow {
  Q_OBJECT

 public:
  // White margin around the symbol, on all four sides.
  static constexpr int kMargin = 40;

  // Takes its zoom from the settings (QR_ZOOM when positive, else 1), places itself at the
  // saved rectangle (kind 11) or, with none, beside the owner, and shows itself.
  // `settings` is the main window's record and must outlive the window.
  QrWindow(QWidget* owner, AppSettings& settings);
  // Stores the zoom (QR_ZOOM) and the window rectangle (kind 11).
  ~QrWindow() override;

  // The text that the symbol encodes, as the firmware hands it over (up to its first zero
  // byte), and its kind (3, or 11).
  void SetQrText(std::string_view text, int kind);
  // Takes a copy of the display and repaints at once.
  void UpdateQr(PixelBufferView pixels, bool blank);
  // Opens the text in the web browser when it is an http or https address; false for any
  // other text. A browser that fails says so in an error box.
  bool OpenQrUrl();

  // Sets the window to the saved rectangle (or beside the owner when none is saved), or
  // without the flag to the zoom's size at its present place; then shows it. With the flag
  // the window comes back whole on the screen's free area, at a zoom large enough for its
  // modules to be read from the screen wherever that fits.
  void FitQrFrame(bool withSavedRect);
  // The zoom that a client area less margins of w x h holds: -1 for an impossible size, 0
  // when the zoom stays, 1 when it changed (and is set).
  int ZoomFromSize(int width, int height, bool preferSmaller);
  // The toolbar's buttons: the zoom back to 1, the largest zoom that the work area holds,
  // and the symbol to the clipboard.
  void ZoomToOne();
  void ZoomToLargest();
  void CopySymbol();

  int Zoom() const { return zoom_; }
  int Kind() const { return kind_; }
  const QString& Text() const { return text_; }
  int ToolBarHeight() const { return toolBarHeight_; }
  // 58 pixels for kind 3, 61 for any other kind.
  int PictureUnit() const;
  // The symbol as drawn on the display: unit x unit, black dots on white.
  QImage QrPicture() const;
  // Where the picture starts on the display: (64, 2) when a finder pattern lies there (2
  // pixels a module for kind 3, 1 for the others), else (120, 4), where the model
  // identification is drawn, when one lies there, else (64, 2).
  QPoint PictureOrigin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RenderQr(QPainter& painter, bool withMargin, int zoom) const;
  // While the user holds the frame: the largest zoom whose symbol the window shows whole.
  int ZoomThatFits() const;
  // Display pixels a module of the symbol takes: 2 for kind 3, 1 for the others.
  int DotsPerModule() const;
  // The zoom to open at on `area`: the present one, raised to the smallest whose modules
  // are readable, lowered to the largest that fits.
  int OpeningZoom(const QRect& area) const;
  // Moves the window's frame into `area`.
  void KeepInside(const QRect& area);
  // One unit of picture inside the margins.
  void ApplyMinimumSize();
  // The client size that the zoom calls for, and the window sized to it.
  QSize ClientSizeForZoom() const;
  void FitClientToZoom();
  // A client size set from outside the user's drag: the zoom becomes what both directions
  // hold, and the window is fitted to it.
  void TakeZoomFromClient();
  // The end of a size from outside (the user's, by `edge` as UserSizing::Settled tells it;
  // 0 for another's): the zoom follows the new client area and the window fits it, the sides
  // not dragged staying where they are. `goesOn`: the size went on after the window took a
  // zoom of its own meanwhile.
  void EndUserSize(int edge, bool goesOn);

  AppSettings& settings_;
  MainToolBar* toolBar_;
  int toolBarHeight_ = 0;
  int zoom_ = 1;
  int kind_ = 0;
  QString text_;
  std::array<std::uint8_t, kPixelBufferSize> snapshot_{};
  bool blank_ = false;
  bool textGiven_ = false;
  UserSizing sizing_{*this};
  // The zoom at the start of the user's last drag.
  int dragStartZoom_ = 1;
};

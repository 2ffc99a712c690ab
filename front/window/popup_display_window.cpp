#include "front/window/popup_display_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "front/app/program_icon.h"
#include "front/window/lcd_pictures.h"
#include "front/window/main_toolbar.h"
#include "front/window/tool_window_place.h"
#include "front/window/window_frame.h"

namespace {

constexpr int kPopupToolBarBitmap = 133;
// The display window's client is two base columns wider than the display's base size: the
// dots start one display pixel from the left.
constexpr int kClientColumns = 196;

}  // namespace

PopupDisplayWindow::PopupDisplayWindow(QWidget* owner, AppSettings& settings)
    : ToolWindow(owner),
      settings_(settings),
      toolBar_(new MainToolBar(this, kPopupToolBarBitmap, kPopupToolBarButtons)) {
  setWindowTitle(QStringLiteral("Pop-up Display"));
  setWindowIcon(ProgramIcon());
  auto* capture = new QAction(this);
  connect(capture, &QAction::triggered, this, &PopupDisplayWindow::CaptureRequested);
  toolBar_->CreateBar({capture});
  toolBarHeight_ = toolBar_->sizeHint().height();
  display_.SetWindow(this);
  display_.SetVerticalOffset(toolBarHeight_);
  connect(&sizing_, &UserSizing::Settled, this, [this](int edge, bool) { EndUserSize(edge); });

  WinRect rect;
  settings_.LoadWindowRect(rect, SettingId::PopupDisplayRect);
  if (rect == WinRect{}) {
    // Nothing saved: at the base size, beside the main window so that the keys stay in view.
    rect = WindowRect();
    SetBaseWindowSize(rect);
    const QSize extras = FrameExtras();
    ResizeClient(rect.right - rect.left - extras.width(), rect.bottom - rect.top - extras.height());
    PlaceBesideMainWindow(*this);
  } else {
    SetWindowRect(rect);
    if (TakeScaleOfOwnSize()) {
      sizing_.Shaped();
      return;
    }
  }
  FitDisplayToClient();
  sizing_.Shaped();
}

PopupDisplayWindow::~PopupDisplayWindow() {
  settings_.popup_rect = WindowRect();
  settings_.SaveWindowPositions(SettingId::PopupDisplayRect);
}

void PopupDisplayWindow::RenderPopup(PixelBufferView pixels, bool blank) {
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  blank_ = blank;
  rendered_ = true;
  repaint();
}

QSize PopupDisplayWindow::NonClientExtra() const {
  const QSize extras = FrameExtras();
  return {extras.width(), extras.height() + toolBarHeight_};
}

QSize PopupDisplayWindow::PopupClientSize() const {
  return {static_cast<int>(std::floor(kClientColumns * display_.ScaleX())),
          static_cast<int>(std::floor(display_.BaseSize().height() * display_.ScaleY()))};
}

void PopupDisplayWindow::SetBaseWindowSize(WinRect& rect) const {
  const QSize extras = FrameExtras();
  const QSize base = display_.BaseSize();
  rect.right = rect.left + extras.width() + base.width();
  rect.bottom = rect.top + toolBarHeight_ + extras.height() + base.height();
}

bool PopupDisplayWindow::KeepOnScreen(WinRect& rect, int extraWidth, int extraHeight) const {
  QRect work;
  DisplayManager::WorkAreaAt(work, 0, 0);
  if (work.isNull()) return false;
  const QSize client = PopupClientSize();
  const auto keep = [](int32_t& low, int32_t& high, int size, int workLow, int workHigh) {
    int shift = 0;
    if (low + size >= workHigh) shift = workHigh - (low + size);
    if (low + shift < workLow) shift = workLow - low;
    low += shift;
    high += shift;
    return shift != 0;
  };
  const bool horizontal =
      keep(rect.left, rect.right, extraWidth + client.width(), work.x(), work.x() + work.width());
  const bool vertical =
      keep(rect.top, rect.bottom, extraHeight + client.height(), work.y(), work.y() + work.height());
  return horizontal || vertical;
}

void PopupDisplayWindow::PopupFitWindow(QPoint frameTopLeft) {
  const QSize extras = NonClientExtra();
  const QSize client = PopupClientSize();
  WinRect rect{frameTopLeft.x(), frameTopLeft.y(), frameTopLeft.x() + extras.width() + client.width(),
               frameTopLeft.y() + extras.height() + client.height()};
  KeepOnScreen(rect, extras.width(), extras.height());
  // In one request: a move and then a resize would show the window moved at its old size.
  SetWindowRect(rect);
  sizing_.Shaped();
  show();
  update();
}

bool PopupDisplayWindow::TakeScaleOfOwnSize() {
  // PopupClientSize rounds each side down: the scales that give this size lie in a range of
  // each side, and the window's own sizes at a scale are those where the two ranges meet.
  // Fitting the saved size as any other would, in general, not give it back.
  const double width = this->width();
  const double height = this->height() - toolBarHeight_;
  const double rows = display_.BaseSize().height();
  const double low = std::max(width / kClientColumns, height / rows);
  const double high = std::min((width + 1) / kClientColumns, (height + 1) / rows);
  if (low >= high || low < display_.MinimumScale()) return false;
  // The middle of the range, clear of rounding at either end.
  display_.SetScale((low + high) / 2);
  return true;
}

void PopupDisplayWindow::FitDisplayToClient() {
  const QSize below(width(), height() - toolBarHeight_);
  if (below == display_.Size()) return;
  display_.SetClientSize(below.width(), below.height(), false);
  const QSize size = display_.Size();
  ResizeClient(size.width(), size.height() + toolBarHeight_);
  sizing_.Shaped();
  update();
}

void PopupDisplayWindow::paintEvent(QPaintEvent*) {
  toolBar_->FitToOwner();
  QPainter painter(this);
  // One glass under the indicators and the dots: both are drawn onto it.
  painter.fillRect(QRect(0, toolBarHeight_, width(), height() - toolBarHeight_),
                   QColor(kLcdScreenBackground));
  if (rendered_) display_.RenderLcd(&painter, pixels_, blank_);
}

void PopupDisplayWindow::resizeEvent(QResizeEvent* event) {
  ToolWindow::resizeEvent(event);
  toolBar_->FitToOwner();
  if (OwnResize() || !isVisible() ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  if (sizing_.Active()) {
    // The user holds the frame: the window manager keeps the size it gives, whatever the
    // window asks for. The display fits in it, on its glass to the edges, until the user
    // lets go.
    display_.SetClientSize(width(), height() - toolBarHeight_, false);
    update();
    return;
  }
  // A size from outside that no drag of the frame brought: the display's scale follows the
  // sides that changed at once.
  const QSize old = SettledSize();
  const bool wider = old.width() != width();
  const bool taller = old.height() != height();
  EndUserSize(wider && taller ? 8 : wider ? 2 : taller ? 6 : 0);
}

void PopupDisplayWindow::EndUserSize(int edge) {
  if (edge == 0 || !isVisible() ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  // The dragged side decides the display's scale and carries the other; the window takes
  // the display's size with the sides the user did not drag where they are.
  const QSize extras = NonClientExtra();
  const QRect sized = FrameRect(*this);
  QRect rect = sized;
  display_.SizeRectForEdge(edge, rect, extras.width(), extras.height());
  PopupFitWindow(KeepUndraggedSides(sized, PopupClientSize() + extras, edge).topLeft());
}

void PopupDisplayWindow::closeEvent(QCloseEvent* event) {
  NotifyClosed();
  QDialog::done(QDialog::Rejected);
  event->accept();
}

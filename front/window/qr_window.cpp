#include "front/window/qr_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cstdlib>

#include "front/app/program_icon.h"
#include "front/window/display_manager.h"
#include "front/window/main_toolbar.h"
#include "front/window/open_on_desktop.h"
#include "front/window/tool_window_place.h"
#include "front/window/window_frame.h"
#include "platform/clipboard.h"

namespace {

constexpr int kQrToolBarBitmap = 153;
constexpr int kDisplayWidth = 192;
// The firmware draws a symbol from display column 64, row 2; the model identification's
// symbol lies further right and down, at column 120, row 4.
constexpr QPoint kSymbolOrigin{64, 2};
constexpr QPoint kIdentificationOrigin{120, 4};
static_assert((kSymbolOrigin.y() + 61) * kPixelBufferStride <= kPixelBufferSize &&
              kSymbolOrigin.x() + 61 <= kDisplayWidth);

// Whether the picture of `unit` pixels from `origin` stays inside the display's picture.
bool PictureFits(QPoint origin, int unit) {
  return origin.x() + unit <= kDisplayWidth && (origin.y() + unit) * kPixelBufferStride <= kPixelBufferSize;
}

// Whether a finder pattern (a dark 3 x 3 centre, a light ring, a dark ring) of `dots`
// pixels a module has its top-left corner at `origin`.
bool FinderAt(const std::array<std::uint8_t, kPixelBufferSize>& pixels, QPoint origin, int dots) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
      const std::size_t at = (origin.y() + r * dots) * kPixelBufferStride + origin.x() + c * dots;
      if ((pixels[at] != 0) != (ring != 2)) return false;
    }
  }
  return true;
}

// QR_ZOOM is read from the ini file without a range. A zoom whose picture could not be a
// window at all (half of Qt's largest widget size leaves room for margins and toolbar)
// would only overflow the size arithmetic: it counts as 1, as a zero or negative one does.
constexpr int kLargestStoredZoom = QWIDGETSIZE_MAX / 2 / 61;

int ZoomFromSetting(int stored) {
  return stored > 0 && stored <= kLargestStoredZoom ? stored : 1;
}

// Modules narrower than this many pixels on the screen are lost to a phone's camera, and to
// a decoder reading a screenshot.
constexpr int kReadableModulePixels = 3;

}  // namespace

QrWindow::QrWindow(QWidget* owner, AppSettings& settings)
    : ToolWindow(owner),
      settings_(settings),
      toolBar_(new MainToolBar(this, kQrToolBarBitmap, kQrToolBarButtons)),
      zoom_(ZoomFromSetting(settings.qr_zoom)) {
  setWindowTitle(QStringLiteral("QR Code Display"));
  setWindowIcon(ProgramIcon());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  setAutoFillBackground(true);
  const auto button = [this](void (QrWindow::*handler)()) {
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  toolBar_->CreateBar(
      {button(&QrWindow::ZoomToOne), button(&QrWindow::ZoomToLargest), button(&QrWindow::CopySymbol)});
  toolBarHeight_ = toolBar_->sizeHint().height();
  connect(&sizing_, &UserSizing::Settled, this, &QrWindow::EndUserSize);
  ApplyMinimumSize();
  FitQrFrame(true);
}

QrWindow::~QrWindow() {
  settings_.qr_zoom = zoom_;
  settings_.WriteSetting(SettingId::QrZoom);
  settings_.qr_rect = WindowRect();
  settings_.SaveWindowPositions(SettingId::QrWindowRect);
}

int QrWindow::PictureUnit() const {
  return kind_ == 3 ? 58 : 61;
}

int QrWindow::DotsPerModule() const {
  return kind_ == 3 ? 2 : 1;
}

void QrWindow::SetQrText(std::string_view text, int kind) {
  const int unit = PictureUnit();
  kind_ = kind;
  text_ = QString::fromLatin1(text.substr(0, text.find('\0')));
  ApplyMinimumSize();
  // The window opened before it knew its first text: a kind of another picture size (and
  // module size) calls for the opening zoom and size of its own.
  if (!textGiven_ && PictureUnit() != unit) {
    zoom_ = ZoomFromSetting(settings_.qr_zoom);
    FitQrFrame(true);
  }
  textGiven_ = true;
}

void QrWindow::ApplyMinimumSize() {
  const int unit = PictureUnit();
  setMinimumSize(unit + 2 * kMargin, toolBarHeight_ + unit + 2 * kMargin);
}

void QrWindow::UpdateQr(PixelBufferView pixels, bool blank) {
  std::copy(pixels.begin(), pixels.end(), snapshot_.begin());
  blank_ = blank;
  repaint();
}

bool QrWindow::OpenQrUrl() {
  return OpenWebAddressOnDesktop(this, text_);
}

QPoint QrWindow::PictureOrigin() const {
  const int unit = PictureUnit();
  const int dots = DotsPerModule();
  for (const QPoint origin : {kSymbolOrigin, kIdentificationOrigin})
    if (PictureFits(origin, unit) && FinderAt(snapshot_, origin, dots)) return origin;
  return kSymbolOrigin;
}

QImage QrWindow::QrPicture() const {
  const int unit = PictureUnit();
  QImage picture(unit, unit, QImage::Format_Mono);
  picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  picture.fill(1);
  if (blank_) return picture;
  const QPoint origin = PictureOrigin();
  for (int row = 0; row < unit; ++row) {
    const std::uint8_t* line = snapshot_.data() + (origin.y() + row) * kPixelBufferStride + origin.x();
    for (int column = 0; column < unit; ++column) {
      if (line[column] != 0) picture.setPixel(column, row, 0);
    }
  }
  return picture;
}

void QrWindow::RenderQr(QPainter& painter, bool withMargin, int zoom) const {
  const int t = toolBarHeight_;
  const int s = PictureUnit() * zoom;
  if (withMargin) {
    painter.fillRect(QRect(0, t, s + 80, 40), Qt::white);
    painter.fillRect(QRect(0, t + s + 40, s + 80, 40), Qt::white);
    painter.fillRect(QRect(0, t, 40, s + 80), Qt::white);
    painter.fillRect(QRect(s + 40, t, 40, s + 80), Qt::white);
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRect(withMargin ? QPoint(kMargin, t + kMargin) : QPoint(0, 0), QSize(s, s)),
                    QrPicture());
  painter.restore();
}

void QrWindow::FitQrFrame(bool withSavedRect) {
  WinRect saved;
  if (withSavedRect) settings_.LoadWindowRect(saved, SettingId::QrWindowRect);
  const bool firstOpening = withSavedRect && saved == WinRect{};
  if (saved != WinRect{}) {
    // A rectangle saved on a larger screen, or with other settings, is cut to the free
    // area of the screen it comes back on; the zoom follows from what is left.
    const QRect area = AvailableAround(
        QRect(QPoint(saved.left, saved.top), QPoint(saved.right - 1, saved.bottom - 1)), Owner());
    if (!area.isEmpty()) {
      saved.right = saved.left + std::min(saved.right - saved.left, area.width());
      saved.bottom = saved.top + std::min(saved.bottom - saved.top, area.height());
    }
    SetWindowRect(saved);
    TakeZoomFromClient();
  } else {
    FitClientToZoom();
  }
  if (withSavedRect) {
    const QWidget* mainWindow = Owner() != nullptr ? Owner()->window() : nullptr;
    const QRect area = AvailableAround(
        firstOpening && mainWindow != nullptr ? mainWindow->frameGeometry() : frameGeometry(), Owner());
    if (!area.isEmpty()) {
      zoom_ = OpeningZoom(area);
      FitClientToZoom();
      if (firstOpening) {
        PlaceBesideMainWindow(*this);
      } else {
        KeepInside(area);
      }
    }
  }
  show();
}

int QrWindow::OpeningZoom(const QRect& area) const {
  const int unit = PictureUnit();
  const QSize frame = FrameExtras();
  const int largest = std::min((area.width() - frame.width() - 2 * kMargin) / unit,
                               (area.height() - frame.height() - toolBarHeight_ - 2 * kMargin) / unit);
  const int dots = DotsPerModule();
  const int readable = (kReadableModulePixels + dots - 1) / dots;
  return std::clamp(std::max(zoom_, readable), 1, std::max(largest, 1));
}

void QrWindow::KeepInside(const QRect& area) {
  const WinRect place = WindowRect();
  const QRect frame(place.left, place.top, place.right - place.left, place.bottom - place.top);
  // Against the right and bottom edges first, so that a window larger than the area keeps
  // its title bar and toolbar on the screen.
  const int x = std::max(area.x(), std::min(frame.x(), area.x() + area.width() - frame.width()));
  const int y = std::max(area.y(), std::min(frame.y(), area.y() + area.height() - frame.height()));
  if (QPoint(x, y) != frame.topLeft()) MoveWindowTo(QPoint(x, y));
}

QSize QrWindow::ClientSizeForZoom() const {
  const int s = PictureUnit() * zoom_;
  return {s + 2 * kMargin, toolBarHeight_ + s + 2 * kMargin};
}

void QrWindow::FitClientToZoom() {
  const QSize client = ClientSizeForZoom();
  ResizeClient(client.width(), client.height());
  sizing_.Shaped();
  update();
}

void QrWindow::TakeZoomFromClient() {
  const int unit = PictureUnit();
  const int width = this->width() - 2 * kMargin;
  const int height = this->height() - toolBarHeight_ - 2 * kMargin;
  if (width == unit * zoom_ && height == unit * zoom_) return;
  // A direction that holds no whole unit (such as the provisional height of a window placed
  // beside the main window) keeps the zoom rather than making it 0.
  const int count = std::min(width, height) / unit;
  if (count >= 1) zoom_ = count;
  FitClientToZoom();
}

int QrWindow::ZoomFromSize(int width, int height, bool preferSmaller) {
  if ((width < 1 && height < 1) || width < 0 || height < 0) return -1;
  const int unit = PictureUnit();
  const int across = width / unit;
  const int down = height / unit;
  int count = 0;
  if (width > 0 && height > 0) {
    if (across == 0 || down == 0) return -1;
    count = preferSmaller ? std::min(across, down) : std::max(across, down);
  } else {
    count = width == 0 ? down : across;
  }
  if (count < 1) return -1;
  if (count == zoom_) return 0;
  zoom_ = count;
  update();
  return 1;
}

void QrWindow::ZoomToLargest() {
  DisplayManager::RefreshMonitorList();
  QRect work;
  const QRect frame = frameGeometry();
  DisplayManager::WorkAreaAt(work, frame.x(), frame.y());
  if (work.isNull()) return;
  const QSize extras = FrameExtras();
  const int unit = PictureUnit();
  const int zoom = std::min((work.width() - extras.width() - 80) / unit,
                            (work.height() - extras.height() - toolBarHeight_ - 80) / unit);
  if (zoom > 0) zoom_ = zoom;
  MoveWindowTo(work.topLeft());
  FitQrFrame(false);
}

void QrWindow::ZoomToOne() {
  zoom_ = 1;
  FitQrFrame(false);
}

void QrWindow::CopySymbol() {
  const int s = PictureUnit() * zoom_;
  QImage copy(s, s, QImage::Format_RGB32);
  copy.fill(Qt::white);
  QPainter painter(&copy);
  RenderQr(painter, false, zoom_);
  painter.end();
  platform::CopyImageToClipboard(copy);
}

void QrWindow::paintEvent(QPaintEvent*) {
  toolBar_->FitToOwner();
  QPainter painter(this);
  RenderQr(painter, true, sizing_.Active() ? ZoomThatFits() : zoom_);
}

int QrWindow::ZoomThatFits() const {
  const int across = width() - 2 * kMargin;
  const int down = height() - toolBarHeight_ - 2 * kMargin;
  return std::max(std::min(across, down) / PictureUnit(), 1);
}

void QrWindow::resizeEvent(QResizeEvent* event) {
  ToolWindow::resizeEvent(event);
  toolBar_->FitToOwner();
  // While the user holds the frame the window manager keeps the size it gives, whatever the
  // window asks for: the window shows the symbol whole in that size, white around it, and
  // fits the zoom once the user lets go.
  if (!sizing_.Active()) EndUserSize(0, false);
}

void QrWindow::EndUserSize(int edge, bool goesOn) {
  if (OwnResize() || !isVisible() || size() == SettledSize() ||
      (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
    return;
  }
  // A drag is measured from the zoom it began with, whatever zoom the window took while the
  // user held still.
  if (goesOn) {
    zoom_ = dragStartZoom_;
  } else {
    dragStartZoom_ = zoom_;
  }
  // The smaller count of whole units, or the larger one when the smaller keeps the zoom, so
  // that dragging only wider still raises it.
  const int width = this->width() - 2 * kMargin;
  const int height = this->height() - toolBarHeight_ - 2 * kMargin;
  int changed = ZoomFromSize(width, height, true);
  if (changed == 0) changed = ZoomFromSize(width, height, false);
  if (changed < 0) zoom_ = 1;
  // The sides that the user did not drag stay where they are.
  SetWindowFrame(KeepUndraggedSides(FrameRect(*this), ClientSizeForZoom() + FrameExtras(), edge));
  sizing_.Shaped();
  update();
}

void QrWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    OpenQrUrl();
    return;
  }
  ToolWindow::mousePressEvent(event);
}

void QrWindow::closeEvent(QCloseEvent* event) {
  NotifyClosed();
  QDialog::done(QDialog::Rejected);
  event->accept();
}

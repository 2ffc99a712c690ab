#include "front/window/tool_window_place.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "front/window/window_frame.h"

namespace {

// The start of a span of `length` inside [low, low + room), the low end winning when it
// cannot fit.
int Inside(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

long long Area(const QRect& r) {
  return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

// How far apart two rectangles lie, across plus down; 0 when they touch or overlap.
int Gap(const QRect& a, const QRect& b) {
  const int across = std::max({0, b.x() - (a.x() + a.width()), a.x() - (b.x() + b.width())});
  const int down = std::max({0, b.y() - (a.y() + a.height()), a.y() - (b.y() + b.height())});
  return across + down;
}

// The sides of the main window in the order they are preferred: right, left (at any
// height, so that the windows may fill the screen's height beside it), above, below, and
// last over it.
int Side(const QRect& place, const QRect& main) {
  if (place.x() >= main.x() + main.width()) return 0;
  if (place.x() + place.width() <= main.x()) return 1;
  if (place.y() + place.height() <= main.y()) return 2;
  if (place.y() >= main.y() + main.height()) return 3;
  return 4;
}

}  // namespace

QPoint ToolWindowOpeningPlace(const QRect& main, const QSize& size, const QRect& available,
                              const std::vector<QRect>& taken) {
  const int w = size.width();
  const int h = size.height();
  // The places worth trying line up with an edge of the main window or of a window already
  // open: against its side, or level with it.
  std::vector<int> lefts{main.x() + main.width(), main.x() - w, main.x()};
  std::vector<int> tops{main.y(), main.y() - h, main.y() + main.height()};
  for (const QRect& t : taken) {
    lefts.insert(lefts.end(), {t.x() + t.width(), t.x() - w, t.x()});
    tops.insert(tops.end(), {t.y() + t.height(), t.y() - h, t.y()});
  }
  std::vector<QRect> occupied{main};
  occupied.insert(occupied.end(), taken.begin(), taken.end());

  QPoint best = available.topLeft();
  std::tuple<long long, int, int, long long, long long> bestRank{-1, 0, 0, 0, 0};
  for (const int left : lefts) {
    for (const int top : tops) {
      const QRect place(Inside(left, w, available.x(), available.width()),
                        Inside(top, h, available.y(), available.height()), w, h);
      long long cover = 0;
      int gap = std::numeric_limits<int>::max();
      for (const QRect& o : occupied) {
        cover += Area(place & o);
        gap = std::min(gap, Gap(place, o));
      }
      // The first window level with the main window's top. The later ones beside the main
      // window or beside a window already open, as high on the screen as they fit: rows
      // from the top rather than a column down the main window's side, which soon leaves no
      // room tall enough for a large window opened later.
      const long long rise =
          taken.empty() ? std::llabs(static_cast<long long>(place.y()) - main.y()) : place.y();
      const long long across = std::llabs(static_cast<long long>(place.x()) - main.x());
      const auto rank = std::make_tuple(cover, gap, Side(place, main), rise, across);
      if (std::get<0>(bestRank) < 0 || rank < bestRank) {
        best = place.topLeft();
        bestRank = rank;
      }
    }
  }
  return best;
}

QRect AvailableAround(const QRect& frame, const QWidget* fallback) {
  QScreen* screen = QGuiApplication::screenAt(frame.center());
  if (screen == nullptr && fallback != nullptr) screen = fallback->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen == nullptr ? QRect() : screen->availableGeometry();
}

QRect OpeningFrameBesideMainWindow(const QWidget& window, const QSize& clientSize) {
  const QMargins frame = FrameMargins(window);
  const QSize size = clientSize.grownBy(frame);
  const QPoint here = FrameRect(window).topLeft();
  const QWidget* owner = window.parentWidget();
  if (owner == nullptr) return {here, size};
  const QWidget* mainWindow = owner->window();
  const QRect main = FrameRect(*mainWindow);
  const QRect available = AvailableAround(main, mainWindow);
  if (available.isEmpty()) return {here, size};
  std::vector<QRect> taken;
  for (const QDialog* other : mainWindow->findChildren<QDialog*>()) {
    if (other != &window && other->isVisible()) taken.push_back(FrameRect(*other));
  }
  return {ToolWindowOpeningPlace(main, size, available, taken), size};
}

void PlaceBesideMainWindow(QWidget& window) {
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  MoveFrameTo(window, OpeningFrameBesideMainWindow(window, window.size()).topLeft());
}

/*
 * Keeps the on-screen keyboard's held key and press count, mapping face coordinates to the window
 * through ScaleX, ScaleY and VerticalOffset. A press finds its key by window point or by key pair,
 * releases any other held key, records the pair and asks the window to repaint. The paint event
 * then draws the cached face picture and, over it, the held key inverted and framed.
 */
#include "front/window/keyboard.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>
#include <cmath>

#include "front/face/face_layout.h"
#include "front/window/face_picture.h"

namespace {

int Round(double value) {
  return static_cast<int>(std::lround(value));
}

// Draws the line with both ends, repeated `right` times one pixel apart to the right and
// `down` times downwards: the frame's pieces are two pixels thick.
void DrawThickLine(QPainter& painter, int x1, int y1, int x2, int y2, int right, int down) {
  for (int i = 0; i < right; ++i) painter.drawLine(x1 + i, y1, x2 + i, y2);
  for (int i = 0; i < down; ++i) painter.drawLine(x1, y1 + i, x2, y2 + i);
}

// A two-pixel frame two pixels outside the key, with cut corners.
void DrawKeyFrame(QPainter& painter, int l, int t, int r, int b) {
  painter.setPen(QPen(QColor(0xFF, 0x00, 0xFF), 1));
  // The four sides stop two pixels short of each corner; the eight short pieces after them step
  // diagonally across that gap, which cuts the corners.
  DrawThickLine(painter, l - 2, t + 2, l - 2, b - 2, 2, 1);
  DrawThickLine(painter, r + 1, t + 2, r + 1, b - 2, 2, 1);
  DrawThickLine(painter, l + 2, t - 2, r - 2, t - 2, 1, 2);
  DrawThickLine(painter, l + 2, b + 1, r - 2, b + 1, 1, 2);
  DrawThickLine(painter, l - 1, t, l - 1, t + 2, 2, 1);
  DrawThickLine(painter, l, t - 1, l + 2, t - 1, 1, 2);
  DrawThickLine(painter, r - 2, t - 1, r, t - 1, 1, 2);
  DrawThickLine(painter, r, t, r, t + 2, 2, 1);
  DrawThickLine(painter, l - 1, b - 2, l - 1, b, 2, 1);
  DrawThickLine(painter, l, b, l + 2, b, 1, 2);
  DrawThickLine(painter, r - 2, b, r, b, 1, 2);
  DrawThickLine(painter, r, b - 2, r, b, 2, 1);
}

}  // namespace

Keyboard::Keyboard() : DisplayManager(false) {}

bool Keyboard::HitTestKey(int mode, KeyRecord& key, QPoint point, KeyPair pair) const {
  for (std::size_t i = 0; i < kFaceKeyCount; ++i) {
    const KeyRecord candidate = KeyRecordAt(i);
    bool hit = false;
    if (mode == kHitByPoint) {
      // Coordinates are truncated here but rounded in KeyWindowRect, so the hit area can differ by
      // a pixel from the painted key; both edges count, so a point on a shared border hits the
      // earlier key.
      const int left = static_cast<int>(candidate.x * ScaleX());
      const int right = left + static_cast<int>(candidate.width * ScaleX());
      const int top = VerticalOffset() + static_cast<int>(candidate.y * ScaleY());
      const int bottom = top + static_cast<int>(candidate.height * ScaleY());
      hit = left <= point.x() && point.x() <= right && top <= point.y() && point.y() <= bottom;
    } else if (mode == kHitByPair) {
      hit = candidate.bKI == pair.bKI && candidate.bKO == pair.bKO;
    }
    if (hit) {
      key = candidate;
      return true;
    }
  }
  return false;
}

bool Keyboard::PressKey(QPoint point) {
  KeyRecord key;
  return HitTestKey(kHitByPoint, key, point, {}) && PressFoundKey(key);
}

bool Keyboard::PressKey(KeyPair pair) {
  KeyRecord key;
  return HitTestKey(kHitByPair, key, {}, pair) && PressFoundKey(key);
}

bool Keyboard::PressFoundKey(const KeyRecord& key) {
  const KeyPair pair{key.bKI, key.bKO};
  // Pressing the held key again neither releases nor repaints it, but still counts as a press.
  const bool alreadyHeld = pressed_ == pair;
  if (pressed_ != kNoKeyPair && !alreadyHeld) ReleaseKey();
  pressed_ = pair;
  if (!alreadyHeld) DrawKey(key);
  // With a limit of 3, the third press sends PressCountEvent(3, 3) synchronously and the count
  // restarts at 0, even without a window to receive it.
  if (pressLimit_ != 0 && ++pressCounter_ == pressLimit_) {
    if (Window() != nullptr) {
      PressCountEvent event(pressCounter_, pressLimit_);
      QCoreApplication::sendEvent(Window(), &event);
    }
    pressCounter_ = 0;
  }
  return true;
}

bool Keyboard::ReleaseKey() {
  if (Window() == nullptr || pressed_ == kNoKeyPair) return false;
  KeyRecord key;
  // The repaint is only scheduled; by the time it runs pressed_ is cleared, so the key comes back
  // unframed.
  if (HitTestKey(kHitByPair, key, {}, pressed_)) DrawKey(key);
  pressed_ = kNoKeyPair;
  return true;
}

QRect Keyboard::KeyWindowRect(const KeyRecord& key) const {
  return {Round(key.x * ScaleX()), Round(key.y * ScaleY()) + VerticalOffset(), Round(key.width * ScaleX()),
          Round(key.height * ScaleY())};
}

void Keyboard::DrawKey(const KeyRecord& key) const {
  if (Window() == nullptr) return;
  // The frame reaches two pixels beyond the key on every side.
  Window()->update(KeyWindowRect(key).adjusted(-2, -2, 2, 2));
}

void Keyboard::DrawFace(QPainter& painter) {
  const double ratio = painter.device()->devicePixelRatioF();
  const QSize size(Round(Size().width() * ratio), Round(Size().height() * ratio));
  // Rendered in device pixels and rebuilt only when that size changes: a 400 by 800 face at ratio
  // 1.5 gives 600 by 1200, and the ratio tag makes it draw at logical size.
  if (facePicture_.size() != size) {
    facePicture_ = RenderFacePicture(size);
    facePicture_.setDevicePixelRatio(ratio);
  }
  painter.drawImage(QPoint(0, VerticalOffset()), facePicture_);
}

void Keyboard::PaintPressedKey(QPainter& painter) const {
  KeyRecord key;
  if (pressed_ == kNoKeyPair || !HitTestKey(kHitByPair, key, {}, pressed_)) return;
  const QRect rect = KeyWindowRect(key);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // NotDestination inverts the pixels under the key whatever the fill colour; antialiasing is off
  // so inversion and frame land on whole pixels.
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(rect, Qt::black);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The frame takes inclusive edges, hence the last pixel column and row.
  DrawKeyFrame(painter, rect.left(), rect.top(), rect.left() + rect.width() - 1,
               rect.top() + rect.height() - 1);
  painter.restore();
}

// The on-screen keyboard of the main window: finds the key under a point or of a key
// pair, shows which key is held, and counts presses. The held key is state; the widget's
// paint event draws it (PaintPressedKey) over the face (DrawFace).
#pragma once

#include <QEvent>
#include <QImage>
#include <QPoint>
#include <QRect>

#include "front/face/face_key_table.h"
#include "front/window/display_manager.h"

class QPainter;

// Sent to the window when the press counter reaches its limit.
class PressCountEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 0x66);
  PressCountEvent(int counter, int limit) : QEvent(kType), counter_(counter), limit_(limit) {}
  int Counter() const { return counter_; }
  int Limit() const { return limit_; }

 private:
  int counter_;
  int limit_;
};

class Keyboard : public DisplayManager {
 public:
  static constexpr int kHitByPoint = 1;
  static constexpr int kHitByPair = 2;

  Keyboard();

  // kHitByPoint: the first key (in table order) whose scaled rectangle contains the point,
  // edges included; kHitByPair: the key of the pair. Any other mode finds nothing.
  bool HitTestKey(int mode, KeyRecord& key, QPoint point, KeyPair pair) const;

  // Holds the key under the point, or of the pair, releasing another held key first.
  // False when there is no such key.
  bool PressKey(QPoint point);
  bool PressKey(KeyPair pair);
  // True when a held key was released (never before the window exists).
  bool ReleaseKey();
  // The held key's pair, kNoKeyPair when none is held.
  KeyPair PressedPair() const { return pressed_; }

  // Counting is off while the limit is 0.
  void SetPressLimit(int limit) { pressLimit_ = limit; }

  // The face picture at the current size, below the vertical offset.
  void DrawFace(QPainter& painter);
  // The held key, inverted and framed.
  void PaintPressedKey(QPainter& painter) const;

 private:
  bool PressFoundKey(const KeyRecord& key);
  // Asks the window to repaint the key with its frame.
  void DrawKey(const KeyRecord& key) const;
  // The key on the window, rounded (the hit rectangle truncates instead).
  QRect KeyWindowRect(const KeyRecord& key) const;

  KeyPair pressed_ = kNoKeyPair;
  int pressCounter_ = 0;
  int pressLimit_ = 0;
  QImage facePicture_;
};

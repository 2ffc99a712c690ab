// The on-screen keyboard: hit tests, the held key and its highlight, the press counter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <vector>

#include "front/face/face_key_table.h"
#include "front/window/keyboard.h"

namespace {

// The sweep runs percent 50, 57, 64 and so on up to 295, thirty-six sizes, so most scales are not
// round numbers and the truncation of every key edge is exercised.
TEST(HitTestKey, EveryKeysEdgesHitItAtEveryScale) {
  // Right and bottom edges belong to the key; the first row containing a point wins, so
  // a corner claimed by an earlier row would show here as the wrong key.
  for (int percent = 50; percent <= 300; percent += 7) {
    // Each size is tried with the face flush at the top and pushed down by 27 pixels, so the
    // corners are checked both with and without an offset added to each key's y.
    for (const int offset : {0, 27}) {
      Keyboard keyboard;
      // The client width is the only size input here. At 57 percent it is 500 * 57 / 100 = 285 in
      // integer division.
      keyboard.SetClientSize(500 * percent / 100, 0, false);
      keyboard.SetVerticalOffset(offset);
      // The scale is read back from the keyboard rather than computed, so the corners below use
      // the same factor HitTestKey works with.
      const double s = keyboard.ScaleX();
      for (std::size_t i = 0; i < kFaceKeyCount; ++i) {
        const KeyRecord key = KeyRecordAt(i);
        // The expected rectangle truncates at each step: the right edge is the truncated left plus
        // the truncated width, not the truncated sum. For a key at x 65, width 60, with s 0.57,
        // left is int(37.05) = 37 and right is 37 + int(34.2) = 71.
        const int left = static_cast<int>(key.x * s), top = offset + static_cast<int>(key.y * s);
        const int right = left + static_cast<int>(key.width * s),
                  bottom = top + static_cast<int>(key.height * s);
        for (const QPoint corner :
             {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)}) {
          KeyRecord found;
          ASSERT_TRUE(keyboard.HitTestKey(Keyboard::kHitByPoint, found, corner, {}))
              << "scale " << s << " row " << i << " at " << corner.x() << "," << corner.y();
          ASSERT_EQ(found, key) << "scale " << s << " row " << i;
        }
        KeyRecord found;
        // One pixel past the bottom-right corner may land on a neighbouring key or on nothing. The
        // only requirement is that it is not this key, which keeps a key's area from reaching a
        // pixel too far.
        const bool beyond = keyboard.HitTestKey(Keyboard::kHitByPoint, found, {right + 1, bottom + 1}, {});
        ASSERT_TRUE(!beyond || !(found == key)) << "row " << i;
      }
    }
  }
}

// By pair the point is ignored: {0x04, 0x10} maps to key number 35 and kOnKeyPair to the table's
// first row, while {0x80, 0x80} matches no row. Modes 0 and 3 find nothing even with a pair that
// kHitByPair finds. At the default size, (20, 20) lies on no key.
TEST(HitTestKey, ByPairAndUnknownModes) {
  Keyboard keyboard;
  KeyRecord found;
  ASSERT_TRUE(keyboard.HitTestKey(Keyboard::kHitByPair, found, {}, {0x04, 0x10}));
  EXPECT_EQ(KeyNumber({found.bKI, found.bKO}), 35);
  ASSERT_TRUE(keyboard.HitTestKey(Keyboard::kHitByPair, found, {}, kOnKeyPair));
  EXPECT_EQ(found, KeyRecordAt(0));
  EXPECT_FALSE(keyboard.HitTestKey(Keyboard::kHitByPair, found, {}, {0x80, 0x80}));
  EXPECT_FALSE(keyboard.HitTestKey(0, found, {100, 700}, {0x04, 0x10}));
  EXPECT_FALSE(keyboard.HitTestKey(3, found, {100, 700}, {0x04, 0x10}));
  EXPECT_FALSE(keyboard.HitTestKey(Keyboard::kHitByPoint, found, {20, 20}, {}));
}

// A window that records what it is asked to repaint and the press-count events it gets.
class RecordingWindow : public QWidget {
 public:
  // Grows with each paint event's region until Settle or Repainted resets it, so one read covers
  // every repaint since the last reset.
  QRegion painted;
  // One (counter, limit) pair per PressCountEvent, in the order the window received them.
  std::vector<std::pair<int, int>> pressCounts;

 protected:
  void paintEvent(QPaintEvent* event) override { painted += event->region(); }
  // PressCountEvent is recognised by its custom type and accepted by returning true. Every other
  // event goes to QWidget::event, which also routes paint events to paintEvent.
  bool event(QEvent* event) override {
    if (event->type() == PressCountEvent::kType) {
      const auto* count = static_cast<PressCountEvent*>(event);
      pressCounts.emplace_back(count->Counter(), count->Limit());
      return true;
    }
    return QWidget::event(event);
  }
};

class KeyboardWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window and the keyboard's client area are both 500 by 1011. The tests compare what is
    // repainted against KeyArea's unscaled table rectangles at this size.
    window.resize(500, 1011);
    window.show();
    keyboard.SetWindow(&window);
    keyboard.SetClientSize(500, 1011, false);
    // Drops the repaint caused by show(), so a test's first Repainted sees only what its own key
    // calls asked for.
    Settle();
  }
  // Lets queued repaints happen and forgets them.
  void Settle() {
    QApplication::processEvents();
    window.painted = QRegion();
  }
  // Delivers pending paint events first, then returns and clears the region they covered.
  QRegion Repainted() {
    QApplication::processEvents();
    const QRegion region = window.painted;
    window.painted = QRegion();
    return region;
  }
  // The row's rectangle straight from the key table, with no scaling or vertical offset.
  static QRect KeyArea(int row) {
    const KeyRecord key = KeyRecordAt(row);
    return QRect(key.x, key.y, key.width, key.height);
  }

  RecordingWindow window;
  Keyboard keyboard;
};

// (400, 700) lands on the AC key that is already held by its pair. The press succeeds, but there
// is nothing new to highlight, so no region is invalidated.
TEST_F(KeyboardWindowTest, PressingTheHeldKeyAgainDoesNotRedraw) {
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x04, 0x10}));  // AC, row 32
  EXPECT_TRUE(Repainted().contains(KeyArea(32)));
  ASSERT_TRUE(keyboard.PressKey(QPoint(400, 700)));  // AC again, by point
  EXPECT_TRUE(Repainted().isEmpty());
}

// Settle discards AC's own repaint, so the region read afterwards comes only from moving the
// highlight: AC loses it and EXE gains it.
TEST_F(KeyboardWindowTest, PressingAnotherKeyRepaintsBoth) {
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x04, 0x10}));
  Settle();
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x01, 0x40}));  // EXE, row 47
  const QRegion repainted = Repainted();
  EXPECT_TRUE(repainted.contains(KeyArea(32)));
  EXPECT_TRUE(repainted.contains(KeyArea(47)));
  // The frame reaches two pixels around the key.
  EXPECT_TRUE(repainted.contains(KeyArea(47).adjusted(-2, -2, 2, 2)));
}

// (5, 5) hits no key, so that press fails and leaves nothing held. ReleaseKey returns true and
// repaints the key only after a real press, and a second release finds nothing to release.
TEST_F(KeyboardWindowTest, ReleaseOnlyWhenAKeyIsHeld) {
  EXPECT_FALSE(keyboard.ReleaseKey());
  EXPECT_FALSE(keyboard.PressKey(QPoint(5, 5)));
  EXPECT_FALSE(keyboard.ReleaseKey());
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x02, 0x02}));
  Settle();
  EXPECT_TRUE(keyboard.ReleaseKey());
  EXPECT_TRUE(Repainted().contains(KeyArea(34)));
  EXPECT_FALSE(keyboard.ReleaseKey());
}

// Pressing needs no window, but release then reports false. TheHeldKeyIsInvertedAndFramedInMagenta
// shows the key stays held in this case.
TEST(Keyboard, WithoutAWindowNothingIsReleased) {
  Keyboard keyboard;
  EXPECT_TRUE(keyboard.PressKey(KeyPair{0x02, 0x02}));
  EXPECT_FALSE(keyboard.ReleaseKey());
}

// Seven presses of two alternating keys under a limit of 3 give two reports, both (3, 3). This
// fits one report at the third press and one at the sixth, with the seventh leaving the count
// below the limit.
TEST_F(KeyboardWindowTest, ThePressCounterReportsAtItsLimit) {
  for (int i = 0; i < 7; ++i) keyboard.PressKey(KeyPair{0x01, 0x01});
  EXPECT_TRUE(window.pressCounts.empty()) << "counting is off without a limit";
  keyboard.SetPressLimit(3);
  for (int i = 0; i < 7; ++i) keyboard.PressKey(i % 2 ? KeyPair{0x01, 0x01} : KeyPair{0x01, 0x02});
  EXPECT_EQ(window.pressCounts, (std::vector<std::pair<int, int>>{{3, 3}, {3, 3}}));
}

// The face is painted once, and the highlight is then painted over a copy, so every pixel can be
// compared with the unpressed face.
TEST(Keyboard, TheHeldKeyIsInvertedAndFramedInMagenta) {
  Keyboard keyboard;
  keyboard.SetClientSize(500, 1011, false);
  QImage face(500, 1011, QImage::Format_RGB32);
  {
    QPainter painter(&face);
    keyboard.DrawFace(painter);
  }
  // Key 0 spans x 65 to 124 and y 885 to 944 inclusive. The frame takes the two pixels on each
  // side: columns 63–64 and 125–126, rows 883–884 and 945–946.
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x10, 0x40}));  // 0, row 43 at (65, 885) 60 x 60
  QImage pressed = face;
  {
    QPainter painter(&pressed);
    keyboard.PaintPressedKey(painter);
  }
  for (const QPoint p : {QPoint(70, 890), QPoint(95, 915), QPoint(124, 930)}) {
    // XOR with 0x00FFFFFF inverts red, green and blue and leaves the top byte as it was.
    EXPECT_EQ(pressed.pixel(p), face.pixel(p) ^ 0x00FFFFFF) << p.x() << "," << p.y();
  }
  const QRgb magenta = qRgb(0xFF, 0x00, 0xFF);
  EXPECT_EQ(pressed.pixel(63, 900), magenta);  // left edge, two pixels out
  EXPECT_EQ(pressed.pixel(64, 900), magenta);
  EXPECT_EQ(pressed.pixel(125, 900), magenta);  // right edge just outside the key
  EXPECT_EQ(pressed.pixel(126, 900), magenta);
  EXPECT_EQ(pressed.pixel(95, 883), magenta);  // top
  EXPECT_EQ(pressed.pixel(95, 946), magenta);  // bottom
  // Column 62 is three pixels out, beyond the frame, and (40, 700) is far from the key, so both
  // keep the face's colour.
  EXPECT_EQ(pressed.pixel(62, 900), face.pixel(62, 900));
  EXPECT_EQ(pressed.pixel(40, 700), face.pixel(40, 700));

  // Pressing the key that is already held still returns true. The window is then removed before
  // painting.
  ASSERT_TRUE(keyboard.PressKey(KeyPair{0x10, 0x40}));
  QImage released = face;
  keyboard.SetWindow(nullptr);
  {
    QPainter painter(&released);
    keyboard.PaintPressedKey(painter);
  }
  EXPECT_NE(released, face) << "still held: there is no window to release it from";
}

TEST(Keyboard, TheFaceIsDrawnBelowTheOffsetAtTheWindowSize) {
  Keyboard keyboard;
  // If the scale follows the width, 750 / 500 gives 1.5, so the 1011-row face grows to 1516.5
  // rows. Below the 20-pixel offset it ends at 1536.5, so the image's last row, 1536, must be
  // drawn.
  keyboard.SetClientSize(750, 0, false);
  keyboard.SetVerticalOffset(20);
  QImage window(750, 1537, QImage::Format_RGB32);
  window.fill(qRgb(1, 2, 3));
  QPainter painter(&window);
  keyboard.DrawFace(painter);
  painter.end();
  // Row 19 is the last row above the offset and keeps the fill colour. Row 20 is the first row the
  // face covers.
  EXPECT_EQ(window.pixel(10, 19), qRgb(1, 2, 3));
  EXPECT_NE(window.pixel(10, 20), qRgb(1, 2, 3));
  EXPECT_NE(window.pixel(749, 1536), qRgb(1, 2, 3));
}

}  // namespace

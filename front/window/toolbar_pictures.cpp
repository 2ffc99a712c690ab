#include "front/window/toolbar_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "front/window/face_fonts.h"

namespace {

enum class Icon {
  None,
  Normal,
  Fit,
  Popup,
  Capture,
  Copy,
  SelectAll,
  ClearAll,
  Larger,
  Smaller,
  ZoomOne,
  ZoomMax
};

struct Strip {
  int bitmap;
  int places;
  Icon icons[8];
};

// The main bitmap has eight places of which the toolbar uses four.
constexpr Strip kStrips[] = {
    {130, 8, {Icon::Normal, Icon::Fit, Icon::Popup, Icon::Capture}},
    {133, 2, {Icon::Capture}},
    {149, 5, {Icon::Copy, Icon::SelectAll, Icon::ClearAll, Icon::Larger, Icon::Smaller}},
    {153, 3, {Icon::ZoomOne, Icon::ZoomMax, Icon::Copy}},
};

// The colours of a picture, chosen for the toolbar behind it: every colour stands out from
// that background, and from each fill of a button on it, by at least the contrast that
// small graphics need.
struct Colours {
  QColor ink;
  QColor accent;
  QColor alarm;
};

bool IsDark(const QColor& background) {
  return qGray(background.rgb()) < 128;
}

Colours ColoursOn(const QColor& background) {
  if (IsDark(background))
    return {QColor(0xEC, 0xEE, 0xF1), QColor(0x7A, 0xB4, 0xFF), QColor(0xFF, 0x7A, 0x66)};
  return {QColor(0x20, 0x24, 0x2A), QColor(0x1C, 0x5B, 0xB5), QColor(0xC2, 0x2E, 0x17)};
}

// A disabled picture draws in one colour, dimmer than the ink, still 3:1 from the bar.
Colours MutedColoursOn(const QColor& background) {
  const QColor muted = IsDark(background) ? QColor(0x8A, 0x90, 0x99) : QColor(0x6F, 0x75, 0x7D);
  return {muted, muted, muted};
}

// Filling with the mask colour lets the toolbar's background show through, so an inside
// never needs a colour of its own.
const QColor kHollow(kToolBarMaskColour);

void Page(QPainter& p, const Colours& c, QRectF r) {
  p.setPen(QPen(c.ink, 1));
  p.setBrush(kHollow);
  p.drawRect(r);
}

void Arrow(QPainter& p, const Colours& c, QPointF from, QPointF to) {
  p.setPen(QPen(c.accent, 1.4));
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF n(-d.y(), d.x());
  p.setBrush(c.accent);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({to + d, to - 3 * d + 2.5 * n, to - 3 * d - 2.5 * n}));
}

void Letters(QPainter& p, const Colours& c, const QString& text, int size, QRectF box) {
  p.setPen(c.ink);
  QFont font = FaceFont(size, true);
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, text);
}

// "1:1" in pixel glyphs, which stay sharp where a font of 7 pixels would smear.
void OneToOne(QPainter& p, const Colours& c) {
  for (const int left : {4, 10}) {
    p.fillRect(QRectF(left + 1, 4, 1, 7), c.ink);
    p.fillRect(QRectF(left, 5, 1, 1), c.ink);
    p.fillRect(QRectF(left, 10, 3, 1), c.ink);
  }
  p.fillRect(QRectF(8, 6, 1, 1), c.ink);
  p.fillRect(QRectF(8, 9, 1, 1), c.ink);
}

void DrawIcon(QPainter& p, Icon icon, const Colours& c) {
  switch (icon) {
    case Icon::Normal:
    case Icon::ZoomOne:
      p.setPen(QPen(c.ink, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 14, 12));
      OneToOne(p, c);
      break;
    case Icon::Fit:
    case Icon::ZoomMax:
      p.setPen(QPen(c.ink, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(5.5, 4.5, 6, 6));
      Arrow(p, c, {5, 4}, {1.5, 1});
      Arrow(p, c, {12, 4}, {15.5, 1});
      Arrow(p, c, {5, 11}, {1.5, 14});
      Arrow(p, c, {12, 11}, {15.5, 14});
      break;
    case Icon::Popup:
      p.setPen(QPen(c.ink, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 2.5, 14, 10));
      p.fillRect(QRectF(2, 3, 13, 2), c.accent);
      p.fillRect(QRectF(4, 7, 6, 1), c.ink);
      p.fillRect(QRectF(8, 10, 6, 1), c.ink);
      break;
    case Icon::Capture:
      p.setPen(Qt::NoPen);
      p.setBrush(c.ink);
      p.drawRoundedRect(QRectF(1, 4, 15, 10), 1.5, 1.5);
      p.drawRect(QRectF(5, 2, 6, 2));
      p.setBrush(kHollow);
      p.drawEllipse(QPointF(8.5, 9), 3.5, 3.5);
      p.setBrush(c.ink);
      p.drawEllipse(QPointF(8.5, 9), 1.5, 1.5);
      break;
    case Icon::Copy:
      Page(p, c, QRectF(1.5, 1.5, 9, 10));
      Page(p, c, QRectF(6.5, 4.5, 9, 10));
      p.fillRect(QRectF(8, 7, 6, 1), c.ink);
      p.fillRect(QRectF(8, 9, 6, 1), c.ink);
      p.fillRect(QRectF(8, 11, 4, 1), c.ink);
      break;
    case Icon::SelectAll:
      p.setPen(QPen(c.accent, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 14, 12));
      p.fillRect(QRectF(4, 5, 9, 1), c.ink);
      p.fillRect(QRectF(4, 8, 9, 1), c.ink);
      p.fillRect(QRectF(4, 11, 6, 1), c.ink);
      break;
    case Icon::ClearAll:
      Page(p, c, QRectF(2.5, 1.5, 10, 12));
      p.setPen(QPen(c.alarm, 2));
      p.drawLine(QPointF(8, 7), QPointF(15, 14));
      p.drawLine(QPointF(15, 7), QPointF(8, 14));
      break;
    case Icon::Larger:
      Letters(p, c, "A", 12, QRectF(0, 1, 11, 14));
      Arrow(p, c, {14, 13}, {14, 3});
      break;
    case Icon::Smaller:
      Letters(p, c, "A", 8, QRectF(0, 4, 11, 11));
      Arrow(p, c, {14, 3}, {14, 13});
      break;
    case Icon::None:
      break;
  }
}

QImage DrawStrip(int bitmap, const Colours& colours, int ratio) {
  for (const Strip& strip : kStrips) {
    if (strip.bitmap != bitmap) continue;
    QImage image(kToolBarPictureWidth * strip.places * ratio, kToolBarPictureHeight * ratio,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kToolBarMaskColour);
    // Drawn without smoothing: a blend with the cyan would leave cyan-tinted fringes that
    // are not transparent. The painter works in pictures' pixels; the image's ratio puts
    // every edge on whole device pixels, so a picture for a dense screen stays sharp.
    QPainter painter(&image);
    for (int i = 0; i < strip.places; ++i) {
      painter.save();
      painter.translate(i * kToolBarPictureWidth, 0);
      painter.setClipRect(0, 0, kToolBarPictureWidth, kToolBarPictureHeight);
      DrawIcon(painter, strip.icons[i], colours);
      painter.restore();
    }
    return image;
  }
  return {};
}

}  // namespace

QImage ToolBarBitmap(int bitmap, const QColor& background, int ratio) {
  return DrawStrip(bitmap, ColoursOn(background), ratio);
}

QImage DisabledToolBarBitmap(int bitmap, const QColor& background, int ratio) {
  return DrawStrip(bitmap, MutedColoursOn(background), ratio);
}

ToolBarButtonFills ButtonFillsOn(const QColor& background) {
  if (IsDark(background))
    return {QColor(0x3A, 0x3F, 0x47), QColor(0x1E, 0x21, 0x26), QColor(0x1F, 0x3A, 0x5A),
            QColor(0x2A, 0x4A, 0x70)};
  return {QColor(0xD5, 0xD9, 0xDF), QColor(0xC4, 0xCA, 0xD2), QColor(0xCC, 0xDC, 0xF0),
          QColor(0xB9, 0xCF, 0xEA)};
}

QImage ToolBarPicture(const QImage& strip, int index) {
  const int ratio = qRound(strip.devicePixelRatio());
  const int width = kToolBarPictureWidth * ratio;
  QImage picture = strip.copy(index * width, 0, width, kToolBarPictureHeight * ratio)
                       .convertToFormat(QImage::Format_ARGB32);
  picture.setDevicePixelRatio(ratio);
  for (int y = 0; y < picture.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (kToolBarMaskColour & 0xFFFFFF)) line[x] = 0;
    }
  }
  return picture;
}

const char* ToolBarText(int text) {
  switch (text) {
    case 110:
      return "Normal";
    case 111:
      return "Fit";
    case 112:
      return "Pop-up Display";
    case 113:
      return "Capture";
    default:
      return (text >= 122 && text <= 129) ? " " : "";  // the tool windows' buttons
  }
}

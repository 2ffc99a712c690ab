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

const QColor kInk(0x2B, 0x30, 0x37);
const QColor kAccent(0x26, 0x67, 0xC4);

void Page(QPainter& p, QRectF r) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(Qt::white);
  p.drawRect(r);
}

void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.setPen(QPen(kAccent, 1.4));
  p.drawLine(from, to);
  const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF n(-d.y(), d.x());
  p.setBrush(kAccent);
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF({to + d, to - 3 * d + 2.5 * n, to - 3 * d - 2.5 * n}));
}

void Letters(QPainter& p, const QString& text, int size, QRectF box) {
  p.setPen(kInk);
  QFont font = FaceFont(size, true);
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.drawText(box, Qt::AlignCenter, text);
}

void DrawIcon(QPainter& p, Icon icon) {
  switch (icon) {
    case Icon::Normal:
    case Icon::ZoomOne:
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 14, 12));
      Letters(p, "1:1", 7, QRectF(1, 1, 15, 13));
      break;
    case Icon::Fit:
    case Icon::ZoomMax:
      p.setPen(QPen(kInk, 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(5.5, 4.5, 6, 6));
      Arrow(p, {5, 4}, {1.5, 1});
      Arrow(p, {12, 4}, {15.5, 1});
      Arrow(p, {5, 11}, {1.5, 14});
      Arrow(p, {12, 11}, {15.5, 14});
      break;
    case Icon::Popup:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(0xD3, 0xDB, 0xCF));
      p.drawRect(QRectF(1.5, 2.5, 14, 10));
      p.fillRect(QRectF(2, 3, 13, 2), kAccent);
      p.fillRect(QRectF(4, 7, 6, 1), kInk);
      p.fillRect(QRectF(8, 10, 6, 1), kInk);
      break;
    case Icon::Capture: {
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(0x5C, 0x63, 0x6E));
      p.drawRoundedRect(QRectF(1.5, 4.5, 14, 9), 1.5, 1.5);
      p.drawRect(QRectF(5.5, 2.5, 5, 2));
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8.5, 9), 2.8, 2.8);
      break;
    }
    case Icon::Copy:
      Page(p, QRectF(1.5, 1.5, 9, 10));
      Page(p, QRectF(6.5, 4.5, 9, 10));
      p.fillRect(QRectF(8, 7, 6, 1), kInk);
      p.fillRect(QRectF(8, 9, 6, 1), kInk);
      p.fillRect(QRectF(8, 11, 4, 1), kInk);
      break;
    case Icon::SelectAll:
      p.setPen(QPen(kAccent, 1, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 14, 12));
      p.fillRect(QRectF(4, 5, 9, 1), kInk);
      p.fillRect(QRectF(4, 8, 9, 1), kInk);
      p.fillRect(QRectF(4, 11, 6, 1), kInk);
      break;
    case Icon::ClearAll:
      Page(p, QRectF(2.5, 1.5, 10, 12));
      p.setPen(QPen(QColor(0xD8, 0x3B, 0x1E), 2));
      p.drawLine(QPointF(8, 7), QPointF(15, 14));
      p.drawLine(QPointF(15, 7), QPointF(8, 14));
      break;
    case Icon::Larger:
      Letters(p, "A", 12, QRectF(0, 1, 11, 14));
      Arrow(p, {14, 13}, {14, 3});
      break;
    case Icon::Smaller:
      Letters(p, "A", 8, QRectF(0, 4, 11, 11));
      Arrow(p, {14, 3}, {14, 13});
      break;
    case Icon::None:
      break;
  }
}

}  // namespace

QImage ToolBarBitmap(int bitmap) {
  for (const Strip& strip : kStrips) {
    if (strip.bitmap != bitmap) continue;
    QImage image(kToolBarPictureWidth * strip.places, kToolBarPictureHeight, QImage::Format_RGB32);
    image.fill(kToolBarMaskColour);
    // Drawn without smoothing: a blend with the cyan would leave cyan-tinted fringes that
    // are not transparent.
    QPainter painter(&image);
    for (int i = 0; i < strip.places; ++i) {
      painter.save();
      painter.translate(i * kToolBarPictureWidth, 0);
      painter.setClipRect(0, 0, kToolBarPictureWidth, kToolBarPictureHeight);
      DrawIcon(painter, strip.icons[i]);
      painter.restore();
    }
    return image;
  }
  return {};
}

QImage ToolBarPicture(const QImage& strip, int index) {
  QImage picture = strip.copy(index * kToolBarPictureWidth, 0, kToolBarPictureWidth, kToolBarPictureHeight)
                       .convertToFormat(QImage::Format_ARGB32);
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

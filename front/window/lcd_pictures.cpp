#include "front/window/lcd_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <map>
#include <tuple>

#include "front/face/face_layout.h"
#include "front/window/face_fonts.h"

namespace {

constexpr QRgb kLitInk = qRgb(0x14, 0x16, 0x14);

// Fits a path into the box, centred, keeping its proportions.
QPainterPath FitPath(const QPainterPath& path, const QRectF& box) {
  const QRectF bounds = path.boundingRect();
  if (bounds.isEmpty()) return path;
  const double scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(scale, scale);
  t.translate(-bounds.center().x(), -bounds.center().y());
  return t.map(path);
}

// A symbol drawn in a unit box (0..1 both ways) is stretched to the indicator's box; a
// text keeps its proportions and is fitted into it.
struct Symbol {
  QPainterPath path;
  bool fitted = false;
};

// Curved shapes are combined at a hundred times the unit box and scaled down after:
// combining flattens curves into segments sized for the coordinates at hand.
QPainterPath Hundredth(const QPainterPath& path) {
  return QTransform::fromScale(0.01, 0.01).map(path);
}

Symbol Text(const QString& text) {
  QPainterPath path;
  path.addText(0, 0, FaceFont(100, true), text);
  return {path, true};
}

Symbol Triangle(QPointF a, QPointF b, QPointF c) {
  QPainterPath p;
  p.addPolygon(QPolygonF({a, b, c, a}));
  return {p};
}

Symbol IndicatorSymbol(int indicator) {
  switch (indicator) {
    case 1: {  // shift: a dark tile with the letter cut out
      QPainterPath tile;
      tile.addRoundedRect(QRectF(0, 0, 100, 100), 20, 20);
      return {Hundredth(tile.subtracted(FitPath(Text("S").path, QRectF(20, 14, 60, 72))))};
    }
    case 3:
      return Text("Math");
    case 4:
      return Text("D");
    case 5:
      return Text("R");
    case 6:
      return Text("G");
    case 7:
      return Text("Fix");
    case 8:
      return Text("Sci");
    case 9:
      return Text("f(x)");
    case 10:
      return Text("E");
    case 11:
      return Text("i");
    case 12:
      return Text(QString(QChar(0x2220)));  // angle of the polar form
    case 13: {                              // manual simplification of fractions: a fraction of two boxes
      QPainterPath p;
      p.addRect(QRectF(0.3, 0.0, 0.4, 0.36));
      p.addRect(QRectF(0.0, 0.44, 1.0, 0.12));
      p.addRect(QRectF(0.3, 0.64, 0.4, 0.36));
      QPainterPath holes;
      holes.addRect(QRectF(0.4, 0.1, 0.2, 0.16));
      holes.addRect(QRectF(0.4, 0.74, 0.2, 0.16));
      return {p.subtracted(holes)};
    }
    case 14: {  // verify: a check mark
      QPainterPath p;
      p.addPolygon(QPolygonF(
          {{0.0, 0.55}, {0.16, 0.4}, {0.38, 0.62}, {0.84, 0.0}, {1.0, 0.14}, {0.38, 0.95}, {0.0, 0.55}}));
      return {p};
    }
    case 15:
      return Text("g(x)");
    case 16:
      return Triangle({1, 0}, {1, 1}, {0.1, 0.5});
    case 17:
      return Triangle({0, 0}, {1, 0}, {0.5, 0.9});
    case 18:
      return Triangle({0, 1}, {1, 1}, {0.5, 0.1});
    case 19:
      return Triangle({0, 0}, {0, 1}, {0.9, 0.5});
    case 21: {  // input locked: a padlock
      QPainterPath body;
      body.addRoundedRect(QRectF(5, 45, 90, 55), 10, 10);
      QPainterPath arc(QPointF(28, 50));
      arc.lineTo(28, 32);
      arc.cubicTo(28, 2, 72, 2, 72, 32);
      arc.lineTo(72, 50);
      QPainterPathStroker stroker;
      stroker.setWidth(14);
      return {Hundredth(body.united(stroker.createStroke(arc)))};
    }
    case 22: {  // battery
      QPainterPath p;
      p.addRect(QRectF(0.0, 0.1, 0.88, 0.8));
      p.addRect(QRectF(0.88, 0.32, 0.12, 0.36));
      QPainterPath inner;
      inner.addRect(QRectF(0.1, 0.25, 0.68, 0.5));
      QPainterPath charge;
      charge.addRect(QRectF(0.18, 0.33, 0.3, 0.34));
      return {p.subtracted(inner).united(charge)};
    }
    default:
      return {};
  }
}

}  // namespace

QImage DotBackgroundPicture(bool capture) {
  QImage picture(kLcdDotColumns, kLcdDotRows, QImage::Format_RGB32);
  picture.fill(capture ? kLcdCaptureBackground : kLcdScreenBackground);
  return picture;
}

namespace {

void DrawIndicator(QPainter& painter, int indicator, const QRect& target) {
  // A small margin keeps neighbouring symbols apart; the unit-box symbols are scaled to the
  // box, the texts fitted into it.
  const QRectF box = QRectF(target).adjusted(target.width() * 0.08, target.height() * 0.1,
                                             -target.width() * 0.08, -target.height() * 0.1);
  const Symbol symbol = IndicatorSymbol(indicator);
  QPainterPath path = symbol.path;
  if (!symbol.fitted) {
    QTransform t;
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    path = t.map(path);
  } else {
    // Letters keep one size across the row rather than filling tall boxes.
    path = FitPath(
        path, QRectF(box.left(), box.center().y() - box.height() * 0.36, box.width(), box.height() * 0.72));
  }
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(kLitInk));
  painter.drawPath(path);
  painter.restore();
}

// An indicator as drawn into a picture of its own, at the painter's device pixels.
struct IndicatorKey {
  int indicator;
  QSize size;
  qreal ratio;
  auto Tuple() const { return std::make_tuple(indicator, size.width(), size.height(), ratio); }
  bool operator<(const IndicatorKey& other) const { return Tuple() < other.Tuple(); }
};

// Pictures for every window size seen; a long session of resizing starts the cache afresh.
constexpr std::size_t kMaxCachedIndicators = 512;

}  // namespace

void PaintIndicatorPicture(QPainter& painter, int indicator, bool lit, const QRect& target) {
  if (!lit || target.isEmpty()) return;
  // The symbols are outlines of text and shapes, costly to build: each is drawn once per size
  // and copied after. A painter that scales or turns would draw the copy differently.
  if (painter.transform().type() > QTransform::TxTranslate) {
    DrawIndicator(painter, indicator, target);
    return;
  }
  static std::map<IndicatorKey, QImage> cache;
  const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
  const IndicatorKey key{indicator, target.size(), ratio};
  auto found = cache.find(key);
  if (found == cache.end()) {
    if (cache.size() >= kMaxCachedIndicators) cache.clear();
    // Transparent around the symbol, so that the copy blends into any background.
    QImage picture((QSizeF(target.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter picturePainter(&picture);
    DrawIndicator(picturePainter, indicator, QRect(QPoint(0, 0), target.size()));
    picturePainter.end();
    found = cache.emplace(key, std::move(picture)).first;
  }
  painter.drawImage(target.topLeft(), found->second);
}

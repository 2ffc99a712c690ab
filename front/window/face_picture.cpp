/*
 * Draws the calculator face in face-picture coordinates (kFaceWidth by kFaceHeight) through a
 * scaled painter, so one set of numbers serves every size. RenderFacePicture paints the body and
 * display window, then each key-table row that has a label row. Each key is a shadowed gradient
 * cap with its shifted name in a band on top and its label or glyph below. Labels become painter
 * paths filled with no pen, built from the bundled face font, so they scale with the painter.
 * DrawKeyCap reuses the same key drawing for a single cap.
 */
#include "front/window/face_picture.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include "front/face/face_key_table.h"
#include "front/face/face_layout.h"
#include "front/window/face_fonts.h"
#include "front/window/face_key_labels.h"
#include "front/window/lcd_pictures.h"

namespace {

// Turns the row's bKI/bKO pair into a key number and returns the first label row with that number;
// null means the key is drawn nowhere.
const KeyArt* ArtFor(const FaceKeyRow& row) {
  const int number = KeyNumber({row.bKI, row.bKO});
  for (const KeyArt& art : FaceKeyLabels()) {
    if (art.number == number) return &art;
  }
  return nullptr;
}

struct Palette {
  QColor top, bottom, ink, shiftInk;
};

Palette PaletteFor(KeyStyle style) {
  switch (style) {
    case KeyStyle::Light:
      return {{0xF6, 0xF7, 0xF9}, {0xDD, 0xE0, 0xE5}, {0x1E, 0x22, 0x28}, {0xC2, 0x5E, 0x0C}};
    case KeyStyle::Alert:
      return {{0xF3, 0x8D, 0x42}, {0xD8, 0x63, 0x1E}, {0xFF, 0xFF, 0xFF}, {0x5A, 0x24, 0x00}};
    case KeyStyle::Execute:
      return {{0x4A, 0x93, 0xEE}, {0x26, 0x67, 0xC4}, {0xFF, 0xFF, 0xFF}, {0xFF, 0xC9, 0x6B}};
    case KeyStyle::Dark:
    default:
      return {{0x5C, 0x63, 0x6E}, {0x43, 0x49, 0x52}, {0xF4, 0xF5, 0xF7}, {0xFF, 0xB8, 0x4D}};
  }
}

// A text path centred in the box, narrowed (down to 70 %) and then shrunk until it fits.
QPainterPath FittedText(const QString& text, const QRectF& box, int pixelSize, bool bold) {
  QPainterPath path;
  const QFont font = FaceFont(pixelSize, bold);
  const QStringList lines = text.split(QChar('\n'));
  const QFontMetricsF metrics(font);
  const double lineHeight = metrics.capHeight() * 1.45;
  for (int i = 0; i < lines.size(); ++i) {
    const double width = metrics.horizontalAdvance(lines[i]);
    // Each line is centred on x = 0 and the block on y = 0: two lines sit at −0.5 and +0.5 line
    // heights, and half a cap height moves each baseline down so the capitals straddle that spot.
    path.addText(-width / 2, (i - (lines.size() - 1) / 2.0) * lineHeight + metrics.capHeight() / 2, font,
                 lines[i]);
  }
  const QRectF bounds = path.boundingRect();
  double sx = 1.0;
  double sy = 1.0;
  // Narrowing comes first: a label 50 wide in a 40 box gets sx = 0.8 and keeps its full height.
  if (bounds.width() > box.width()) sx = std::max(0.7, box.width() / bounds.width());
  // Narrowing stops at 70 %; if that is still too wide, both axes shrink to the box: 80 in 40
  // gives sx = 0.7, 56 still exceeds 40, so sx = sy = 0.5. Only the width is fitted.
  if (bounds.width() * sx > box.width()) sy = sx = box.width() / bounds.width();
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(sx, sy);
  return t.map(path);
}

// An empty box as the template keys print it.
QPainterPath Box(QRectF r, double stroke) {
  // Subtracting the inner rectangle, inset by the stroke, leaves a ring, so filling with no pen
  // draws the frame and leaves the inside open.
  QPainterPath outer;
  outer.addRect(r);
  QPainterPath inner;
  inner.addRect(r.adjusted(stroke, stroke, -stroke, -stroke));
  return outer.subtracted(inner);
}

QPainterPath TextAt(const QString& text, double x, double baseline, int pixelSize) {
  QPainterPath path;
  path.addText(x, baseline, FaceFont(pixelSize, true), text);
  return path;
}

QPainterPath CentredOn(QPainterPath path, QPointF centre) {
  const QRectF b = path.boundingRect();
  return path.translated(centre - b.center());
}

// Glyph shapes are built around the origin in face-picture pixels and moved to the box's centre;
// they keep their size, and only Text labels are fitted to the box.
QPainterPath GlyphPath(const KeyArt& art, const QRectF& box) {
  const QPointF c = box.center();
  const double s = 1.6;  // stroke of the boxes
  switch (art.glyph) {
    case Glyph::Fraction: {
      QPainterPath p;
      QPainterPath filled;
      filled.addRect(QRectF(-5, -13, 10, 9));
      p.addPath(filled);
      p.addRect(QRectF(-9, -1.5, 18, 2.4));
      p.addPath(Box(QRectF(-5, 4, 10, 9), s));
      return p.translated(c);
    }
    case Glyph::Root: {
      QPainterPath p = TextAt("√", 0, 0, 20);
      const QRectF r = p.boundingRect();
      p.addPath(Box(QRectF(r.right() + 1, r.top() + 5, 10, 11), s));
      return CentredOn(p, c);
    }
    case Glyph::Power: {
      QPainterPath p = TextAt("x", 0, 0, 18);
      const QRectF r = p.boundingRect();
      p.addPath(Box(QRectF(r.right() + 1.5, r.top() - 8, 8, 8), s));
      return CentredOn(p, c);
    }
    case Glyph::LogBase: {
      QPainterPath p = TextAt("log", 0, 0, 14);
      const QRectF r = p.boundingRect();
      p.addPath(Box(QRectF(r.right() + 1, r.bottom() - 2, 7, 7), s * 0.8));
      return CentredOn(p, c);
    }
    case Glyph::TenPower: {
      QPainterPath p = TextAt("×10", 0, 0, 17);
      const QRectF r = p.boundingRect();
      p.addPath(TextAt("x", r.right() + 1, r.top() + 6, 11));
      return CentredOn(p, c);
    }
    case Glyph::Up:
    case Glyph::Down:
    case Glyph::Left:
    case Glyph::Right: {
      // One upward triangle turned clockwise in the y-down coordinates: 90 degrees maps its tip
      // (0, −7) to (7, 0), pointing right.
      QPolygonF tri({{0, -7}, {8, 5}, {-8, 5}});
      QTransform rotate;
      rotate.rotate(art.glyph == Glyph::Up      ? 0
                    : art.glyph == Glyph::Right ? 90
                    : art.glyph == Glyph::Down  ? 180
                                                : 270);
      QPainterPath p;
      p.addPolygon(rotate.map(tri));
      p.closeSubpath();
      return p.translated(c);
    }
    case Glyph::Text:
    default:
      break;
  }
  const QString text = QString::fromUtf8(art.text);
  // A word (more than three UTF-16 units or a line break, as "SETTINGS") gets 10 px, one character
  // on a Light key 26 px ("7"), anything else 20 px on a key wider than 50 and 17 px otherwise
  // ("sin").
  const bool word = text.size() > 3 || text.contains(QChar('\n'));
  const bool digit = art.style == KeyStyle::Light && text.size() == 1;
  const int size = word ? 10 : (digit ? 26 : (box.width() > 50 ? 20 : 17));
  return FittedText(text, box, size, true);
}

void DrawKey(QPainter& painter, const FaceKeyRow& row, const KeyArt& art) {
  const QRectF key(row.x, row.y, row.width, row.height);
  // Key number 0 becomes a round cap of radius half its width; other caps round their corners by a
  // fifth of the shorter side.
  const bool round = art.number == 0;
  const double radius = round ? key.width() / 2 : std::min(key.width(), key.height()) * 0.2;
  const Palette palette = PaletteFor(art.style);

  // A soft shadow below the key, then the cap lit from above.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  painter.drawRoundedRect(key.translated(0, 2.2), radius, radius);
  QLinearGradient cap(key.topLeft(), key.bottomLeft());
  cap.setColorAt(0, palette.top);
  cap.setColorAt(1, palette.bottom);
  painter.setBrush(cap);
  painter.drawRoundedRect(key, radius, radius);
  painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(key.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

  QRectF labelBox = key.adjusted(4, 4, -4, -4);
  if (art.shifted != nullptr) {
    // The shifted name takes the top 28 % of the key's height, and the main label box then starts
    // below that band.
    const QRectF shiftBox(key.left() + 3, key.top() + 3, key.width() - 6, key.height() * 0.28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.shiftInk);
    painter.drawPath(FittedText(QString::fromUtf8(art.shifted), shiftBox, 10, true));
    labelBox.setTop(shiftBox.bottom());
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(art.shiftKey ? QColor(0xFF, 0xB8, 0x4D) : palette.ink);
  painter.drawPath(GlyphPath(art, labelBox));
}

void DrawBody(QPainter& painter) {
  painter.fillRect(QRectF(0, 0, kFaceWidth, kFaceHeight), FaceBodyGradient(0, kFaceHeight));

  painter.setPen(QColor(0xF2, 0xF3, 0xF5));
  QFont brand = FaceFont(26, true);
  brand.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  painter.setFont(brand);
  painter.drawText(QPointF(44, 92), QStringLiteral("QUELD"));
  QFont model = FaceFont(15, false);
  model.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  painter.setFont(model);
  painter.setPen(QColor(0xB9, 0xBF, 0xC8));
  const QString name = QStringLiteral("VELQUIST");
  painter.drawText(QPointF(456 - QFontMetricsF(model).horizontalAdvance(name), 90), name);

  // The display window: a dark bezel around the glass of the indicator row and the dots.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x16, 0x18, 0x1C));
  painter.drawRoundedRect(QRectF(36, 122, 428, 222), 16, 16);
  // The glass spans the indicator row and the dot area, two face pixels a dot, with 8 pixels of
  // margin on each side: width 2 × kLcdDotColumns + 16.
  const QRectF glass(kFaceIndicatorRowX - 8, kFaceIndicatorRowY - 8, 2 * kLcdDotColumns + 16,
                     kFaceDotAreaY + 2 * kLcdDotRows - kFaceIndicatorRowY + 16);
  painter.setBrush(QColor(kLcdScreenBackground));
  painter.drawRoundedRect(glass, 5, 5);
  painter.setPen(QPen(QColor(0, 0, 0, 50), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(glass.adjusted(1, 1, -1, -1), 4, 4);
}

}  // namespace

QLinearGradient FaceBodyGradient(qreal top, qreal height) {
  QLinearGradient body(0, top, 0, top + height);
  body.setColorAt(0, kFaceBodyTop);
  body.setColorAt(1, kFaceBodyBottom);
  return body;
}

QImage RenderFacePicture(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // The fill comes first, so an empty size still returns an image of that size without a painter
  // being opened on it.
  if (size.isEmpty()) return picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(static_cast<double>(size.width()) / kFaceWidth,
                static_cast<double>(size.height()) / kFaceHeight);
  DrawBody(painter);
  for (const FaceKeyRow& row : FaceKeyTable) {
    // The table's order is the drawing order, so where keys overlap a later one paints over an
    // earlier one.
    if (const KeyArt* art = ArtFor(row)) DrawKey(painter, row, *art);
  }
  return picture;
}

void DrawKeyCap(QPainter& painter, const QRectF& target, std::size_t row) {
  if (row >= FaceKeyTable.size()) return;
  const FaceKeyRow& key = FaceKeyTable[row];
  const KeyArt* art = ArtFor(key);
  if (art == nullptr) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the key's face rectangle onto the target: move there, scale by target over key size, then
  // shift back by the key's origin; a 60-wide key into a 30-wide target scales by 0.5. save and
  // restore leave the caller's painter as it was.
  painter.translate(target.topLeft());
  painter.scale(target.width() / key.width, target.height() / key.height);
  painter.translate(-key.x, -key.y);
  DrawKey(painter, key, *art);
  painter.restore();
}

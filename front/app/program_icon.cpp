#include "front/app/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A calculator seen from the front: a dark case, a green display and three rows of keys.
QPixmap IconPicture(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2B, 0x30, 0x37));
  p.drawRoundedRect(QRectF(5, 1, 22, 30), 3, 3);
  p.setBrush(QColor(0xD6, 0xE3, 0xD6));
  p.drawRect(QRectF(8, 4, 16, 8));
  p.setBrush(QColor(0xE8, 0xEA, 0xED));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) p.drawRect(QRectF(8 + 6 * column, 15 + 5 * row, 4, 3));
  }
  return picture;
}

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(IconPicture(16));
  icon.addPixmap(IconPicture(32));
  return icon;
}

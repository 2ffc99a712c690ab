#include "front/window/face_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

// The resources live in a static library: nothing else refers to them, so they are
// registered here, where they are first needed (this cannot be done inside a namespace).
static QString LoadFaceFamily() {
  Q_INIT_RESOURCE(dorvelle);
  QString family;
  for (const char* file : {":/fonts/DejaVuSans.ttf", ":/fonts/DejaVuSans-Bold.ttf"}) {
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(QString::fromLatin1(file)));
    if (family.isEmpty() && !families.isEmpty()) family = families.first();
  }
  return family;
}

QFont FaceFont(int pixelSize, bool bold) {
  static const QString family = LoadFaceFamily();
  QFont font(family);
  font.setPixelSize(pixelSize);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  // Hinting would snap the outlines to the unscaled pixel grid and distort them when the
  // painter scales; the face is drawn at many sizes.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

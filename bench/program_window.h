// The program's main window as the window benchmarks look at it: found among the top-level
// widgets, its display read back from the window's own picture (its backing store), and the
// program's folders kept apart from the user's.
#pragma once

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include "front/window/main_window.h"

inline MainWindow* FindMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<MainWindow*>(widget)) return dialog;
  }
  return nullptr;
}

// The display's part of the window: the indicator row and the dots.
class WindowLcd {
 public:
  explicit WindowLcd(MainWindow& dialog) : dialog_(dialog) {}

  // In the window's coordinates.
  QRect Rect() const {
    const Keyboard& face = dialog_.Face();
    const QPoint top = face.IndicatorRowOrigin();
    const QPoint dots = face.LcdOrigin();
    const QSize area = face.DotAreaSize();
    return {dialog_.ClientArea()->mapTo(&dialog_, QPoint(dots.x(), top.y())),
            QSize(area.width(), dots.y() + area.height() - top.y())};
  }

  // From the backing store, as the window system would be given it; null before the window
  // has one.
  QImage Picture() const {
    QBackingStore* store = dialog_.backingStore();
    if (store == nullptr || store->paintDevice() == nullptr) return {};
    QPaintDevice* device = store->paintDevice();
    if (device->devType() != QInternal::Image) return {};
    return static_cast<QImage*>(device)->copy(Rect());
  }

  // True when the dots show anything but the bare glass.
  bool ShowsDots() const {
    const QImage picture = Picture();
    if (picture.isNull()) return false;
    const int dotsTop = dialog_.Face().LcdOrigin().y() - dialog_.Face().IndicatorRowOrigin().y();
    const QRgb glass = picture.pixel(0, picture.height() - 1);
    for (int y = dotsTop; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, y) != glass) return true;
      }
    }
    return false;
  }

 private:
  MainWindow& dialog_;
};

// The program's settings, memory and lock go to folders of the bench's own, for the life of
// this object (set in the environment, so a child process started meanwhile takes them too).
// Its socket's folder lies where a desktop session keeps it, in memory, as a person's program
// finds it.
class BenchFolders {
 public:
  BenchFolders() {
    for (const auto& [name, sub] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"}}) {
      const QString path = home_.filePath(QString::fromLatin1(sub));
      QDir().mkpath(path);
      qputenv(name, QFile::encodeName(path));
    }
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
  }

 private:
  static QString RuntimeBase() {
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!base.isEmpty() && QFileInfo(base).isWritable()) return base;
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  }

  QTemporaryDir home_;
  QTemporaryDir runtime_{RuntimeBase() + QStringLiteral("/dorvelle-bench-XXXXXX")};
};

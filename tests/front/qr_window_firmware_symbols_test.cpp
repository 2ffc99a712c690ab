// The QR window showing symbols that the firmware encoded and drew on its display, read
// back by a standard decoder (zbarimg): in the window with its margins at the smallest and
// largest zoom, in the copied bitmap, and for the model identification's symbol, which lies
// further right on the display than the others.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "firmware/qr/qr_encode.h"
#include "firmware/qr/qr_symbol.h"
#include "firmware/system/display/display_pages.h"
#include "front/window/display_manager.h"
#include "front/window/qr_window.h"
#include "runtime/machine_link.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/temporary_user_folders.h"

namespace {

// zbar finds no symbol whose modules are one pixel (version 11 at zoom 1): such a picture
// is read enlarged twice, pixel for pixel, as a magnifier shows it.
QString Decode(const QImage& shown, int module_pixels) {
  const QImage picture = module_pixels >= 2
                             ? shown
                             : shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("symbol.png"));
  if (!picture.save(path)) return QStringLiteral("<not saved>");
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
  zbar.waitForFinished(30000);
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

struct Drawn {
  std::string text;
  int version;
  int x, y;
};

class QrWindowFirmwareSymbolsTest : public dorvelle::test::TemporaryUserFolders {
 protected:
  void SetUp() override {
    TemporaryUserFolders::SetUp();
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) << "zbar-tools missing";
    DisplayManager::RefreshMonitorList();
    owner_.setGeometry(50, 60, 300, 400);
    owner_.show();
  }

  // The display as the host decodes it after the firmware drew the symbol into the first
  // page (with, when asked, other drawing left of it) and copied the page to the LCD.
  emu::PixelBuffer Display(const Drawn& symbol, bool drawing_beside) {
    emu::MachineLink control;
    dorvelle::test::ResetMachine();
    fw::QrCodewordBuffer codewords{};
    fw::QrSymbolRecord record;
    record.codewords = &codewords;
    record.page = fw::kQrPageVram;
    record.x_offset = static_cast<uint8_t>(symbol.x);
    record.y_offset = static_cast<uint8_t>(symbol.y);
    EXPECT_TRUE(fw::EncodeQrData(record, fw::kQrLevelM, static_cast<uint8_t>(symbol.version),
                                 reinterpret_cast<const uint8_t*>(symbol.text.data()),
                                 static_cast<int>(symbol.text.size())));
    EXPECT_TRUE(fw::BuildQrSymbol(record, 4));
    if (drawing_beside) {
      // Blocks of three dots, as a caption or a check value would leave, over columns 0-111.
      const fw::PagePlanes page = fw::FirstPage();
      for (int y = 6; y < 60; ++y)
        for (int x = 0; x < 112; ++x)
          if ((x / 3 + y / 3) % 2 == 0) {
            page.plane1[y * fw::kPageRowBytes + x / 8] |= 0x80 >> (x % 8);
            page.plane2[y * fw::kPageRowBytes + x / 8] |= 0x80 >> (x % 8);
          }
    }
    fw::VramToLcd(0);
    control.DecodeLcdPlanes();
    return control.Pixels();
  }

  std::unique_ptr<QrWindow> Open(const emu::PixelBuffer& pixels, const std::string& text, int kind) {
    settings_.qr_rect = {};
    settings_.SaveWindowPositions(SettingId::QrWindowRect);
    settings_.qr_zoom = 1;
    auto window = std::make_unique<QrWindow>(&owner_, settings_);
    window->SetQrText(text, kind);
    window->UpdateQr(pixels, false);
    return window;
  }

  // The client area below the toolbar, margins included, as a person sees it.
  static QImage Shown(QrWindow& window) {
    const QImage shown = window.grab().toImage();
    const int t = window.ToolBarHeight();
    return shown.copy(0, t, shown.width(), shown.height() - t);
  }

  // The copied bitmap inside a white border of four modules.
  static QImage CopyWithBorder(QrWindow& window, int module_pixels) {
    window.CopySymbol();
    const QImage copy = QGuiApplication::clipboard()->image();
    const int border = 4 * module_pixels;
    QImage padded(copy.width() + 2 * border, copy.height() + 2 * border, QImage::Format_RGB32);
    padded.fill(Qt::white);
    QPainter(&padded).drawImage(border, border, copy);
    return padded;
  }

  QWidget owner_;
  AppSettings settings_{true};
};

TEST_F(QrWindowFirmwareSymbolsTest, TheWindowAndItsCopyDecodeAtTheSmallestAndLargestZoom) {
  struct Case {
    Drawn symbol;
    int kind, dots;
  };
  const Case cases[] = {
      {{"https://dorvelle.example/qr?v=3&K=0123ABCD", 3, 0, 0}, 3, 2},
      {{"https://dorvelle.example/qr?v=11&state=0123456789ABCDEFGHIJKLMNOPQRSTUV&x=dorvelle", 11, 0, 0},
       11,
       1},
  };
  for (const Case& c : cases) {
    const auto window = Open(Display(c.symbol, false), c.symbol.text, c.kind);
    const QString text = QString::fromStdString(c.symbol.text);
    EXPECT_EQ(window->PictureOrigin(), QPoint(64, 2));
    for (const auto zoomButton : {&QrWindow::ZoomToOne, &QrWindow::ZoomToLargest}) {
      ((*window).*zoomButton)();
      const int zoom = window->Zoom();
      EXPECT_EQ(Decode(Shown(*window), c.dots * zoom), text)
          << "version " << c.symbol.version << " zoom " << zoom;
      EXPECT_EQ(Decode(CopyWithBorder(*window, c.dots * zoom), c.dots * zoom), text)
          << "copy, version " << c.symbol.version << " zoom " << zoom;
    }
    EXPECT_GT(window->Zoom(), 1);
  }
}

TEST_F(QrWindowFirmwareSymbolsTest, TheIdentificationSymbolIsShownWhereItLies) {
  const Drawn identification{"DV7800000000000000003F1A", 3, 56, 2};
  const emu::PixelBuffer display = Display(identification, true);
  const auto window = Open(display, identification.text, 3);
  EXPECT_EQ(window->PictureOrigin(), QPoint(120, 4));
  EXPECT_EQ(Decode(Shown(*window), 2), QString::fromStdString(identification.text));
  EXPECT_EQ(Decode(CopyWithBorder(*window, 2), 2), QString::fromStdString(identification.text));
}

TEST_F(QrWindowFirmwareSymbolsTest, ThePictureStartsAtAFinderPattern) {
  struct Case {
    Drawn symbol;
    int kind;
    QPoint origin;
  };
  const Case cases[] = {
      {{"PLACE", 3, 0, 0}, 3, {64, 2}},
      {{"PLACE", 11, 0, 0}, 11, {64, 2}},
      {{"PLACE", 3, 56, 2}, 3, {120, 4}},
      // A picture of 61 pixels would pass the display's last row from row 4.
      {{"PLACE", 3, 56, 2}, 11, {64, 2}},
      // Modules of one pixel are no finder for a kind-3 picture: the old place stays.
      {{"PLACE", 11, 0, 0}, 3, {64, 2}},
      {{"PLACE", 3, 10, 2}, 3, {64, 2}},
  };
  for (const Case& c : cases) {
    const auto window = Open(Display(c.symbol, false), c.symbol.text, c.kind);
    EXPECT_EQ(window->PictureOrigin(), c.origin)
        << "version " << c.symbol.version << " at " << c.symbol.x << "," << c.symbol.y << " kind " << c.kind;
  }
  const auto blank = Open(emu::PixelBuffer{}, "PLACE", 3);
  EXPECT_EQ(blank->PictureOrigin(), QPoint(64, 2));
}

}  // namespace

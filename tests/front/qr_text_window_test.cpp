// The QR text of a calculation as the host receives it: an address the desktop may open,
// and, given to the QR window with the display the firmware drew, a symbol a standard
// decoder reads back.
#include <gtest/gtest.h>

#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "front/window/qr_window.h"
#include "platform/open_document.h"
#include "runtime/machine_link.h"
#include "tests/support/machine_harness.h"
#include "tests/support/temporary_user_folders.h"

namespace {

QString Decode(const QImage& picture) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("symbol.png"));
  if (!picture.save(path)) return QStringLiteral("<not saved>");
  QProcess zbar;
  zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
  zbar.waitForFinished(30000);
  return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// What the host receives when the QR key follows 1 + 2: the text, its kind and the display
// with the symbol (version 11, as the calculator leaves the factory).
struct Handed {
  std::string text;
  int kind = 0;
  emu::PixelBuffer pixels{};
};

void QrOfACalculation(Handed& handed) {
  dorvelle::test::MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  for (const char* key : {"OK", "1", "+", "2", "EXE"}) {
    machine.Press(key);
    ASSERT_TRUE(machine.WaitUntilIdle());
  }
  fw::SETUP_QRversion = 11;
  machine.Press("SHIFT");
  machine.Press(51);  // QR
  ASSERT_TRUE(machine.WaitUntilIdle());
  handed.text = machine.Control().PendingText().value_or("");
  handed.kind = machine.Control().TextKind();
  handed.pixels = machine.Pixels();
}

class QrTextWindowTest : public dorvelle::test::TemporaryUserFolders {};

TEST_F(QrTextWindowTest, TheCalculationsTextOpensAsAnAddressAndItsSymbolDecodesInTheWindow) {
  ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) << "zbar-tools missing";
  Handed handed;
  ASSERT_NO_FATAL_FAILURE(QrOfACalculation(handed));
  const auto& [text, kind, pixels] = handed;
  ASSERT_EQ(text.rfind("http://q.example.org/ncal/index.php?q=I-035F", 0), 0u) << text;
  EXPECT_TRUE(platform::IsWebAddress(QString::fromStdString(text)));
  EXPECT_EQ(kind, emu::TextKindQr11);

  QWidget owner;
  owner.setGeometry(50, 60, 300, 400);
  owner.show();
  AppSettings settings{true};
  settings.qr_zoom = 1;
  QrWindow window(&owner, settings);
  window.SetQrText(text, kind);
  window.UpdateQr(pixels, false);
  window.ZoomToLargest();
  const QImage shown = window.grab().toImage();
  const int toolbar = window.ToolBarHeight();
  EXPECT_EQ(Decode(shown.copy(0, toolbar, shown.width(), shown.height() - toolbar)),
            QString::fromStdString(text));
}

// The window as it opens on a first run (no zoom nor place saved), grabbed whole as the user
// sees it, toolbar included: a standard decoder reads the calculation's text from it.
TEST_F(QrTextWindowTest, TheWindowAsItOpensDecodesToTheCalculationsText) {
  if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) GTEST_SKIP() << "zbarimg missing";
  Handed handed;
  ASSERT_NO_FATAL_FAILURE(QrOfACalculation(handed));
  QWidget owner;
  owner.setGeometry(50, 60, 300, 400);
  owner.show();
  AppSettings settings{true};
  QrWindow window(&owner, settings);
  window.SetQrText(handed.text, handed.kind);
  window.UpdateQr(handed.pixels, false);
  EXPECT_GE(window.Zoom(), 3) << "modules of at least 3 pixels";
  EXPECT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));
  EXPECT_EQ(Decode(window.grab().toImage()), QString::fromStdString(handed.text));
}

}  // namespace

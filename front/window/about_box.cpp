/*
 * Builds the About dialog on a grid. The program icon, at 32 by 32, sits in the left column and
 * spans the first three rows. Beside it are the product name, the version text and a two-line
 * notice, with the licence link beneath them. An OK button on the last row, aligned right, accepts
 * the dialog.
 */
#include "front/window/about_box.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "front/app/application_identity.h"
#include "front/app/file_version.h"
#include "front/app/program_icon.h"
#include "front/window/link_label.h"

namespace {

const QString kAboutText = QStringLiteral("About");
const QString kVersionText = QStringLiteral("Version");
// The words of the licence that the program ships (LICENSE).
const QString kNoticeFirst = QStringLiteral("Copyright (c)");
const QString kNoticeYear = QStringLiteral("2026");
const QString kNoticeSecond = QStringLiteral("The Dorvelle authors. Released under the MIT License.");

}  // namespace

AboutBox::AboutBox(QWidget* parent, const QString& licence)
    : QDialog(parent),
      product_(new QLabel(this)),
      version_(new QLabel(this)),
      notice_(new QLabel(this)),
      link_(new LinkLabel(QString(), this)) {
  setFont(QFont(QStringLiteral("Arial"), 8));
  const QString product = QString::fromStdU16String(ProductName());
  setWindowTitle(kAboutText + ' ' + product);

  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  product_->setText(product);
  product_->setAlignment(Qt::AlignCenter);
  version_->setText(kVersionText + ' ' + GetFileVersionText());
  // The year ends the first line, and the second clause goes on its own line.
  notice_->setText(kNoticeFirst + ' ' + kNoticeYear + '\n' + kNoticeSecond);
  // The link opens the path exactly as given, while its visible text uses the platform's
  // separators; an empty path hides the link.
  const QString shown = QDir::toNativeSeparators(licence);
  link_->SetFileLink(licence, shown);
  link_->setVisible(!licence.isEmpty());
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  layout->addWidget(product_, 0, 1);
  layout->addWidget(version_, 1, 1);
  layout->addWidget(notice_, 2, 1);
  layout->addWidget(link_, 3, 1);
  layout->addWidget(ok, 4, 1, Qt::AlignRight);
}

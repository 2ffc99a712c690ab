// The About box: the product's name, the program's version, the copyright and licence
// notice, and a link to the licence's text.
#pragma once

#include <QDialog>

class LinkLabel;
class QLabel;

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  // `licence` is the path of the licence's text; without one the link stays hidden.
  explicit AboutBox(QWidget* parent = nullptr, const QString& licence = QString());

  QLabel* ProductLine() const { return product_; }
  QLabel* VersionLine() const { return version_; }
  QLabel* Notice() const { return notice_; }
  LinkLabel* Link() const { return link_; }

 private:
  QLabel* product_;
  QLabel* version_;
  QLabel* notice_;
  LinkLabel* link_;
};

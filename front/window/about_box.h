// The About box: the product's name, the program's version and the maker's notice.
#pragma once

#include <QDialog>

class LinkLabel;
class QLabel;

class AboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit AboutBox(QWidget* parent = nullptr);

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

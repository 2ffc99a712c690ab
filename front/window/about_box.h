// The About box: the product's name, the program's version and the maker's notice.
#pragma once

#include <QDialog>

class CUrlLinkedStaticText;
class QLabel;

class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  QLabel* ProductLine() const { return product_; }
  QLabel* VersionLine() const { return version_; }
  QLabel* Notice() const { return notice_; }
  CUrlLinkedStaticText* Link() const { return link_; }

 private:
  QLabel* product_;
  QLabel* version_;
  QLabel* notice_;
  CUrlLinkedStaticText* link_;
};

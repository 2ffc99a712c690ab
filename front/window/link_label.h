// A text that works as a link: drawn blue and underlined in its parent's font, it opens its
// web address or local file when the text itself (not the space beside it) is clicked, and
// shows the hand cursor over the text.
#pragma once

#include <QFont>
#include <QLabel>
#include <QSize>
#include <QString>

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  // A link to a web page; only an http or https address is ever opened.
  void SetLink(const QString& address, const QString& text);
  // A link to a file on this computer.
  void SetFileLink(const QString& path, const QString& text);
  // The web address or the file's path.
  const QString& Address() const { return address_; }
  const QString& LinkText() const { return text_; }
  // The text's extent in the link font; empty until the font exists (the first paint).
  QSize TextSize();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool OverText(const QPoint& point);

  QString address_;
  bool localFile_ = false;
  QString text_;
  QFont linkFont_;
  bool fontCreated_ = false;
  QSize textSize_;
  bool measured_ = false;
};

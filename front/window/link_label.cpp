/*
 * A label that paints its text as a blue underlined link and opens its address when the text is
 * clicked. The link font is built at the first paint from the parent's font. TextSize measures the
 * text with that font and caches the result until SetLink clears it. OverText hit-tests against
 * that size, so before the first paint no point counts as over the text.
 */
#include "front/window/link_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "front/window/open_on_desktop.h"

LinkLabel::LinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), text_(text) {
  // Mouse tracking delivers moves without a held button, so the cursor can change.
  setMouseTracking(true);
}

void LinkLabel::SetLink(const QString& address, const QString& text) {
  address_ = address;
  localFile_ = false;
  text_ = text;
  setText(text);
  // The text changed, so the next TextSize measures it again.
  measured_ = false;
  update();
}

void LinkLabel::SetFileLink(const QString& path, const QString& text) {
  SetLink(path, text);
  // Set after SetLink, which clears it.
  localFile_ = true;
}

QSize LinkLabel::TextSize() {
  if (!measured_ && fontCreated_) {
    textSize_ = QFontMetrics(linkFont_).size(Qt::TextSingleLine, text_);
    measured_ = true;
  }
  return textSize_;
}

bool LinkLabel::OverText(const QPoint& point) {
  const QSize size = TextSize();
  // The box starts at the widget's top-left, matching the left- and top-aligned drawing in
  // paintEvent.
  return point.x() >= 0 && point.y() >= 0 && point.x() < size.width() && point.y() < size.height();
}

void LinkLabel::paintEvent(QPaintEvent*) {
  if (!fontCreated_) {
    linkFont_ = parentWidget() != nullptr ? parentWidget()->font() : font();
    linkFont_.setUnderline(true);
    fontCreated_ = true;
  }
  QPainter painter(this);
  painter.setFont(linkFont_);
  painter.setPen(QColor(0, 0, 255));
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OverText(event->position().toPoint())) {
    if (localFile_) {
      OpenFileOnDesktop(this, address_);
    } else {
      OpenWebAddressOnDesktop(this, address_);
    }
  }
  QLabel::mousePressEvent(event);
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event) {
  QLabel::mouseMoveEvent(event);
  setCursor(OverText(event->position().toPoint()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void LinkLabel::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  // Without this the hand cursor would stay after leaving over the text.
  setCursor(Qt::ArrowCursor);
}

#include "front/window/error_dialog.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int kWidestLineCharacters = 60;

// The message as a label would show it, but breaking a long path or address anywhere when
// it must (a label breaks only between words, so one long word would widen the box past
// the screen). The breaks are the view's alone: a copy gives the text whole.
QTextEdit* MessageView(const QString& message, QWidget* parent) {
  auto* view = new QTextEdit(parent);
  view->setObjectName(QStringLiteral("message"));
  // A path or an address in the message is for copying, never markup.
  view->setPlainText(message);
  view->setReadOnly(true);
  view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  view->setFocusPolicy(Qt::ClickFocus);
  view->setFrameShape(QFrame::NoFrame);
  view->viewport()->setAutoFillBackground(false);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

  QTextDocument& document = *view->document();
  const QFontMetricsF metrics(document.defaultFont());
  qreal widest = 0;
  for (const QString& line : message.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  const qreal most = metrics.averageCharWidth() * kWidestLineCharacters;
  const int width = qCeil(std::min(widest, most) + 2 * document.documentMargin()) + 1;
  view->setFixedWidth(width);
  document.setTextWidth(width);
  view->setFixedHeight(qCeil(document.size().height()));
  return view;
}

}  // namespace

ErrorDialog::ErrorDialog(QWidget* parent, const QString& message, Buttons buttons, Icon icon)
    : QDialog(parent), message_(message) {
  setWindowTitle(QStringLiteral("Error"));
  setModal(true);

  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("icon"));
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  const QStyle::StandardPixmap standard =
      icon == Icon::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxCritical;
  picture->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(iconSize));
  QTextEdit* text = MessageView(message_, this);

  auto* row = new QHBoxLayout;
  row->addStretch();
  if (buttons == Buttons::Ok) {
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(ok);
  } else {
    auto* yes = new QPushButton(QStringLiteral("&Yes"), this);
    auto* no = new QPushButton(QStringLiteral("&No"), this);
    yes->setObjectName(QStringLiteral("yes"));
    no->setObjectName(QStringLiteral("no"));
    yes->setDefault(true);
    connect(yes, &QPushButton::clicked, this, [this] { done(kYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(kNo); });
    row->addWidget(yes);
    row->addWidget(no);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(picture, 0, Qt::AlignTop);
  top->addWidget(text, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(row);
}

void ErrorDialog::reject() {
  done(kNo);
}

#include "front/window/main_toolbar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

#include "front/window/toolbar_pictures.h"

namespace {

constexpr int kMainToolBarBitmap = 130;
// The face leaves the strip above it to the bar, which paints it black itself rather than
// show whatever the window system left there.
constexpr QRgb kMainToolBarBackground = qRgb(0, 0, 0);
constexpr std::array<ToolBarButton, 4> kMainToolBarButtons = {{
    {0, 110},  // Normal
    {1, 111},  // Fit
    {2, 112},  // Pop-up Display
    {3, 113},  // Capture
}};

}  // namespace

const std::array<ToolBarButton, 1> kPopupToolBarButtons = {{{0, 113}}};  // capture
const std::array<ToolBarButton, 5> kKeyLogToolBarButtons = {{
    {0, 125},  // copy
    {1, 126},  // select all
    {2, 127},  // clear all
    {3, 128},  // larger font
    {4, 129},  // smaller font
}};
const std::array<ToolBarButton, 3> kQrToolBarButtons = {{
    {0, 122},  // zoom 1
    {1, 123},  // largest zoom
    {2, 124},  // copy
}};

MainToolBar::MainToolBar(QWidget* mainDialog)
    : MainToolBar(mainDialog, kMainToolBarBitmap, kMainToolBarButtons) {
  background_ = QColor(kMainToolBarBackground);
}

MainToolBar::MainToolBar(QWidget* toolWindow, int bitmap, std::span<const ToolBarButton> buttons)
    : QToolBar(toolWindow), owner_(toolWindow), bitmap_(bitmap), buttons_(buttons.begin(), buttons.end()) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  setIconSize(QSize(kToolBarPictureWidth, kToolBarPictureHeight));
}

void MainToolBar::CreateBar(std::initializer_list<QAction*> targets) {
  if (owner_ == nullptr) return;
  if (!background_.isValid()) background_ = owner_->palette().color(QPalette::Window);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, background_);
  setPalette(palette);
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
  // The style would fill a button under the mouse, held or checked in its own light colour,
  // behind pictures drawn for this bar: the bar says what each fill is. The padding keeps
  // the size that Fusion gives the buttons, in any style.
  const ToolBarButtonFills fills = ButtonFillsOn(background_);
  setStyleSheet(
      QStringLiteral("QToolButton { border: none; padding: 2px 2px 2px 3px; }"
                     "QToolButton:hover { background: %1; }"
                     "QToolButton:checked { background: %2; }"
                     "QToolButton:checked:hover { background: %3; }"
                     "QToolButton:pressed, QToolButton:checked:pressed { background: %4; }")
          .arg(fills.hover.name(), fills.checked.name(), fills.checkedHover.name(), fills.pressed.name()));
  // Pictures for one and two device pixels a pixel: the icon shows the one drawn for the
  // screen rather than an enlarged, blurred copy. A disabled button shows its own muted
  // picture, not one that the style pales.
  struct Strips {
    QIcon::Mode mode;
    QImage images[2];
  };
  const Strips strips[] = {
      {QIcon::Normal, {ToolBarBitmap(bitmap_, background_, 1), ToolBarBitmap(bitmap_, background_, 2)}},
      {QIcon::Disabled,
       {DisabledToolBarBitmap(bitmap_, background_, 1), DisabledToolBarBitmap(bitmap_, background_, 2)}},
  };
  auto target = targets.begin();
  for (const ToolBarButton& button : buttons_) {
    QIcon icon;
    for (const Strips& look : strips) {
      for (const QImage& strip : look.images)
        icon.addPixmap(QPixmap::fromImage(ToolBarPicture(strip, button.picture)), look.mode);
    }
    QAction* action = addAction(icon, QString::fromUtf8(ToolBarText(button.text)));
    if (target == targets.end()) continue;
    // The button is the owner's action under another face: a click runs it exactly as
    // its menu item or key does, and a button of an action that is on or off shows which.
    connect(action, &QAction::triggered, *target, &QAction::trigger);
    if ((*target)->isCheckable()) {
      action->setCheckable(true);
      action->setChecked((*target)->isChecked());
      connect(*target, &QAction::toggled, action, &QAction::setChecked);
    }
    ++target;
  }
  show();
}

void MainToolBar::FitToOwner() {
  if (owner_ == nullptr) return;
  setGeometry(0, 0, owner_->width(), sizeHint().height());
}

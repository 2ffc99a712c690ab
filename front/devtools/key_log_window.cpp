/*
 * Records pressed keys as caps in a KeyLogTextView below a MainToolBar, both children of this tool
 * window. The five QActions made here are shared by the toolbar, the view's context menu and its
 * keys. AppendKeyName maps a key's bKI/bKO pair to a FaceKeyTable row and appends that row at
 * fontSize_. The font size is read from the settings once the window is shown and written on each
 * toolbar step; the window rectangle is saved on destruction. The toolbar height must be measured
 * before the view is laid out or the window placed, since both depend on it.
 */
#include "front/devtools/key_log_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "front/app/program_icon.h"
#include "front/devtools/key_log_clipboard_export.h"
#include "front/devtools/key_log_text_view.h"
#include "front/face/face_key_table.h"
#include "front/window/main_toolbar.h"
#include "front/window/tool_window_place.h"

namespace {

constexpr int kToolBarBitmap = 149;
constexpr int kMinFontSize = 12;
constexpr int kMaxFontSize = 48;
// The height the window first takes below its toolbar.
constexpr int kFirstLogHeight = 120;
// Dialog 117 (320 x 47 dialog units) at the usual 1.5 pixels per unit across and 2 down.
constexpr QSize kDialogSize(480, 94);

// The toolbar's font steps: 12, 24, 48 and no further; any other size comes back to 24.
int SteppedFontSize(int now, bool larger) {
  constexpr int middle = KeyLogWindow::kDefaultFontSize;
  const int far = larger ? kMaxFontSize : kMinFontSize;
  const int back = larger ? kMinFontSize : kMaxFontSize;
  // Stepping back from the far end lands on the middle: smaller from 48, or larger from 12, gives
  // 24.
  if (now == back) return middle;
  // Otherwise the middle and the far end both go to the far end, so larger from 24 or 48 gives 48.
  // Any other size, such as 30, gives 24.
  return now == middle || now == far ? far : middle;
}

}  // namespace

KeyLogWindow::KeyLogWindow(QWidget& owner) : ToolWindow(&owner) {
  setWindowIcon(ProgramIcon());
  setWindowTitle(QStringLiteral("KeyLog"));
  // Logging a key never activates the log, so the calculator keeps its held key.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Each action is parented to the window and calls its handler whether the toolbar, the menu or a
  // key triggers it.
  const auto make = [this](const QString& text, auto handler) {
    auto* action = new QAction(text, this);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  actions_.copy = make(QStringLiteral("&Copy"), &KeyLogWindow::CopyToClipboard);
  actions_.selectAll = make(QStringLiteral("&Select All"), &KeyLogWindow::SelectAll);
  actions_.clearAll = make(QStringLiteral("Clear &All"), &KeyLogWindow::ClearLog);
  actions_.largerFont = make(QString(), [this] { StepFontSize(true); });
  actions_.smallerFont = make(QString(), [this] { StepFontSize(false); });
  toolbar_ = new MainToolBar(this, kToolBarBitmap, kKeyLogToolBarButtons);
  log_ = new KeyLogTextView(*this, actions_.copy, actions_.selectAll, actions_.clearAll);
  connect(log_, &QTextEdit::textChanged, this, &KeyLogWindow::OnChangeLog);
  resize(kDialogSize);
  BuildToolbarAndShow();
}

KeyLogWindow::~KeyLogWindow() {
  SaveWindowRect();
}

void KeyLogWindow::BuildToolbarAndShow() {
  toolbar_->CreateBar(
      {actions_.copy, actions_.selectAll, actions_.clearAll, actions_.largerFont, actions_.smallerFont});
  // Measured after CreateBar, so that OnSize and PlaceWindow both see the toolbar's real height.
  toolBarHeight_ = toolbar_->sizeHint().height();
  OnSize();
  SetWindowRect(PlaceWindow());
  show();
  // Applied after show, to every key already in the log and, through fontSize_, to those appended
  // later.
  ApplyFont(ReadSetting(SettingId::KeyLogFontSize));
}

void KeyLogWindow::SaveWindowRect() {
  AppSettings settings(false);
  settings.keylog_rect = WindowRect();
  settings.SaveWindowPositions(SettingId::KeyLogWindowRect);
}

WinRect KeyLogWindow::PlaceWindow() const {
  AppSettings settings(false);
  WinRect saved;
  settings.LoadWindowRect(saved, SettingId::KeyLogWindowRect);
  // A default WinRect from the settings means no rectangle was saved.
  if (!(saved == WinRect{})) return saved;
  const QRect frame =
      OpeningFrameBesideMainWindow(*this, QSize(kDialogSize.width(), toolBarHeight_ + kFirstLogHeight));
  // Turns the QRect's width and height into the right and bottom edges of a WinRect.
  return {frame.x(), frame.y(), frame.x() + frame.width(), frame.y() + frame.height()};
}

bool KeyLogWindow::AppendKeyName(std::int32_t bKI, std::int32_t bKO) {
  // The limit is checked before the lookup, so a full log refuses even a pair that matches no key.
  if (log_->KeyCount() >= kTextLimit) return false;
  // The first row with both codes wins; a pair matching no row still returns true.
  for (std::size_t row = 0; row < FaceKeyTable.size(); ++row) {
    if (FaceKeyTable[row].bKI == bKI && FaceKeyTable[row].bKO == bKO) {
      log_->AppendKey(row, fontSize_);
      break;
    }
  }
  return true;
}

void KeyLogWindow::ScrollToEnd() {
  // Moving the view's own cursor to the end also drops any selection.
  QTextCursor cursor = log_->textCursor();
  cursor.movePosition(QTextCursor::End);
  log_->setTextCursor(cursor);
  log_->ensureCursorVisible();
}

void KeyLogWindow::ApplyFont(int size) {
  QTextCursor all(log_->document());
  all.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFontPointSize(size);
  // Merging changes only the point size and keeps each character's object type and row, so every
  // cap is resized in place.
  all.mergeCharFormat(format);
  fontSize_ = size;
}

int KeyLogWindow::SetFontSize(int size) {
  if (size <= 0) return fontSize_;
  // Out-of-range sizes fall back to the default, so 60 becomes 24.
  if (size < kMinFontSize || size > kMaxFontSize) size = kDefaultFontSize;
  ApplyFont(size);
  ScrollToEnd();
  return size;
}

void KeyLogWindow::StepFontSize(bool larger) {
  const int size = SteppedFontSize(fontSize_, larger);
  // The stepped size is always 12, 24 or 48, so SetFontSize keeps it unchanged, and the stored
  // value matches the shown one.
  SetFontSize(size);
  AppSettings settings(false);
  settings.keylog_font_size = size;
  settings.WriteSetting(SettingId::KeyLogFontSize);
}

void KeyLogWindow::SelectAll() {
  log_->selectAll();
}

void KeyLogWindow::ClearLog() {
  log_->clear();
  ScrollToEnd();
}

void KeyLogWindow::CopyToClipboard() {
  SetClipboardFormats(KeyLogClipboardExport{*log_});
}

void KeyLogWindow::OnSize() {
  log_->setGeometry(0, toolBarHeight_, width(), height() - toolBarHeight_);
  ScrollToEnd();
}

void KeyLogWindow::OnChangeLog() {
  // A row of keys has no words: it wraps at the window's edge wherever that falls.
  log_->setWordWrapMode(QTextOption::WrapAnywhere);
}

void KeyLogWindow::paintEvent(QPaintEvent* event) {
  toolbar_->FitToOwner();
  ToolWindow::paintEvent(event);
}

void KeyLogWindow::resizeEvent(QResizeEvent* event) {
  ToolWindow::resizeEvent(event);
  OnSize();
}

void KeyLogWindow::closeEvent(QCloseEvent* event) {
  NotifyClosed();
  event->accept();
}

bool KeyLogWindow::eventFilter(QObject* watched, QEvent* event) {
  // Unlike the other tool windows, the log keeps its keys and its right button: they move
  // the caret, select and copy, and open the context menu.
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Events for any widget of this window pass on untouched; only other widgets get the ToolWindow
  // filtering.
  if (widget != nullptr && widget->window() == this) return false;
  return ToolWindow::eventFilter(watched, event);
}

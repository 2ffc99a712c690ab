/*
 * Keeps the same key-cap log as a CVelquistDialog child of the emulator dialog, with a
 * Velquist_ToolBar on top and a CmRichEdit below; both send their Command signals to Command. Keys
 * are appended by bKI/bKO pair through FaceKeyTable, and fontSize_ sizes the new caps. The window
 * rectangle and font size go through AppSettings, with the rectangle saved in OnDestroy when the
 * dialog is destroyed. Closing posts KeyLogClosedMessage to the owner and deletes nothing itself.
 */
#include "front/devtools/keylog_editor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "front/app/program_icon.h"
#include "front/devtools/cm_rich_edit.h"
#include "front/devtools/key_log_clipboard_export.h"
#include "front/face/face_key_table.h"
#include "front/window/velquist_emulator_dlg.h"
#include "front/window/velquist_toolbar.h"

namespace {

constexpr int kToolBarBitmap = 149;
constexpr int kMinFontSize = 12;
constexpr int kMaxFontSize = 48;
// The height the window first takes below its toolbar.
constexpr int kFirstLogHeight = 120;
constexpr int kScreenWidthUnknown = 1024;
// Dialog 117 (320 x 47 dialog units) at the usual 1.5 pixels per unit across and 2 down.
constexpr QSize kDialogSize(480, 94);

}  // namespace

KeylogEditor::KeylogEditor(CVelquistEmulatorDlg& owner) : CVelquistDialog(&owner), owner_(owner) {
  setWindowIcon(ProgramIcon());
  setWindowTitle(QStringLiteral("KeyLog"));
  // Logging a key never activates the log, so the calculator keeps its held key.
  setAttribute(Qt::WA_ShowWithoutActivating);
  toolbar_ = new Velquist_ToolBar(this, kToolBarBitmap, kKeyLogToolBarButtons);
  connect(toolbar_, &Velquist_ToolBar::Command, this, &KeylogEditor::Command);
  log_ = new CmRichEdit(*this);
  connect(log_, &CmRichEdit::Command, this, &KeylogEditor::Command);
  connect(log_, &QTextEdit::textChanged, this, &KeylogEditor::OnChangeLog);
  resize(kDialogSize);
  OnInitDialog();
}

KeylogEditor::~KeylogEditor() {
  OnDestroy();
}

void KeylogEditor::OnInitDialog() {
  toolbar_->CreateBar();
  // Measured after CreateBar, so that OnSize and PlaceWindow both use the toolbar's real height.
  toolBarHeight_ = toolbar_->sizeHint().height();
  OnSize();
  SetWindowRect(PlaceWindow());
  show();
  ApplyFont(ReadSetting(SettingId::KeyLogFontSize));
}

void KeylogEditor::OnDestroy() {
  AppSettings settings(false);
  settings.keylog_rect = WindowRect();
  settings.SaveWindowPositions(SettingId::KeyLogWindowRect);
}

WinRect KeylogEditor::PlaceWindow() const {
  AppSettings settings(false);
  WinRect saved;
  settings.LoadWindowRect(saved, SettingId::KeyLogWindowRect);
  // A default WinRect from the settings means no rectangle was saved.
  if (!(saved == WinRect{})) return saved;
  const QScreen* screen = owner_.screen();
  // Without a screen, the width is taken as 1024 pixels.
  const int screenWidth = screen != nullptr ? screen->geometry().width() : kScreenWidthUnknown;
  const QRect frame = owner_.frameGeometry();
  const int left = frame.x();
  const int right = frame.x() + frame.width();
  // The first choice runs from just right of the owner's frame to the screen's right edge, as tall
  // as 120 pixels plus the toolbar. For example, an owner at x 100 and 300 wide on a 1920-wide
  // screen gives left 401 and right 1920.
  WinRect place{right + 1, frame.y(), screenWidth, frame.y() + kFirstLogHeight + toolBarHeight_};
  // When more room lies left of the owner, the log spans from 0 to one pixel left of it instead.
  // For example, an owner at x 1500 and 300 wide leaves 1500 pixels on the left against 120 on the
  // right, so the log spans 0 to 1499.
  if (left > screenWidth - right) {
    place.left = 0;
    place.right = left - 1;
  }
  return place;
}

bool KeylogEditor::AppendKeyName(std::int32_t bKI, std::int32_t bKO) {
  // The limit is checked before the lookup; a pair matching no row appends nothing and still
  // returns true.
  if (log_->KeyCount() >= kTextLimit) return false;
  for (std::size_t row = 0; row < FaceKeyTable.size(); ++row) {
    if (FaceKeyTable[row].bKI == bKI && FaceKeyTable[row].bKO == bKO) {
      log_->AppendKey(row, fontSize_);
      break;
    }
  }
  return true;
}

void KeylogEditor::ScrollToEnd() {
  QTextCursor cursor = log_->textCursor();
  cursor.movePosition(QTextCursor::End);
  log_->setTextCursor(cursor);
  log_->ensureCursorVisible();
}

void KeylogEditor::ApplyFont(int size) {
  QTextCursor all(log_->document());
  all.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFontPointSize(size);
  // Merging changes only the point size and keeps each character's object type and row, so
  // existing caps are resized in place.
  all.mergeCharFormat(format);
  fontSize_ = size;
}

int KeylogEditor::SetFontSize(int size) {
  if (size <= 0) return fontSize_;
  // A size of 0 or less has already returned the current size unchanged; out-of-range sizes become
  // 24, so 60 gives 24.
  if (size < kMinFontSize || size > kMaxFontSize) size = kDefaultFontSize;
  ApplyFont(size);
  ScrollToEnd();
  return size;
}

void KeylogEditor::SelectAll() {
  log_->selectAll();
}

void KeylogEditor::ClearLog() {
  log_->clear();
  ScrollToEnd();
}

void KeylogEditor::CopyToClipboard() {
  SetClipboardFormats(KeyLogClipboardExport{*log_});
}

void KeylogEditor::OnSize() {
  log_->setGeometry(0, toolBarHeight_, width(), height() - toolBarHeight_);
  // The view is placed below the toolbar and takes the rest of the window.
  ScrollToEnd();
}

void KeylogEditor::OnChangeLog() {
  // A row of keys has no words: it wraps at the window's edge wherever that falls.
  log_->setWordWrapMode(QTextOption::WrapAnywhere);
}

void KeylogEditor::paintEvent(QPaintEvent* event) {
  toolbar_->FitToOwner();
  CVelquistDialog::paintEvent(event);
}

void KeylogEditor::resizeEvent(QResizeEvent* event) {
  CVelquistDialog::resizeEvent(event);
  OnSize();
}

void KeylogEditor::closeEvent(QCloseEvent* event) {
  // The owner learns of the closing only through this posted message.
  owner_.Post(KeyLogClosedMessage, 0, 0);
  event->accept();
}

bool KeylogEditor::eventFilter(QObject* watched, QEvent* event) {
  // Unlike the other tool windows, the log keeps its keys and its right button: they move
  // the caret, select and copy, and open the context menu.
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Events for any widget of this window pass on untouched; only other widgets get the dialog's
  // filtering.
  if (widget != nullptr && widget->window() == this) return false;
  return CVelquistDialog::eventFilter(watched, event);
}

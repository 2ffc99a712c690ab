/*
 * Plays a key-log file back into the calculator as key presses. LoadLog turns a log number and
 * part into a file path, parses the file into playList_ of key tokens, and fills the status line
 * and progress bar. Playing walks position_ through that list, looks each token up in keyNames_
 * and emits KeyPressed with its bKI/bKO, then KeyReleased when the hold timer fires. Before the
 * next key, the hold timer must expire and the receiver must call OnPlayerReady, which sets ready_
 * again after SendKey clears it. The five image buttons drive the Stopped, Playing and Paused
 * states, and TimerHooks can replace the timer.
 */
#include "front/devtools/log_player_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimerEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include "front/devtools/key_log_file.h"
#include "front/face/key_name_text.h"

namespace {

// Ids of the button drawings that LogPlayerPicture can paint.
constexpr int kPictureStep = 176;
constexpr int kPicturePause = 177;
constexpr int kPicturePlay = 178;
constexpr int kPictureStop = 179;
constexpr int kPictureNext = 184;
constexpr int kPicturePrevious = 185;
constexpr int kPictureSize = 32;
constexpr int kLastLog = 999;
// Longer logs are reported as too long; they still play.
constexpr std::size_t kMostProgressSteps = 32767;

// Dialog units of the layout to pixels.
QRect Units(int x, int y, int w, int h) {
  // Maps two units to three pixels across and each unit to two pixels down, with integer division.
  // For example, Units(7, 76, 32, 24) gives x 10, y 152, 48 by 48.
  return {x * 3 / 2, y * 2, w * 3 / 2, h * 2};
}

// A triangle pointing right, its base at `left`.
QPolygonF Triangle(double left, double right) {
  // Its three points span y 7 to 25, centred in the 32-pixel picture.
  return QPolygonF({{left, 7}, {right, 16}, {left, 25}});
}

std::string Format(const char* format, int a, int b = 0) {
  char text[64];
  // snprintf cuts off anything past 63 characters; formats with a single number ignore b.
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

QPixmap LogPlayerPicture(int picture) {
  if (picture == kPicturePrevious)
    return QPixmap::fromImage(LogPlayerPicture(kPictureNext).toImage().mirrored(true, false));
  QPixmap pixmap(kPictureSize, kPictureSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x30, 0x36, 0x40));
  switch (picture) {
    case kPictureStep:
      painter.drawPolygon(Triangle(8, 20));
      painter.drawRect(QRectF(21, 7, 4, 18));
      break;
    case kPicturePause:
      painter.drawRect(QRectF(9, 7, 5, 18));
      painter.drawRect(QRectF(18, 7, 5, 18));
      break;
    case kPicturePlay:
      painter.drawPolygon(Triangle(9, 24));
      break;
    case kPictureStop:
      painter.drawRect(QRectF(8, 8, 16, 16));
      break;
    case kPictureNext:
      painter.drawPolygon(Triangle(4, 14));
      painter.drawPolygon(Triangle(14, 24));
      painter.drawRect(QRectF(24, 7, 4, 18));
      break;
    default:
      // An unknown id gives a null pixmap.
      return {};
  }
  return pixmap;
}

LogPlayerWindow::LogPlayerWindow(QWidget* owner, std::filesystem::path programFolder,
                                 std::optional<TimerHooks> timer)
    : QDialog(owner), folder_(std::move(programFolder)) {
  if (timer) {
    timer_ = *timer;
  } else {
    // By default these are the dialog's own QObject timers; startTimer returns 0 when it fails,
    // and OnTimer ignores that id.
    timer_ = {[this](int ms) { return startTimer(ms); }, [this](int id) { killTimer(id); }};
  }
  setWindowTitle(QStringLiteral("Log Player"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
  QFont font(QStringLiteral("Consolas"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(9);
  setFont(font);

  const auto imageButton = [this](const QRect& place, int picture, void (LogPlayerWindow::*handler)()) {
    auto* button = new QToolButton(this);
    button->setGeometry(place);
    button->setIcon(LogPlayerPicture(picture));
    button->setIconSize(QSize(kPictureSize, kPictureSize));
    connect(button, &QToolButton::clicked, this, handler);
    return button;
  };
  previous_ = imageButton(Units(7, 76, 32, 24), kPicturePrevious, &LogPlayerWindow::OnPreviousLog);
  stop_ = imageButton(Units(44, 76, 32, 24), kPictureStop, &LogPlayerWindow::OnStop);
  play_ = imageButton(Units(81, 76, 32, 24), kPicturePlay, &LogPlayerWindow::OnPlayPause);
  step_ = imageButton(Units(118, 76, 32, 24), kPictureStep, &LogPlayerWindow::OnStep);
  next_ = imageButton(Units(155, 76, 32, 24), kPictureNext, &LogPlayerWindow::OnNextLog);
  playPicture_ = kPicturePlay;

  logEdit_ = new QLineEdit(this);
  logEdit_->setGeometry(Units(82, 7, 31, 12));
  logEdit_->setMaxLength(3);
  logEdit_->setAlignment(Qt::AlignCenter);
  logEdit_->setValidator(new QIntValidator(0, kLastLog, logEdit_));
  const QRect spin = Units(82, 21, 31, 12);
  spinLeft_ = new QToolButton(this);
  spinLeft_->setArrowType(Qt::LeftArrow);
  // The spin area is split into two buttons; with an odd width, the right button takes the extra
  // pixel.
  spinLeft_->setGeometry(spin.x(), spin.y(), spin.width() / 2, spin.height());
  connect(spinLeft_, &QToolButton::clicked, this, [this] { OnLogNumberSpin(-1); });
  spinRight_ = new QToolButton(this);
  spinRight_->setArrowType(Qt::RightArrow);
  spinRight_->setGeometry(spin.x() + spin.width() / 2, spin.y(), spin.width() - spin.width() / 2,
                          spin.height());
  connect(spinRight_, &QToolButton::clicked, this, [this] { OnLogNumberSpin(1); });
  // The label ends where it did beside the number field and takes the width its text needs
  // in the font at hand, which may be wider than the layout's share.
  logLabel_ = new QLabel(QStringLiteral("Log#"), this);
  logLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const QRect labelPlace = Units(61, 8, 17, 8);
  const QFontMetrics metrics(logLabel_->font());
  const int labelWidth = std::max(labelPlace.width(),
                                  metrics.horizontalAdvance(logLabel_->text()) + 2 * logLabel_->margin() + 2);
  const int labelHeight = std::max(labelPlace.height(), metrics.height());
  // The label's right edge stays at 115 for the box of Units(61, 8, 17, 8). A text needing 30
  // pixels therefore starts at x 86 instead of 91, and the label's height is centred on the box.
  logLabel_->setGeometry(labelPlace.right() + 1 - labelWidth, labelPlace.center().y() - labelHeight / 2,
                         labelWidth, labelHeight);
  status_ = new QLabel(this);
  status_->setGeometry(Units(7, 39, 180, 8));
  progress_ = new QProgressBar(this);
  progress_->setGeometry(Units(7, 51, 180, 6));
  progress_->setTextVisible(false);
  // An empty range would draw the bar busy (full or moving); until a log gives its count the
  // bar shows empty.
  progress_->setRange(0, 100);
  positionText_ = new QLabel(this);
  positionText_->setGeometry(Units(7, 61, 180, 8));
  load_ = new QPushButton(QStringLiteral("Load"), this);
  load_->setGeometry(Units(116, 7, 31, 12));
  load_->setAutoDefault(false);
  connect(load_, &QPushButton::clicked, this, &LogPlayerWindow::OnLoad);

  // 194 by 107 units, which is 291 by 214 pixels.
  initialSize_ = Units(0, 0, 194, 107).size();
  resize(initialSize_);
  // The dialog may grow to three times its first size, and no smaller than that.
  setMinimumSize(initialSize_);
  setMaximumSize(initialSize_ * 3);
  // Recorded after every child is placed; these are the base positions that resizeEvent offsets
  // from.
  for (QWidget* child :
       std::initializer_list<QWidget*>{previous_, stop_, play_, step_, next_, logEdit_, spinLeft_, spinRight_,
                                       logLabel_, status_, progress_, positionText_, load_})
    initialPlaces_.emplace_back(child, child->geometry());

  keyNames_ = ParseKeyNames(KeyNameText);
  ResetPlayer();
}

void LogPlayerWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The offsets are measured from the first size, which is also the minimum, so they are never
  // negative.
  const int dx = width() - initialSize_.width();
  const int dy = height() - initialSize_.height();
  for (const auto& [child, place] : initialPlaces_) {
    QRect r = place;
    // The status line keeps its first place.
    if (child == status_) {
    } else if (child == progress_) {
      r.setSize(r.size() + QSize(dx, dy));
    } else if (child == positionText_) {
      r.translate(0, dy);
    } else if (child == logEdit_ || child == spinLeft_ || child == spinRight_ || child == logLabel_ ||
               child == load_) {
      r.translate(dx / 2, 0);
    } else {
      r.translate(dx / 2, dy);
    }
    child->setGeometry(r);
  }
}

void LogPlayerWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a show the program asks for loads log 0; a spontaneous one from the window system keeps
  // the loaded log.
  if (!event->spontaneous()) LoadLog(0, 0);
}

void LogPlayerWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  // Only a hide the program asks for, including the one from closeEvent, clears the player.
  if (!event->spontaneous()) ResetPlayer();
}

void LogPlayerWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: the player lives as long as the main window.
  hide();
  event->ignore();
}

void LogPlayerWindow::timerEvent(QTimerEvent* event) {
  OnTimer(event->timerId());
}

QString LogPlayerWindow::StatusText() const {
  return status_->text();
}

QString LogPlayerWindow::PositionText() const {
  return positionText_->text();
}

// --- loading ---

void LogPlayerWindow::LoadLog(int number, int part) {
  // Numbers wrap round: 1000 becomes 0 and -1 becomes 999.
  if (number > kLastLog) number = 0;
  if (number < 0) number = kLastLog;
  // The part is clamped to 0..highestPart_, so with parts up to 2, part 5 becomes 2.
  int q = part > highestPart_ ? highestPart_ : std::max(part, 0);
  if (number != logNumber_) {
    // A new number recounts its parts and always starts at part 0.
    highestPart_ = CountLogParts(folder_, number);
    q = 0;
  } else if (q == part_) {
    // The same log and part are not read again; the play is only rewound.
    position_ = 0;
    ShowPosition();
    return;
  }
  logNumber_ = number;
  part_ = q;
  playList_.clear();
  position_ = 0;
  // A missing file leaves the list empty and is reported as no data below, not as a read error.
  const platform::FileReadStatus read = ParseLogFile(LogFilePath(folder_, number, q), playList_);

  std::string title = Format("Log# %03d", number);
  // For example, the second of three parts reads "Log# 007 (2 of 3)"; a log of one part shows no
  // count.
  if (highestPart_ > 0) title += " (" + Format("%d of %d", q + 1, highestPart_ + 1) + ")";
  if (read != platform::FileReadStatus::Read && read != platform::FileReadStatus::Missing) {
    title += " : cannot read the file (" + platform::FileReadProblem(read) + ")";
  } else if (playList_.empty()) {
    title += " : No data";
  } else if (playList_.size() <= kMostProgressSteps) {
    progress_->setRange(0, static_cast<int>(playList_.size()));
  } else {
    title += " : Too many log lines (" + std::to_string(playList_.size()) + ")";
    // The bar itself takes any count, so it still follows the play.
    progress_->setRange(0, static_cast<int>(std::min<std::size_t>(playList_.size(), INT32_MAX)));
  }
  loadedStatus_ = QString::fromStdString(title);
  status_->setText(loadedStatus_);
  ShowPosition();
}

void LogPlayerWindow::PreviousLog() {
  // A single-part log, or the first part of a log, goes to part 0 of the number before, not to its
  // last part.
  if (highestPart_ < 1 || part_ < 1) {
    LoadLog(logNumber_ - 1, 0);
  } else {
    LoadLog(logNumber_, part_ - 1);
  }
}

void LogPlayerWindow::NextLog() {
  // Past the last part, or when the log has no parts, playback moves to part 0 of the next number.
  if (highestPart_ < 1) {
    LoadLog(logNumber_ + 1, 0);
  } else if (part_ < highestPart_) {
    LoadLog(logNumber_, part_ + 1);
  } else {
    LoadLog(logNumber_ + 1, 0);
  }
}

void LogPlayerWindow::ShowPosition() {
  // Positions above the int range are clamped for the bar; the text still shows the full count.
  progress_->setValue(static_cast<int>(std::min<std::size_t>(position_, INT32_MAX)));
  positionText_->setText(QStringLiteral("%1 / %2").arg(position_).arg(playList_.size()));
}

int LogPlayerWindow::GetLogNumber() const {
  // Text that is empty or not wholly digits gives 0, so Load then loads log 0.
  return ParseDecimalText(logEdit_->text().toStdString());
}

// --- buttons ---

void LogPlayerWindow::OnPreviousLog() {
  // Stopping first rewinds the play. StopAndRewind leaves the key timer running, so a key already
  // held is still released when the timer fires.
  if (state_ != Stopped) StopAndRewind();
  PreviousLog();
}

void LogPlayerWindow::OnNextLog() {
  if (state_ != Stopped) StopAndRewind();
  NextLog();
}

void LogPlayerWindow::OnLoad() {
  if (state_ != Stopped) StopAndRewind();
  LoadLog(GetLogNumber(), 0);
}

void LogPlayerWindow::OnLogNumberSpin(int delta) {
  const std::string text = logEdit_->text().toStdString();
  // Only the leading digits count: "12x" spins from 12 and "x" from 0, so spinning down from "x"
  // gives 999.
  const std::size_t digits = std::min<std::size_t>(text.find_first_not_of("0123456789"), text.size());
  int number = ParseDecimalText(std::string_view(text).substr(0, digits)) + (delta > 0 ? 1 : -1);
  if (number > kLastLog) number = 0;
  if (number < 0) number = kLastLog;
  // The spin only rewrites the field; Load is what reads the log.
  logEdit_->setText(QString::number(number));
}

void LogPlayerWindow::OnPlayPause() {
  switch (state_) {
    case Stopped:
      // The first key must be sent before playing begins; if sending fails, the player stays
      // stopped.
      if (IsKeyIdle() && ready_ && SendKey(NextKeyEntry())) StartPlay(Playing);
      break;
    case Playing:
      SetPlayState(Paused);
      break;
    case Paused:
      // Resuming sends the next key at once; at the end, or on an unknown key, SendNextOrEnd stops
      // and rewinds instead.
      if (IsKeyIdle() && ready_ && SendNextOrEnd()) SetPlayState(Playing);
      break;
  }
}

void LogPlayerWindow::OnStep() {
  switch (state_) {
    case Stopped:
      // A step from stopped sends the first key and leaves the player paused.
      if (IsKeyIdle() && ready_ && SendKey(NextKeyEntry())) StartPlay(Paused);
      break;
    case Playing:
      SetPlayState(Paused);
      break;
    case Paused:
      if (IsKeyIdle() && ready_) SendNextOrEnd();
      break;
  }
}

void LogPlayerWindow::OnStop() {
  StopAndRewind();
}

// --- keys ---

void LogPlayerWindow::OnTimer(int id) {
  // 0 is the id of no timer, and ids of other or earlier timers are ignored.
  if (id == 0 || id != keyTimer_) return;
  KeyUp();
  // If the receiver is not ready yet, OnPlayerReady sends the next key instead.
  if (state_ == Playing && ready_) SendNextOrEnd();
}

void LogPlayerWindow::OnPlayerReady() {
  ready_ = true;
  // While the dialog is hidden, the flag is only stored.
  if (!isVisible()) return;
  ShowPosition();
  if (state_ == Playing && IsKeyIdle()) SendNextOrEnd();
}

const KeyNameEntry* LogPlayerWindow::NextKeyEntry() {
  if (position_ >= playList_.size()) return nullptr;
  const std::string& token = playList_[position_];
  // The position moves on even for a token that names no key, so SendNextOrEnd can report where it
  // stopped.
  ++position_;
  progress_->setValue(static_cast<int>(std::min<std::size_t>(position_, INT32_MAX)));
  // A linear search in which the first entry of that name wins.
  const auto entry = std::find_if(keyNames_.begin(), keyNames_.end(),
                                  [&](const KeyNameEntry& e) { return e.name == token; });
  return entry == keyNames_.end() ? nullptr : &*entry;
}

bool LogPlayerWindow::SendKey(const KeyNameEntry* entry) {
  if (!IsKeyIdle() || !ready_ || entry == nullptr) return false;
  // Stays cleared until the receiver calls OnPlayerReady.
  ready_ = false;
  emit KeyPressed(entry->bKI, entry->bKO);
  keyTimer_ = timer_.start(kKeyHoldMs);
  return true;
}

bool LogPlayerWindow::SendNextOrEnd() {
  // This is the position before the advance, which is the index of the token about to be tried.
  const std::size_t played = position_;
  const KeyNameEntry* entry = NextKeyEntry();
  if (SendKey(entry)) return true;
  // The rewind leaves "0 / n" below: the status line tells how the play ended.
  QString end = QStringLiteral(" : played %1 / %2").arg(played).arg(playList_.size());
  // With 10 tokens and an unknown one at index 3, this reads " : played 3 / 10, stopped at X: no
  // such key"; at the end it is just " : played 10 / 10".
  if (played < playList_.size())
    end += QStringLiteral(", stopped at %1: no such key").arg(QString::fromStdString(playList_[played]));
  StopAndRewind();
  // Set after the rewind, because StopAndRewind leaves the status text alone.
  status_->setText(loadedStatus_ + end);
  return false;
}

void LogPlayerWindow::KeyUp() {
  StopKeyTimer();
  emit KeyReleased();
}

void LogPlayerWindow::StopKeyTimer() {
  if (keyTimer_ != 0) timer_.kill(keyTimer_);
  keyTimer_ = 0;
}

// --- states ---

void LogPlayerWindow::SetPlayPicture(int picture) {
  playPicture_ = picture;
  play_->setIcon(LogPlayerPicture(picture));
  play_->update();
}

void LogPlayerWindow::StartPlay(PlayState state) {
  // Clears any end text that a previous play left on the status line.
  status_->setText(loadedStatus_);
  SetPlayState(state);
}

void LogPlayerWindow::SetPlayState(PlayState state) {
  state_ = state;
  // The play button shows the pause picture only while playing.
  SetPlayPicture(state == Playing ? kPicturePause : kPicturePlay);
}

void LogPlayerWindow::StopAndRewind() {
  state_ = Stopped;
  position_ = 0;
  ShowPosition();
  SetPlayPicture(kPicturePlay);
}

void LogPlayerWindow::ResetPlayer() {
  StopKeyTimer();
  StopAndRewind();
  // Setting number and part to -1 makes the next LoadLog read afresh, since every wrapped number
  // differs from -1.
  highestPart_ = -1;
  logNumber_ = -1;
  part_ = -1;
  playList_.clear();
  logEdit_->setText(QStringLiteral("0"));
  loadedStatus_.clear();
  status_->clear();
  positionText_->setText(QStringLiteral("0 / 0"));
  // No key is outstanding after a reset, so the first send need not wait.
  ready_ = true;
}

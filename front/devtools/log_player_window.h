// The log player: replays numbered key-log files ("<user-data folder>/logs/NNN-PP.log")
// into the calculator, one face key after another. Each key goes out as KeyPressed, is held
// for 300 ms and goes out again as KeyReleased; the next goes out once the key is up
// and OnPlayerReady has said that the calculator is ready for it.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "front/face/key_name_entries.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The player's pictures, drawn by code: 176 step, 177 pause, 178 play, 179 stop, 184 next,
// 185 previous; a null picture for any other number.
QPixmap LogPlayerPicture(int picture);

class LogPlayerWindow : public QDialog {
  Q_OBJECT

 public:
  enum PlayState { Stopped = 0, Playing = 1, Paused = 2 };
  static constexpr int kKeyHoldMs = 300;

  // The key timer: Start gives a non-zero id, Kill stops it; the timer's expiry is
  // OnTimer(id). By default the dialog's own timers.
  struct TimerHooks {
    std::function<int(int ms)> start;
    std::function<void(int id)> kill;
  };

  LogPlayerWindow(QWidget* owner, std::filesystem::path programFolder,
                  std::optional<TimerHooks> timer = std::nullopt);

  // The buttons, the up-down control (+1 right, -1 left), the calculator's readiness and the
  // timer.
  void OnPlayPause();
  void OnStep();
  void OnStop();
  void OnPreviousLog();
  void OnNextLog();
  void OnLoad();
  void OnLogNumberSpin(int delta);
  void OnPlayerReady();
  void OnTimer(int id);

  // What the window shows and holds, for its tests.
  PlayState State() const { return state_; }
  std::size_t Position() const { return position_; }
  const std::vector<std::string>& PlayList() const { return playList_; }
  int LogNumber() const { return logNumber_; }
  int Part() const { return part_; }
  int HighestPart() const { return highestPart_; }
  bool IsReady() const { return ready_; }
  bool IsKeyIdle() const { return keyTimer_ == 0; }
  QString StatusText() const;
  QString PositionText() const;
  int PlayPicture() const { return playPicture_; }
  QLineEdit& LogNumberEdit() const { return *logEdit_; }
  QProgressBar& Progress() const { return *progress_; }

 signals:
  // Press the face key of the pair (bKI, bKO); release it.
  void KeyPressed(int bKI, int bKO);
  void KeyReleased();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void accept() override {}
  void reject() override {}

 private:
  void LoadLog(int number, int part);
  void PreviousLog();
  void NextLog();
  void ShowPosition();
  const KeyNameEntry* NextKeyEntry();
  bool SendKey(const KeyNameEntry* entry);
  // Sends the next key of a play that is under way; with none to send, ends the play.
  bool SendNextOrEnd();
  // A play starts from the stopped state: the status line says the log's title again.
  void StartPlay(PlayState state);
  void SetPlayState(PlayState state);
  void StopAndRewind();
  void KeyUp();
  void ResetPlayer();
  int GetLogNumber() const;
  void StopKeyTimer();
  void SetPlayPicture(int picture);

  std::filesystem::path folder_;
  TimerHooks timer_;
  std::vector<KeyNameEntry> keyNames_;
  std::vector<std::string> playList_;
  // What the status line says of the loaded log, before any play.
  QString loadedStatus_;
  int logNumber_ = -1;
  int part_ = -1;
  int highestPart_ = -1;
  std::size_t position_ = 0;
  PlayState state_ = Stopped;
  bool ready_ = true;
  int keyTimer_ = 0;
  int playPicture_ = 0;

  QToolButton* previous_ = nullptr;
  QToolButton* stop_ = nullptr;
  QToolButton* play_ = nullptr;
  QToolButton* step_ = nullptr;
  QToolButton* next_ = nullptr;
  QLineEdit* logEdit_ = nullptr;
  QToolButton* spinLeft_ = nullptr;
  QToolButton* spinRight_ = nullptr;
  QLabel* logLabel_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* positionText_ = nullptr;
  QPushButton* load_ = nullptr;
  QSize initialSize_;
  std::vector<std::pair<QWidget*, QRect>> initialPlaces_;
};

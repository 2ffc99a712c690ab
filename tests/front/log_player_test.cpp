// The log player with its key signals recorded and its key timer in the test's hands: moving
// between logs and parts, the up-down control, showing and hiding, and every cell of the
// play-state table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "front/devtools/log_player_window.h"

namespace {

// A key-down or key-up signal of the player.
struct Sent {
  // True for a KeyPressed signal, false for KeyReleased, which carries no pair.
  bool down;
  int bKI;
  int bKO;
  // The defaulted equality lets whole signal sequences be compared with EXPECT_EQ on vectors.
  friend bool operator==(const Sent&, const Sent&) = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print Sent values,
// with the pair in hex, in failure messages.
void PrintTo(const Sent& p, std::ostream* os) {
  *os << std::hex << (p.down ? "{down 0x" : "{up 0x") << p.bKI << ", 0x" << p.bKO << "}";
}

Sent Down(int bKI, int bKO) {
  return {true, bKI, bKO};
}
// KeyReleased has no arguments, so every key-up is recorded as this one value with a zero pair.
const Sent kUp{false, 0, 0};
// The pairs that the tokens [1], [2] and [3] are sent as, as the play-state table shows.
const Sent kDown1 = Down(0x01, 0x01);
const Sent kDown2 = Down(0x01, 0x02);
const Sent kDown3 = Down(0x01, 0x04);

class LogPlayerTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder with a logs subfolder, so log files from one test
  // never reach another.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString();
    // std::ofstream does not create directories, so logs must exist before any Write.
    std::filesystem::create_directories(folder_ / "logs");
  }

  // Files are named as a three-digit log number and a two-digit part, as in 007-00.log to
  // 007-02.log in LogsAndPartsInTurn.
  void Write(const char* name, const std::string& text) { std::ofstream(folder_ / "logs" / name) << text; }

  LogPlayerWindow& Open() {
    // The hooks stand in for a real timer. Start must ask for 300 ms and gets a fresh id, kept in
    // timer_; stop must name that same id and clears it. The key timer therefore fires only when
    // Run meets a T.
    const LogPlayerWindow::TimerHooks timer{[this](int ms) {
                                              EXPECT_EQ(ms, 300);
                                              // Ids start at 1 and never repeat, so timer_ is 0
                                              // exactly when no started timer is still unstopped.
                                              timer_ = ++timerIds_;
                                              return timer_;
                                            },
                                            [this](int id) {
                                              EXPECT_EQ(id, timer_);
                                              timer_ = 0;
                                            }};
    // Assigning destroys any earlier player, so each Open starts fresh. sent_ is not cleared here,
    // so tests that open more than once clear it themselves.
    player_ = std::make_unique<LogPlayerWindow>(nullptr, folder_, timer);
    QObject::connect(player_.get(), &LogPlayerWindow::KeyPressed,
                     [this](int bKI, int bKO) { sent_.push_back(Down(bKI, bKO)); });
    QObject::connect(player_.get(), &LogPlayerWindow::KeyReleased, [this] { sent_.push_back(kUp); });
    // Showing loads log 000, as ShowingLoadsLogZeroAndHidingResets checks.
    player_->show();
    return *player_;
  }
  LogPlayerWindow& Load(int number) {
    // The number goes through the edit and OnLoad, the same route as a user typing it and pressing
    // Load.
    player_->LogNumberEdit().setText(QString::number(number));
    player_->OnLoad();
    return *player_;
  }
  // The events of the table by letter: P play/pause, S step, X stop, T the key timer fires,
  // R the ready message.
  void Run(const std::string& events) {
    // Letters other than the five above are skipped, so any other character in an event string
    // does nothing.
    for (const char e : events) {
      switch (e) {
        case 'P':
          player_->OnPlayPause();
          break;
        case 'S':
          player_->OnStep();
          break;
        case 'X':
          player_->OnStop();
          break;
        case 'T':
          // Fires with whatever id timer_ holds at this moment, which is 0 once the stop hook has
          // run.
          player_->OnTimer(timer_);
          break;
        case 'R':
          player_->OnPlayerReady();
          break;
        default:
          break;
      }
    }
  }

  // Removed along with its files when the fixture is destroyed.
  QTemporaryDir dir_;
  std::filesystem::path folder_;
  std::unique_ptr<LogPlayerWindow> player_;
  std::vector<Sent> sent_;
  int timer_ = 0;
  int timerIds_ = 0;
};

// With two tokens, the opened log shows 0 / 2 and a progress maximum of 2. Then play starts and 5
// is typed but not loaded, and hiding must undo all of it, setting the edit back to 0.
TEST_F(LogPlayerTest, ShowingLoadsLogZeroAndHidingResets) {
  Write("000-00.log", "[1][2]\n");
  LogPlayerWindow& player = Open();
  EXPECT_EQ(player.LogNumber(), 0);
  EXPECT_EQ(player.Part(), 0);
  EXPECT_EQ(player.StatusText(), QStringLiteral("Log# 000"));
  EXPECT_EQ(player.PositionText(), QStringLiteral("0 / 2"));
  EXPECT_EQ(player.Progress().maximum(), 2);
  Run("P");
  player.LogNumberEdit().setText(QStringLiteral("5"));
  player.hide();
  EXPECT_EQ(player.LogNumber(), -1);
  EXPECT_EQ(player.HighestPart(), -1);
  EXPECT_TRUE(player.PlayList().empty());
  EXPECT_EQ(player.State(), LogPlayerWindow::Stopped);
  EXPECT_TRUE(player.IsKeyIdle());
  EXPECT_TRUE(player.IsReady());
  EXPECT_EQ(player.LogNumberEdit().text(), QStringLiteral("0"));
  EXPECT_EQ(player.StatusText(), QString());
  EXPECT_EQ(player.PositionText(), QStringLiteral("0 / 0"));
  // Closing hides: the player stays.
  player.show();
  player.close();
  EXPECT_FALSE(player.isVisible());
}

// Log 007 has parts 00 to 02, and log 005 has only parts 00 and 03, so the count comes from the
// highest part: 005 reads "of 4", and its parts 01 and 02 have no data. Next past the last part
// goes to the following log, and previous from there lands on part 0. Log numbers wrap between 999
// and 000.
TEST_F(LogPlayerTest, LogsAndPartsInTurn) {
  Write("007-00.log", "[1]\n");
  Write("007-01.log", "[2]\n");
  Write("007-02.log", "[3]\n");
  Write("005-00.log", "[1]\n");
  Write("005-03.log", "[1]\n");
  Open();
  struct Step {
    const char* action;
    int log, part;
    const char* status;
  } steps[] = {
      {"load 7", 7, 0, "Log# 007 (1 of 3)"},
      {"next", 7, 1, "Log# 007 (2 of 3)"},
      {"next", 7, 2, "Log# 007 (3 of 3)"},
      {"next", 8, 0, "Log# 008 : No data"},
      {"previous", 7, 0, "Log# 007 (1 of 3)"},
      {"load 5", 5, 0, "Log# 005 (1 of 4)"},
      {"next", 5, 1, "Log# 005 (2 of 4) : No data"},
      {"next", 5, 2, "Log# 005 (3 of 4) : No data"},
      {"previous", 5, 1, "Log# 005 (2 of 4) : No data"},
      {"load 999", 999, 0, "Log# 999 : No data"},
      {"next", 0, 0, "Log# 000 : No data"},
      {"previous", 999, 0, "Log# 999 : No data"},
  };
  // Each action is next, previous or "load N", whose number starts after the five characters of
  // "load ".
  for (const Step& s : steps) {
    const std::string action = s.action;
    if (action == "next") {
      player_->OnNextLog();
    } else if (action == "previous") {
      player_->OnPreviousLog();
    } else {
      Load(std::stoi(action.substr(5)));
    }
    EXPECT_EQ(player_->LogNumber(), s.log) << action << " to " << s.status;
    EXPECT_EQ(player_->Part(), s.part) << action << " to " << s.status;
    EXPECT_EQ(player_->StatusText().toStdString(), s.status);
  }
}

// After one step the position is 1. Loading log 3 again only puts it back to 0 and stops, keeping
// the two-token list.
TEST_F(LogPlayerTest, LoadingTheLoadedLogOnlyRewinds) {
  Write("003-00.log", "[1][2]\n");
  Open();
  Load(3);
  Run("S");
  EXPECT_EQ(player_->Position(), 1u);
  Load(3);
  EXPECT_EQ(player_->Position(), 0u);
  EXPECT_EQ(player_->State(), LogPlayerWindow::Stopped);
  EXPECT_EQ(player_->PlayList().size(), 2u);
  // A log number that is not wholly digits loads log 000.
  player_->LogNumberEdit().setText(QStringLiteral("3a"));
  player_->OnLoad();
  EXPECT_EQ(player_->LogNumber(), 0);
}

// The spinner wraps between 0 and 999 in both directions. An empty field counts as 0, so spinning
// up gives 1.
TEST_F(LogPlayerTest, TheUpDownControlWraps) {
  Open();
  const struct {
    const char* text;
    int delta;
    const char* result;
  } spins[] = {{"0", -1, "999"}, {"999", 1, "0"}, {"12", 1, "13"}, {"12", -1, "11"}, {"", 1, "1"}};
  for (const auto& s : spins) {
    player_->LogNumberEdit().setText(QString::fromLatin1(s.text));
    player_->OnLogNumberSpin(s.delta);
    EXPECT_EQ(player_->LogNumberEdit().text().toStdString(), s.result) << s.text << " " << s.delta;
  }
}

// With 32768 tokens the status reports too many log lines. Even so, the progress range still
// covers all of them, and play sends the first key.
TEST_F(LogPlayerTest, ManyTokensAreStillPlayable) {
  std::string line;
  for (int i = 0; i < 32768; ++i) line += "[1]";
  Write("004-00.log", line + "\n");
  Open();
  Load(4);
  EXPECT_EQ(player_->StatusText(), QStringLiteral("Log# 004 : Too many log lines (32768)"));
  EXPECT_EQ(player_->Progress().maximum(), 32768);
  Run("P");
  EXPECT_EQ(sent_, std::vector<Sent>{kDown1});
}

// One row of the play-state table: the log's text, the event letters fed to Run, and the state,
// position, signals and key-idle flag expected after them.
struct TableCase {
  const char* log;
  const char* events;
  LogPlayerWindow::PlayState state;
  std::size_t position;
  std::vector<Sent> sent;
  // False while a sent key-down still waits for its key-up: P leaves it false, and PT makes it
  // true.
  bool keyIdle;
};

TEST_F(LogPlayerTest, ThePlayStateTable) {
  using S = LogPlayerWindow;
  // The position counts the tokens taken. In PTRTRTR, the third key-up and ready message find no
  // fourth key, so play stops and rewinds to 0. For [q][1], the first P stops past [q] having sent
  // nothing, and the second P goes on from position 1 and sends [1].
  const TableCase cases[] = {
      // From stopped.
      {"[1][2][3]", "P", S::Playing, 1, {kDown1}, false},
      {"[1][2][3]", "S", S::Paused, 1, {kDown1}, false},
      {"[1][2][3]", "X", S::Stopped, 0, {}, true},
      {"[1][2][3]", "PXT", S::Stopped, 0, {kDown1, kUp}, true},
      {"[1][2][3]", "PXRP", S::Stopped, 0, {kDown1}, false},      // the running timer blocks play
      {"[1][2][3]", "PXTP", S::Stopped, 0, {kDown1, kUp}, true},  // not ready yet
      {"[1][2][3]", "PXTRP", S::Playing, 1, {kDown1, kUp, kDown1}, false},
      // Playing: the next key goes at the later of the key-up and the ready message.
      {"[1][2][3]", "PT", S::Playing, 1, {kDown1, kUp}, true},
      {"[1][2][3]", "PTR", S::Playing, 2, {kDown1, kUp, kDown2}, false},
      {"[1][2][3]", "PRT", S::Playing, 2, {kDown1, kUp, kDown2}, false},
      {"[1][2][3]", "PP", S::Paused, 1, {kDown1}, false},
      {"[1][2][3]", "PS", S::Paused, 1, {kDown1}, false},
      {"[1][2][3]", "PTRTRTR", S::Stopped, 0, {kDown1, kUp, kDown2, kUp, kDown3, kUp}, true},
      // Paused.
      {"[1][2][3]", "PPP", S::Paused, 1, {kDown1}, false},
      {"[1][2][3]", "PPTRP", S::Playing, 2, {kDown1, kUp, kDown2}, false},
      {"[1][2][3]", "PPTR", S::Paused, 1, {kDown1, kUp}, true},
      {"[1][2][3]", "STRS", S::Paused, 2, {kDown1, kUp, kDown2}, false},
      {"[1][2][3]", "STS", S::Paused, 1, {kDown1, kUp}, true},
      {"[1][2][3]", "STRSTRSTRS", S::Stopped, 0, {kDown1, kUp, kDown2, kUp, kDown3, kUp}, true},
      {"[1]", "STRP", S::Stopped, 0, {kDown1, kUp}, true},
      {"[1][2][3]", "SX", S::Stopped, 0, {kDown1}, false},
      // Tokens without a name.
      {"[q][1]", "P", S::Stopped, 1, {}, true},
      {"[q][1]", "PP", S::Playing, 2, {kDown1}, false},
      {"[1][q][2]", "PTR", S::Stopped, 0, {kDown1, kUp}, true},
      // The host's pseudo keys are sent like the others.
      {"[1][Reboot][2]", "PTRTR", S::Playing, 3, {kDown1, kUp, Down(0x10, 0x80), kUp, kDown2}, false},
  };
  // Each case rewrites log 001 and opens and loads a new player, so no state or timer carries over
  // between cases.
  for (const TableCase& c : cases) {
    sent_.clear();
    Write("001-00.log", std::string(c.log) + "\n");
    Open();
    Load(1);
    Run(c.events);
    EXPECT_EQ(player_->State(), c.state) << c.log << " " << c.events;
    EXPECT_EQ(player_->Position(), c.position) << c.log << " " << c.events;
    EXPECT_EQ(sent_, c.sent) << c.log << " " << c.events;
    EXPECT_EQ(player_->IsKeyIdle(), c.keyIdle) << c.log << " " << c.events;
    // The play button shows picture 177 only while playing and 178 in every other state. The bar's
    // value follows the position.
    EXPECT_EQ(player_->PlayPicture(), c.state == S::Playing ? 177 : 178) << c.log << " " << c.events;
    EXPECT_EQ(player_->Progress().value(), static_cast<int>(c.position)) << c.log << " " << c.events;
  }
}

// A play that runs out of keys rewinds, and the status line says that it ended and how far
// it went; a stop by the user says nothing, and the next play shows the title again.
TEST_F(LogPlayerTest, TheStatusLineSaysThatThePlayEnded) {
  struct Case {
    const char* log;
    const char* events;
    const char* status;
    const char* position;
  };
  // PTR is still mid-play, so only the title shows. Ending at [q] after one key names the token
  // and the reason. A step after the end, like a play, brings back the bare title.
  const Case cases[] = {
      {"[1][2][3]", "PTR", "Log# 001", "1 / 3"},
      {"[1][2][3]", "PTRTRTR", "Log# 001 : played 3 / 3", "0 / 3"},
      {"[1][2][3]", "STRSTRSTRS", "Log# 001 : played 3 / 3", "0 / 3"},
      {"[1][q][2]", "PTR", "Log# 001 : played 1 / 3, stopped at [q]: no such key", "0 / 3"},
      {"[1][2][3]", "PTRX", "Log# 001", "0 / 3"},
      {"[1][2][3]", "PTRTRTRP", "Log# 001", "0 / 3"},
      {"[1][2][3]", "PTRTRTRS", "Log# 001", "0 / 3"},
  };
  // Each case rewrites log 001 and opens a new player, so no status carries over from the previous
  // case.
  for (const Case& c : cases) {
    Write("001-00.log", std::string(c.log) + "\n");
    Open();
    Load(1);
    Run(c.events);
    EXPECT_EQ(player_->StatusText().toStdString(), c.status) << c.log << " " << c.events;
    EXPECT_EQ(player_->PositionText().toStdString(), c.position) << c.log << " " << c.events;
  }
}

// After PT the key has gone down and up, and the player waits for the ready message. Hiding in
// between must still let the message mark it ready, without sending key 2.
TEST_F(LogPlayerTest, AHiddenPlayerTakesTheReadyMessageButSendsNothing) {
  Write("000-00.log", "[1][2]\n");
  Open();
  Run("PT");
  // Hiding resets the player; made visible again only after the message.
  player_->setVisible(false);
  player_->OnPlayerReady();
  EXPECT_TRUE(player_->IsReady());
  EXPECT_EQ(sent_, (std::vector<Sent>{kDown1, kUp}));
}

// Each listed picture must be 32 by 32 with more than 100 of its 1024 pixels over half opaque, so
// a blank or transparent drawing fails. 180 must give a null pixmap.
TEST(LogPlayerPictures, EachPictureIsDrawnAndOthersAreNull) {
  for (const int picture : {176, 177, 178, 179, 184, 185}) {
    const QImage image = LogPlayerPicture(picture).toImage();
    ASSERT_EQ(image.size(), QSize(32, 32)) << picture;
    int inked = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) inked += qAlpha(image.pixel(x, y)) > 128;
    EXPECT_GT(inked, 100) << picture;
  }
  EXPECT_TRUE(LogPlayerPicture(180).isNull());
  // The next and previous pictures mirror each other.
  EXPECT_EQ(LogPlayerPicture(184).toImage().mirrored(true, false), LogPlayerPicture(185).toImage());
}

}  // namespace

namespace {

// On resizing the buttons stay centred at the bottom, the log number centred at the top,
// and the progress bar takes the room.
TEST_F(LogPlayerTest, ControlsFollowTheWindowsSize) {
  // The window opens at its minimum size and may grow to three times it in each direction.
  LogPlayerWindow& player = Open();
  const QSize first = player.size();
  EXPECT_EQ(player.minimumSize(), first);
  EXPECT_EQ(player.maximumSize(), first * 3);
  QWidget* play = nullptr;
  // The play button is picked out as the tool button without an arrow whose left edge lies between
  // a third and a half of the width. The position label is found by showing the position text.
  for (auto* button : player.findChildren<QToolButton*>()) {
    if (button->arrowType() == Qt::NoArrow && button->geometry().x() > first.width() / 3 &&
        button->geometry().x() < first.width() / 2)
      play = button;
  }
  ASSERT_NE(play, nullptr);
  QWidget* position = nullptr;
  for (auto* label : player.findChildren<QLabel*>()) {
    if (label->text() == player.PositionText()) position = label;
  }
  ASSERT_NE(position, nullptr);
  const struct {
    QWidget* widget;
    QPoint moved;
    QSize grown;
  } expected[] = {
      {play, {50, 40}, {0, 0}},
      {&player.LogNumberEdit(), {50, 0}, {0, 0}},
      {&player.Progress(), {0, 0}, {100, 40}},
      {position, {0, 40}, {0, 0}},
  };
  // Growing by 100 by 40 moves centred widgets by half the width growth, 50, and bottom widgets by
  // the full 40. The progress bar grows by both.
  std::vector<QRect> before;
  for (const auto& e : expected) before.push_back(e.widget->geometry());
  player.resize(first + QSize(100, 40));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(expected[i].widget->geometry().topLeft(), before[i].topLeft() + expected[i].moved) << i;
    EXPECT_EQ(expected[i].widget->geometry().size(), before[i].size() + expected[i].grown) << i;
  }
}

// The label before the number field shows its whole text, clear of the field, at the first
// size and after the window has grown.
TEST_F(LogPlayerTest, TheLogLabelIsShownWhole) {
  LogPlayerWindow& player = Open();
  QLabel* label = nullptr;
  for (auto* candidate : player.findChildren<QLabel*>()) {
    if (candidate->text() == QStringLiteral("Log#")) label = candidate;
  }
  ASSERT_NE(label, nullptr);
  // Checked at the minimum size and after growing by 120 by 30: the text's advance and line height
  // must fit the label's contents rectangle, the label must not overlap the edit, and it must
  // start inside the window.
  for (const QSize grown : {QSize(0, 0), QSize(120, 30)}) {
    player.resize(player.minimumSize() + grown);
    const QFontMetrics metrics(label->font());
    EXPECT_LE(metrics.horizontalAdvance(label->text()), label->contentsRect().width()) << grown.width();
    EXPECT_LE(metrics.height(), label->contentsRect().height()) << grown.width();
    EXPECT_FALSE(label->geometry().intersects(player.LogNumberEdit().geometry())) << grown.width();
    EXPECT_GE(label->x(), 0);
  }
}

// Without keys to play the bar stands empty, whatever came before.
TEST_F(LogPlayerTest, WithoutDataTheProgressBarIsEmpty) {
  // Log 002 has three keys, log 001 has only part 01, and no log 000 is written. So both the log
  // 000 opened on show and log 001's part 00 have nothing to play.
  Write("002-00.log", "[1][2][3]\n");
  Write("001-01.log", "[1]\n");  // parts count from 00: part 00 of log 001 is missing
  LogPlayerWindow& player = Open();
  const auto expectEmpty = [&](const char* status, const char* position) {
    EXPECT_EQ(player.StatusText().toStdString(), status);
    EXPECT_EQ(player.PositionText().toStdString(), position);
    QProgressBar& bar = player.Progress();
    EXPECT_LT(bar.minimum(), bar.maximum()) << status;  // an empty range draws a busy bar
    EXPECT_EQ(bar.value(), bar.minimum()) << status;
  };
  expectEmpty("Log# 000 : No data", "0 / 0");
  Load(1);
  expectEmpty("Log# 001 (1 of 2) : No data", "0 / 0");
  // Next moves from part 00 to part 01 of the same log, which has one key.
  player.OnNextLog();
  EXPECT_EQ(player.StatusText(), QStringLiteral("Log# 001 (2 of 2)"));
  EXPECT_EQ(player.PositionText(), QStringLiteral("0 / 1"));
  // Playing two keys of log 002 leaves the bar at 2. Loading log 003, which has no file, then
  // shows whether the bar falls back to its minimum.
  Load(2);
  Run("PTR");
  EXPECT_EQ(player.Progress().value(), 2);
  Load(3);
  expectEmpty("Log# 003 : No data", "0 / 0");
  // Hiding resets the player, and showing loads log 000 again, which also has no data.
  player.hide();
  player.show();
  expectEmpty("Log# 000 : No data", "0 / 0");
}

}  // namespace

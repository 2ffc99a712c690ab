// Ending the program from outside — a logout or shutdown (SIGTERM), Ctrl+C in the terminal
// that started it (SIGINT), that terminal closing (SIGHUP) — must keep the calculator's
// memory as the Exit command does. The signal handler only writes a byte to a pipe; the
// UI thread sees the pipe readable and asks for the orderly shutdown from there.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  // Catches the three signals for the life of the object; one object at a time.
  explicit TerminationSignals(QObject* parent = nullptr);
  // Gives the signals back their earlier handling.
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

 signals:
  // On the UI thread, after one signal or several close together.
  void Requested();

 private:
  void Drain();

  QSocketNotifier* notifier_ = nullptr;
};

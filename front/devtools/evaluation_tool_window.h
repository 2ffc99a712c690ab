// The "Evaluation Tool" window of the developer tools: plays a key script or a list of
// them on the owner's calculator, typing each key through KeyTyped. The batch starts on a
// worker thread; each later step waits for OnReady, the calculator ready for the next key.
#pragma once

#include <QDialog>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "front/headless/evaluation_owner.h"
#include "front/headless/key_script_runner.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class EvaluationToolWindow : public QDialog {
  Q_OBJECT

 public:
  EvaluationToolWindow(QWidget* owner, std::filesystem::path dataFolder);
  ~EvaluationToolWindow() override;

  QLineEdit* Target() const { return target_; }
  bool Running() const { return running_; }
  int KeyCount() const { return keys_; }
  // The outcome that ended the last batch (0 while none has ended).
  int LastOutcome() const { return lastOutcome_; }
  QString CurrentScript() const;

 public slots:
  void OnRun();
  void OnStop();
  void OnReady();

 signals:
  // Type the pair on the calculator: face keys on the face (so that the face and the key
  // log show them), the capture keys straight into the key queue. The key must be on its
  // way when the signal returns.
  void KeyTyped(int bKI, int bKO);

 private:
  bool TakeKey(std::int32_t bKI, std::int32_t bKO);
  void PressOnCalculator(std::int32_t bKI, std::int32_t bKO);
  void AfterStep(int outcome);
  void Advance();
  void Finish(int outcome);
  void ShowState();

  std::filesystem::path dataFolder_;
  QLineEdit* target_ = nullptr;
  QSpinBox* errorMode_ = nullptr;
  QCheckBox* openReport_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* stop_ = nullptr;
  QLabel* script_ = nullptr;
  QLabel* count_ = nullptr;

  std::unique_ptr<KeyScriptRunner> runner_;
  std::unique_ptr<EvaluationOwner> owner_;
  std::thread worker_;
  std::atomic<bool> workerDone_{true};
  bool running_ = false;
  bool stopping_ = false;
  bool keyPending_ = false;  // a key went to the calculator and it is not ready yet
  bool stepDone_ = false;    // the step that sent it has returned
  int keys_ = 0;
  int lastOutcome_ = 0;
};

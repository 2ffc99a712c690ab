/*
 * Builds the dialog's form and runs a KeyScriptRunner batch against the owner's calculator. OnRun
 * makes a fresh runner and EvaluationOwner, then runs only the batch's first step on a worker
 * thread. Each key the runner sends reaches TakeKey, which presses it on the UI thread and marks
 * it pending. Each step's outcome comes back to the UI thread through AfterStep. Advance moves on
 * only once the step has returned and OnReady has cleared the pending key, and it runs every later
 * step on the UI thread. Stop takes effect between steps, and Finish records how the batch ended.
 */
#include "front/devtools/evaluation_tool_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

#include "front/headless/calculator_captures.h"
#include "front/window/open_on_desktop.h"

EvaluationToolWindow::EvaluationToolWindow(QWidget* owner, std::filesystem::path dataFolder)
    : QDialog(owner), dataFolder_(std::move(dataFolder)) {
  setWindowTitle(QStringLiteral("Evaluation Tool"));
  target_ = new QLineEdit(this);
  errorMode_ = new QSpinBox(this);
  errorMode_->setRange(0, 4);
  openReport_ = new QCheckBox(QStringLiteral("Open the error report"), this);
  run_ = new QPushButton(QStringLiteral("Run"), this);
  stop_ = new QPushButton(QStringLiteral("Stop"), this);
  script_ = new QLabel(this);
  count_ = new QLabel(this);
  auto* form = new QFormLayout(this);
  form->addRow(QStringLiteral("Script or list:"), target_);
  form->addRow(QStringLiteral("Error mode:"), errorMode_);
  form->addRow(openReport_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(run_);
  buttons->addWidget(stop_);
  form->addRow(buttons);
  form->addRow(QStringLiteral("Script:"), script_);
  form->addRow(QStringLiteral("Keys:"), count_);
  connect(run_, &QPushButton::clicked, this, &EvaluationToolWindow::OnRun);
  connect(stop_, &QPushButton::clicked, this, &EvaluationToolWindow::OnStop);
  ShowState();
}

EvaluationToolWindow::~EvaluationToolWindow() {
  // The worker may be waiting for this thread to take its key.
  while (!workerDone_) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The worker is joined only after it has flagged itself done, so the join cannot wait on a key
  // press that needs these events.
  if (worker_.joinable()) worker_.join();
  if (runner_) runner_->CloseAll();
}

QString EvaluationToolWindow::CurrentScript() const { return script_->text(); }

void EvaluationToolWindow::OnRun() {
  if (running_) return;
  // Assigning a new std::thread over one that is still joinable would end the process, so a
  // finished worker is joined first.
  if (worker_.joinable()) worker_.join();
  const std::filesystem::path records = dataFolder_ / "EvaluationTool";
  std::error_code ignored;
  // A failure to create the folder is not reported here.
  std::filesystem::create_directories(records, ignored);
  // The old owner holds a reference to the old runner, so it goes before that runner is replaced.
  owner_.reset();
  runner_ = std::make_unique<KeyScriptRunner>();
  runner_->keyCodeBytes = DefaultScriptKeyCodes();
  runner_->targetPath = target_->text().toStdString();
  runner_->batchName = "EvaluationTool";
  runner_->recordFolder = records.string();
  runner_->errorFolder = (records / "Errors").string();
  runner_->ErrorMode = errorMode_->value();
  runner_->SetPathMirror(true);
  EvaluationMachine machine;
  // The runner's keys come back through TakeKey, so each one passes through this window.
  machine.key = [this](std::int32_t bKI, std::int32_t bKO) { return TakeKey(bKI, bKO); };
  machine.answer = AnswerCapture;
  machine.other = OtherCapture;
  machine.screen = [] { return std::optional<std::vector<std::uint8_t>>(ScreenCapture()); };
  owner_ = std::make_unique<EvaluationOwner>(*runner_, std::move(machine));
  running_ = true;
  stopping_ = keyPending_ = stepDone_ = false;
  keys_ = 0;
  lastOutcome_ = 0;
  ShowState();
  // Cleared before the thread starts, so the destructor waits for this batch's worker.
  workerDone_ = false;
  worker_ = std::thread([this] {
    // The first outcome comes back queued to the UI thread, where AfterStep joins the worker and
    // carries on.
    const int first = runner_->RunEvaluationBatch();
    workerDone_ = true;
    QMetaObject::invokeMethod(this, [this, first] { AfterStep(first); }, Qt::QueuedConnection);
  });
}

void EvaluationToolWindow::OnStop() {
  if (!running_) return;
  stopping_ = true;
  Advance();
}

// Runs on the thread of the step: the worker's first, this window's later.
bool EvaluationToolWindow::TakeKey(std::int32_t bKI, std::int32_t bKO) {
  // On the worker, the press is posted to the UI thread and the worker blocks until it has run.
  // The key is then on its way when TakeKey returns, which is why the destructor keeps pumping
  // events.
  if (QThread::currentThread() != thread())
    QMetaObject::invokeMethod(this, [this, bKI, bKO] { PressOnCalculator(bKI, bKO); },
                              Qt::BlockingQueuedConnection);
  else
    PressOnCalculator(bKI, bKO);
  return true;
}

void EvaluationToolWindow::PressOnCalculator(std::int32_t bKI, std::int32_t bKO) {
  // What a capture key rewrites is cleared first, so that an earlier report cannot pass for it.
  ClearCaptureReports();
  // Holds Advance back until OnReady says the calculator has taken the key.
  keyPending_ = true;
  ++keys_;
  emit KeyTyped(bKI, bKO);
  ShowState();
}

void EvaluationToolWindow::OnReady() {
  // A ready signal with no key outstanding is ignored.
  if (!keyPending_) return;
  keyPending_ = false;
  Advance();
}

void EvaluationToolWindow::AfterStep(int outcome) {
  // Joining from the worker's own thread would fail, so the join is skipped there.
  if (worker_.joinable() && std::this_thread::get_id() != worker_.get_id()) worker_.join();
  // Any outcome other than a sent key ends the batch.
  if (outcome != KeyScriptRunner::kKeySent) return Finish(outcome);
  stepDone_ = true;
  Advance();
}

void EvaluationToolWindow::Advance() {
  // The step's return and the calculator's readiness may come in either order; whichever arrives
  // second moves the batch on.
  if (!running_ || !stepDone_ || keyPending_) return;
  stepDone_ = false;
  if (stopping_) {
    // As a batch that cannot go on: the script in hand goes into the report, which is closed.
    runner_->StopBatch("stopped from the Evaluation Tool window");
    return Finish(KeyScriptRunner::kStopped);
  }
  // The owner hears that the key is done, then the next step runs here and its outcome loops back
  // through AfterStep.
  owner_->AfterKey();
  AfterStep(runner_->Step());
}

void EvaluationToolWindow::Finish(int outcome) {
  // Only a stopped batch or one that never started has its runner closed here.
  if (outcome == KeyScriptRunner::kStopped || outcome == KeyScriptRunner::kNotStarted) runner_->CloseAll();
  running_ = false;
  lastOutcome_ = outcome;
  // The kept report opens only for a failed batch, and only when the box is ticked.
  if (outcome == KeyScriptRunner::kBatchFailed && openReport_->isChecked())
    OpenFileOnDesktop(this, QString::fromStdString(runner_->keptReport()));
  ShowState();
}

void EvaluationToolWindow::ShowState() {
  run_->setEnabled(!running_);
  stop_->setEnabled(running_);
  // Before the first run there is no runner, so the script label stays empty.
  if (runner_) script_->setText(QString::fromStdString(runner_->PathMirror()));
  count_->setText(QString::number(keys_));
}

// Plays key scripts one key at a time: the script language (comments, #loop, #call,
// #stop, #break, capture tokens), the per-script file set (expected and replay captures,
// run log), the call stack, batches of scripts from a ".lst" list with their batch record,
// and the HTML error report naming every script that ended with its error flag set, or
// stopped the batch, each with the problems that it met.
// No Qt: the headless runner and the tests use it directly; the window runs it on a worker.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "front/headless/script_key_table.h"
#include "front/storage/locked_file.h"

class KeyScriptRunner {
 public:
  // Outcomes of Step.
  static constexpr int kKeySent = 1;
  static constexpr int kBatchPassed = 2;
  static constexpr int kBatchFailed = 3;
  static constexpr int kStopped = -1;
  // RunEvaluationBatch when the batch did not start.
  static constexpr int kNotStarted = 0;
  // Deepest nesting of "#call": a call beyond it fails like a call of a script that cannot
  // be opened.
  static constexpr int kMaxCallDepth = 16;
  // Most runs of one "#loop".
  static constexpr int kMaxLoopCount = 10000;

  // The file set of a script, by the suffix added to its base.
  enum SetFile { kExpectedAnswers, kReplayAnswers, kExpectedOther, kReplayOther, kExpectedScreens,
                 kReplayScreens, kRunLog, kSetFileCount };

  // Receives every key packet; returns once the key has been handled.
  using KeySink = std::function<void(const KeyPacket&)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Breaks a time into local calendar fields (localtime_r unless a test injects another).
  using LocalTime = std::function<std::tm(std::time_t)>;

  KeyScriptRunner();
  ~KeyScriptRunner();
  KeyScriptRunner(const KeyScriptRunner&) = delete;
  KeyScriptRunner& operator=(const KeyScriptRunner&) = delete;

  // ---- inputs, set by the owner before a batch ----
  KeySink target;
  std::string keyCodeBytes;      // contents of the key-code file
  std::string targetPath;        // a script, or a list when it ends in ".lst"
  std::string batchName;         // a plain file name: the batch record is <recordFolder>/<name>.efl
  std::string recordFolder;
  std::string errorFolder;       // where the error report is created
  int ErrorMode = 0;
  Clock clock;
  LocalTime localTime;
  // Called after a top-level script has opened (a fresh calculator for it), and when a
  // script has ended, before its link line is written (unchecked expected captures).
  std::function<void()> onTopScriptOpened;
  std::function<void()> onScriptEnded;

  // ---- the batch ----
  // Prepares the runner, reads the list, writes the batch record, creates the error report
  // and takes the first step: that step's outcome, or kNotStarted.
  int RunEvaluationBatch();
  int Step();
  void CloseAll();

  // ---- the language ----
  bool NextToken(std::string& token);
  bool SendKeyToken(std::string_view token);
  const ScriptKeyTable& Keys() const { return keys_; }

  // ---- files ----
  bool OpenTopScript();
  bool CallScript(std::string_view argument);
  bool ReturnFromCall();
  bool NextListEntry();
  void WriteBatchRecord();
  // A line in the current run log, "line L: text" (L counts from 1).
  void LogLine(std::string_view text);
  LockedFile& File(SetFile which) { return *set_[which]; }
  // Appends to a file of the set; a write that fails is kept among the unwritten files.
  bool Write(SetFile which, std::string_view bytes);

  // What a script asked for that could not be done: a token skipped, a #call that failed, a
  // script that cannot be read on, no keys at all, a calculator that did not answer. Each
  // fails its script and is listed in the run log and, under the script's link, in the report.
  struct Problem {
    int line;  // counts from 1; 0 for the script as a whole
    std::string text;
  };
  // A problem at the current line.
  void AddProblem(std::string text);
  // The problems of the current script so far.
  const std::vector<Problem>& problems() const { return problems_; }
  // Ends the batch on a problem that it cannot go on from: the reason becomes the last error
  // and the current script's link and problems go into the report, which is closed. The
  // script's own files stay open until CloseAll.
  int StopBatch(std::string reason);

  // A report, log, record or capture that could not be written (in full).
  struct Unwritten {
    std::string what;  // "the error report", "the run log", ...
    std::string path;
    std::string reason;
  };
  const std::vector<Unwritten>& unwritten() const { return unwritten_; }

  // ---- state the owner reads after a step ----
  bool captureRequested() const { return captureRequested_; }
  std::int32_t answerNumber() const { return answerNumber_; }
  std::uint64_t screenNumber() const { return screenNumber_; }
  std::int32_t otherNumber() const { return otherNumber_; }
  bool answerMark() const { return oneShotAnswer_ || standingAnswer_; }
  bool screenMark() const { return oneShotScreen_ || standingScreen_; }
  bool otherMark() const { return oneShotOther_ || standingOther_; }
  const std::string& screenNote() const { return screenNote_; }
  bool shiftFlag() const { return shift_; }
  std::string lastCode() const { return std::string(lastCode_, 2); }
  // The token of the last key sent.
  const std::string& lastToken() const { return lastToken_; }
  int lineNumber() const { return lineIndex_ + 1; }
  // The line where the script could not be read on (the opening line of a comment or loop
  // that never ends), else the current line.
  int stopLine() const { return faultLine_ >= 0 ? faultLine_ + 1 : lineNumber(); }
  int callDepth() const { return static_cast<int>(stack_.size()); }
  void SetScriptError() { scriptError_ = true; }
  bool scriptError() const { return scriptError_; }
  const std::string& scriptPath() const { return path_; }
  // Why the last open failed, naming the file, or why the batch stopped.
  const std::string& lastError() const { return lastError_; }
  // The kept report of the last batch that ended with outcome 3 or stopped.
  const std::string& keptReport() const { return keptReport_; }

  // The current script's path for another thread to show while the flag is set.
  void SetPathMirror(bool on);
  std::string PathMirror() const;

 private:
  struct Suspended {
    std::unique_ptr<LockedFile> script;
    std::string path;
    bool scriptError;
    bool standingAnswer, standingScreen, standingOther;
    int lineIndex;
    std::vector<Problem> problems;
  };

  enum class Directive { kPass, kLoop, kLoopEnd, kStop, kCall };
  struct DirectiveName {
    std::string_view name;
    Directive directive;
  };
  // The directive a token begins with, or null for a key token.
  static const DirectiveName* FindDirective(std::string_view token);

  // How reading the current line for a token ended.
  enum class TokenRead { kToken, kLineEnd, kFault };

  // Moves to the next line: past a script's end into its caller or the batch's next script.
  // False when the batch has no more, or the script cannot be read to its end (a fault).
  bool NextLine();
  // The next token of the current line, past blanks and comments.
  TokenRead ReadToken(std::string& token);
  // False when the directive failed (a fault, or a #call that could not be made).
  bool RunDirective(Directive directive, std::string_view argument);
  bool StartLoop(std::string_view count);
  bool EndLoopPass();

  std::chrono::system_clock::time_point Now() const;
  std::string LocalText(std::chrono::system_clock::time_point when, const char* format) const;
  void ComputeNames();
  void ResetCursor();
  bool OpenSet(bool top);
  bool ReadLines();
  void CloseSet();
  void CloseCapture(SetFile which);
  void WriteLinkLine();
  bool OpenErrorReport();
  // Closes the report, kept when something was written to it.
  void CloseErrorReport();
  // The stop of a failure already noted as a problem.
  int StopHere();
  bool Fail(std::string message);
  // The script cannot be read on at this line (counting from 0): a problem, kept as the error.
  bool Fault(std::string message, int line);
  void Note(int line, std::string text);
  // A script has ended (or could not be opened): "no keys" for a top-level script that sent
  // none, the owner's check, and its link and problems in the report when it failed.
  void EndScript(bool opened);
  bool Put(LockedFile& file, const char* what, std::string_view bytes);
  void NoteUnwritten(const char* what, const std::string& path);

  ScriptKeyTable keys_;

  // cursor
  std::vector<std::string> lines_;
  int lineIndex_ = -1;
  std::string line_;
  std::size_t position_ = 0;
  std::size_t tokenEnd_ = 0;
  bool firstToken_ = true;
  bool inComment_ = false;
  int commentLine_ = -1;
  int faultLine_ = -1;  // set by a fault of the last NextToken
  int loopStart_ = -1;
  int loopCount_ = 0;
  int loopDone_ = 0;
  bool scriptError_ = false;
  std::vector<Problem> problems_;
  int keysSent_ = 0;  // by the current top-level script and the scripts it called

  // keys and captures
  bool shift_ = false;
  char lastCode_[2] = {'0', '0'};
  std::string lastToken_;
  bool captureRequested_ = false;
  std::int32_t answerNumber_ = 0;
  std::uint64_t screenNumber_ = 0;
  std::int32_t otherNumber_ = 0;
  bool oneShotAnswer_ = false, oneShotScreen_ = false, oneShotOther_ = false;
  bool standingAnswer_ = false, standingScreen_ = false, standingOther_ = false;
  std::string screenNote_;

  // scripts and files
  std::vector<std::string> scripts_;
  int batchIndex_ = -1;
  // The batch's last script could not be opened: its end is a failure, not the batch's end.
  bool openFailed_ = false;
  std::string path_;
  std::string base_;
  std::array<std::string, kSetFileCount> names_;
  std::unique_ptr<LockedFile> script_;
  std::array<std::unique_ptr<LockedFile>, kSetFileCount> set_;
  std::vector<Suspended> stack_;
  std::chrono::system_clock::time_point topStart_{};

  std::string listPath_;
  std::string recordPath_;
  std::vector<std::string> recordLines_;
  LockedFile report_;
  bool aScriptFailed_ = false;
  std::string keptReport_;
  std::string lastError_;
  std::vector<Unwritten> unwritten_;

  mutable std::mutex mirrorLock_;
  bool mirrorOn_ = false;
  std::string mirror_;
};

// Runs a batch on the calling (worker) thread; the first step's outcome is left in *outcome.
void EvaluationThreadProc(KeyScriptRunner& runner, int* outcome);

// The report's file name for a batch started at the given UTC time (nine hours ahead).
std::string ErrorReportName(std::chrono::system_clock::time_point utc);
// One link line of the report: the escaped path, linked to the file URL of its folder.
std::string ErrorReportLink(std::string_view scriptPath);
// "line L: text", or the text alone for a problem of the whole script.
std::string DescribeProblem(const KeyScriptRunner::Problem& problem);

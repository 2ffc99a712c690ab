/*
 * Reads a key script, or a list of them, token by token and hands each key to the runner's target,
 * keeping a set of files beside each script. RunEvaluationBatch resets all state, turns the target
 * into the list of scripts, writes the batch record, opens the error report and calls Step. Each
 * Step sends at most one key: NextToken pulls tokens through ReadToken, NextLine advances lines,
 * runs directives, follows #call through a stack of suspended callers and moves to the next list
 * entry through NextListEntry. Problems of a script go into problems_ and the run log, and a
 * failed script gets a link in the HTML error report. With ErrorMode 2 to 4 a failure is noted and
 * reading goes on, and otherwise the batch stops at it.
 */
#include "front/headless/key_script_runner.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "front/headless/shown_token.h"

namespace {

// Indexed by SetFile: each suffix is appended to the script path without its extension, so the
// script a/t.key gives a/t_replay.ans and a/t.txt.
const char* const kSuffixes[KeyScriptRunner::kSetFileCount] = {
    ".ans", "_replay.ans", ".other", "_replay.other", ".cpi", "_replay.cpi", ".txt"};
// What a message calls the files that the runner writes.
const char* const kWritten[KeyScriptRunner::kSetFileCount] = {
    "", "the answers captured", "", "the other captures", "", "the screens captured", "the run log"};
const char kReport[] = "the error report";
const char kRecord[] = "the batch record";

// The label that opens the second line of a top script's run log, as OpenSet writes it; IsOurs
// looks for it there.
const char kStartLabel[] = "再生開始日時：";

// Scripts and lists are typed by hand; a file far larger is none of them.
constexpr std::int64_t kMaxScriptBytes = 16 * 1024 * 1024;

// The white space set of the C locale, tested directly so the result does not depend on the
// current locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a token that opens with "[" ends: after its "]", the "*" marks that follow it and a
// "(note)" after those; a bracket left open reaches to the end of the line.
std::size_t BracketTokenEnd(const std::string& line, std::size_t open) {
  // Example: in "[A]**(x) B" with open 0, "]" is at 2, the marks reach to 5, the note closes at 7,
  // and the token is "[A]**(x)".
  std::size_t end = line.find(']', open + 1);
  if (end == std::string::npos) return line.size();
  ++end;
  while (end < line.size() && line[end] == '*') ++end;
  if (end < line.size() && line[end] == '(') {
    const std::size_t close = line.find(')', end);
    end = close == std::string::npos ? line.size() : close + 1;
  }
  return end;
}

// "a\r\nb\n" gives "a" and "b": a final newline adds no empty line, and empty input gives no
// lines.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A path with no slash has no folder, and "/x" gives "" as well.
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A decimal field of exactly `width` characters (leading white space counted), as the
// conversion "%<width>d%n" with %n equal to width reads it. Text past a NUL does not count.
template <typename Number>
bool ReadFixedNumber(std::string_view text, std::size_t width, Number& value) {
  // The field is the text with leading white space counted in its width, as %n counts it.
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const std::size_t fieldStart = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t digitsStart = i;
  unsigned long long magnitude = 0;
  while (i < text.size() && i - fieldStart < width && IsDigit(text[i])) magnitude = magnitude * 10 + (text[i++] - '0');
  // The digits must end exactly at width: with width 4, "0042" and "  42" give 42, while " 1234"
  // runs to 5 and "42\t" stops at 2, so both fail.
  if (i == digitsStart || i != width) return false;
  // The negation is done on the unsigned magnitude and the cast brings it back into Number.
  value = static_cast<Number>(negative ? 0 - magnitude : magnitude);
  return true;
}

// Capture lines begin with their capture number (four digits at least, or a sign and
// three) and a tab.
bool IsCaptureLines(std::string_view bytes) {
  for (const std::string& line : SplitLines(bytes)) {
    const std::size_t tab = line.find('\t');
    // A blank line, or a number shorter than four characters, makes the whole file count as not
    // capture lines; "-123\t" passes as a sign and three digits.
    if (tab == std::string::npos || tab < 4) return false;
    for (std::size_t i = line[0] == '-' ? 1 : 0; i < tab; ++i)
      if (!IsDigit(line[i])) return false;
  }
  return true;
}

bool IsCallTimeLine(std::string_view line) {
  static const char pattern[] = "dddd/dd/dd    dd:dd:dd";
  // Matches the time line that OpenSet writes for a called script, with four spaces between date
  // and time.
  if (line.size() != sizeof pattern - 1) return false;
  for (std::size_t i = 0; i < line.size(); ++i)
    if (pattern[i] == 'd' ? !IsDigit(line[i]) : line[i] != pattern[i]) return false;
  return true;
}

// Whether a file about to be emptied holds only what a run of this tool wrote there.
bool IsOurs(KeyScriptRunner::SetFile which, std::string_view bytes) {
  // An empty file holds nothing to lose. The expected files and any other kind are never judged
  // ours.
  if (bytes.empty()) return true;
  switch (which) {
    case KeyScriptRunner::kReplayAnswers:
    case KeyScriptRunner::kReplayOther: return IsCaptureLines(bytes);
    case KeyScriptRunner::kReplayScreens: return bytes.substr(0, 4) == "CPI1";
    case KeyScriptRunner::kRunLog: {
      const std::vector<std::string> lines = SplitLines(bytes);
      return lines.size() >= 2 && (lines[1].rfind(kStartLabel, 0) == 0 || IsCallTimeLine(lines[1]));
    }
    default: return false;
  }
}

// Unreserved characters and "/" stay as they are; every other byte becomes %HH in upper case, so a
// space becomes %20.
std::string PercentEncoded(std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || IsDigit(c) || c == '-' || c == '.' || c == '_' ||
        c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 0xF];
    }
  }
  return out;
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

bool EndsWithListSuffix(const std::string& path) {
  // The ".lst" suffix is matched in any case, so "B.LST" is a list too.
  return path.size() >= 4 && EqualIgnoringCase(std::string_view(path).substr(path.size() - 4), ".lst");
}

bool IsPlainFileName(const std::string& name) {
  // batchName becomes part of recordPath_, so it must not name a folder or step out of
  // recordFolder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string ErrorReportName(std::chrono::system_clock::time_point utc) {
  using namespace std::chrono;
  // Nine hours are added and the fields are read with gmtime, so the name shows that fixed zone
  // whatever the local zone is.
  const auto ahead = utc + hours(9);
  const auto seconds = floor<std::chrono::seconds>(ahead);
  const long long millis = duration_cast<milliseconds>(ahead - seconds).count();
  const std::time_t t = system_clock::to_time_t(seconds);
  std::tm fields{};
  gmtime_r(&t, &fields);
  char name[80];
  // Example: 15:00:00.250 UTC becomes 00:00:00 with 250 ms, so the time part reads 000000250.
  std::snprintf(name, sizeof name, "darevuvad_errors_%04d%02d%02d_%02d%02d%02d%03lld.htm", fields.tm_year + 1900,
                fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec, millis);
  return name;
}

std::string DescribeProblem(const KeyScriptRunner::Problem& problem) {
  if (problem.line <= 0) return problem.text;
  return "line " + std::to_string(problem.line) + ": " + problem.text;
}

std::string ErrorReportLink(std::string_view scriptPath) {
  const std::size_t slash = scriptPath.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : scriptPath.substr(0, slash + 1);
  return "<a href ='file://" + PercentEncoded(folder) + "' target='_blank'> " + HtmlEscaped(scriptPath) +
         "</a><br>\n";
}

void EvaluationThreadProc(KeyScriptRunner& runner, int* outcome) { *outcome = runner.RunEvaluationBatch(); }

KeyScriptRunner::KeyScriptRunner() {
  // One LockedFile per SetFile lives as long as the runner; scripts open and close the same
  // objects.
  for (auto& file : set_) file = std::make_unique<LockedFile>();
}

KeyScriptRunner::~KeyScriptRunner() {
  CloseAll();
  report_.Close();
}

std::chrono::system_clock::time_point KeyScriptRunner::Now() const {
  // clock, when set, replaces the system clock for every time the runner reads.
  return clock ? clock() : std::chrono::system_clock::now();
}

std::string KeyScriptRunner::LocalText(std::chrono::system_clock::time_point when, const char* format) const {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm fields{};
  if (localTime)
    fields = localTime(t);
  else
    localtime_r(&t, &fields);
  char text[128];
  // strftime returns 0 when the text does not fit in 128 bytes, which gives an empty string.
  const std::size_t length = std::strftime(text, sizeof text, format, &fields);
  return std::string(text, length);
}

void KeyScriptRunner::SetPathMirror(bool on) {
  std::lock_guard lock(mirrorLock_);
  mirrorOn_ = on;
  // Turning the mirror off also forgets the last path, so PathMirror returns "" until it is turned
  // on and a path is computed.
  if (!on) mirror_.clear();
}

std::string KeyScriptRunner::PathMirror() const {
  std::lock_guard lock(mirrorLock_);
  return mirror_;
}

void KeyScriptRunner::ComputeNames() {
  const std::size_t slash = path_.rfind('/');
  const std::size_t dot = path_.rfind('.');
  // Only a dot after the last slash starts an extension: "/a/b.c/t.key" gives "/a/b.c/t", while
  // "/a/b.c/t" is kept whole.
  base_ = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path_.substr(0, dot) : path_;
  for (int i = 0; i < kSetFileCount; ++i) names_[i] = base_ + kSuffixes[i];
  std::lock_guard lock(mirrorLock_);
  // PathMirror reads mirror_ under the same lock.
  if (mirrorOn_) mirror_ = path_;
}

void KeyScriptRunner::ResetCursor() {
  lineIndex_ = -1;
  line_.clear();
  position_ = tokenEnd_ = 0;
  inComment_ = false;
  loopStart_ = -1;
  scriptError_ = false;
  standingAnswer_ = standingScreen_ = standingOther_ = false;
}

bool KeyScriptRunner::Fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

bool KeyScriptRunner::Fault(std::string message, int line) {
  // faultLine_ is 0-based and lets Step tell a fault from the end of the batch; the note carries
  // the 1-based number.
  faultLine_ = line;
  Note(line + 1, message);
  return Fail(std::move(message));
}

void KeyScriptRunner::Note(int line, std::string text) {
  // Any note marks the current script failed.
  scriptError_ = true;
  LockedFile& log = *set_[kRunLog];
  Problem problem{line, std::move(text)};
  if (log.IsOpen()) Put(log, kWritten[kRunLog], DescribeProblem(problem) + "\n");
  problems_.push_back(std::move(problem));
}

void KeyScriptRunner::AddProblem(std::string text) {
  Note(lineIndex_ + 1, std::move(text));
}

int KeyScriptRunner::StopBatch(std::string reason) {
  lastError_ = reason;
  AddProblem(std::move(reason));
  return StopHere();
}

int KeyScriptRunner::StopHere() {
  // The stopping script's link and problems go into the report before it is closed, so they are
  // kept.
  if (report_.IsOpen()) {
    WriteLinkLine();
    CloseErrorReport();
  }
  return kStopped;
}

void KeyScriptRunner::EndScript(bool opened) {
  // keysSent_ is reset only by OpenTopScript, so keys sent from called scripts count for the top
  // script, and only a top script is checked.
  if (opened && stack_.empty() && keysSent_ == 0) Note(0, "no keys");
  if (onScriptEnded) onScriptEnded();
  if (scriptError_ && report_.IsOpen()) WriteLinkLine();
  if (scriptError_) aScriptFailed_ = true;
  // Problems are cleared so that the next script's link lists only its own.
  problems_.clear();
}

bool KeyScriptRunner::Put(LockedFile& file, const char* what, std::string_view bytes) {
  // errno is cleared so NoteUnwritten can tell a system failure from a file that is not regular.
  errno = 0;
  if (file.Write(bytes)) return true;
  NoteUnwritten(what, file.Path());
  return false;
}

void KeyScriptRunner::NoteUnwritten(const char* what, const std::string& path) {
  const std::string reason = errno != 0 ? std::strerror(errno) : "it cannot be opened as a regular file";
  // Each path is listed once, with the reason from its first failure.
  for (const Unwritten& known : unwritten_)
    if (known.path == path) return;
  unwritten_.push_back({what, path, reason});
}

bool KeyScriptRunner::Write(SetFile which, std::string_view bytes) {
  LockedFile& file = *set_[which];
  // Writing to a closed file of the set does nothing and notes nothing.
  return file.IsOpen() && Put(file, kWritten[which], bytes);
}

bool KeyScriptRunner::ReadLines() {
  lines_ = SplitLines(script_->ReadAll());
  return true;
}

// The expected files are optional; the replay files and the run log are needed, and are
// emptied only when they hold nothing a user could lose.
bool KeyScriptRunner::OpenSet(bool top) {
  // Example: the script t.txt would be its own run log, since the run log's suffix is ".txt".
  for (const std::string& name : names_)
    if (name == path_) return Fail("refused: " + name + " would be overwritten, and it is the script itself");
  for (int i = 0; i < kSetFileCount; ++i) {
    LockedFile& file = *set_[i];
    const SetFile which = static_cast<SetFile>(i);
    if (which == kExpectedAnswers || which == kExpectedOther || which == kExpectedScreens) {
      // The result is ignored: a missing expected file is simply left closed.
      file.Open(names_[i], LockedFile::Mode::Read);
      continue;
    }
    if (!file.Open(names_[i], LockedFile::Mode::ReadWrite)) return Fail("cannot open " + names_[i]);
    // The contents are checked before Truncate, so a file that IsOurs rejects is never emptied.
    if (!IsOurs(which, file.ReadAll())) {
      file.Close();
      return Fail("refused: " + names_[i] + " is not a file of the evaluation tool");
    }
    if (!file.Truncate()) return Fail("cannot empty " + names_[i]);
  }
  // A top script's time line carries the label and the batch's start time; a called script gets
  // the bare time, which IsCallTimeLine recognises.
  const std::string timeLine = top ? LocalText(topStart_, "再生開始日時：%Y/%m/%d  %H:%M:%S\n")
                                   : LocalText(Now(), "%Y/%m/%d    %H:%M:%S\n");
  Write(kRunLog, path_ + "\n" + timeLine + "\n");
  return true;
}

bool KeyScriptRunner::OpenTopScript() {
  ComputeNames();
  lines_.clear();
  problems_.clear();
  keysSent_ = 0;
  script_ = std::make_unique<LockedFile>();
  // The size is checked on the open file, so an unreadable and an oversized script get different
  // messages.
  if (!script_->Open(path_, LockedFile::Mode::Read) || script_->Size() > kMaxScriptBytes) {
    Fail((script_->IsOpen() ? "cannot read the script (too large) " : "cannot open the script ") + path_);
    CloseAll();
    return false;
  }
  // Set before OpenSet so the run log's start line and the elapsed time in CloseAll count from the
  // same moment.
  topStart_ = Now();
  if (!OpenSet(true)) {
    CloseAll();
    return false;
  }
  ReadLines();
  if (onTopScriptOpened) onTopScriptOpened();
  return true;
}

void KeyScriptRunner::CloseSet() {
  for (auto& file : set_) file->Close();
}

bool KeyScriptRunner::CallScript(std::string_view argument) {
  // The limit ends a script that calls itself, directly or through others.
  if (stack_.size() >= kMaxCallDepth) {
    const std::string limit =
        "over the limit of " + std::to_string(kMaxCallDepth) + " scripts called within calls";
    Note(lineIndex_ + 1, "#call" + ShownToken(argument) + ": " + limit);
    return Fail("#call " + limit + ", in " + path_);
  }
  // The caller keeps its script handle, path, error flag, standing capture flags, line index and
  // problems; its files are closed here and reopened on return.
  stack_.push_back({std::move(script_), path_, scriptError_, standingAnswer_, standingScreen_, standingOther_,
                    lineIndex_, std::move(problems_)});
  problems_.clear();
  CloseSet();
  while (!argument.empty() && IsSpace(argument.front())) argument.remove_prefix(1);
  while (!argument.empty() && IsSpace(argument.back())) argument.remove_suffix(1);
  const std::string callerPath = path_;
  if (!argument.empty() && argument.front() == '/')
    path_ = std::string(argument);
  else
    path_ = callerPath.substr(0, callerPath.rfind('/') + 1) + std::string(argument);
  ComputeNames();
  script_ = std::make_unique<LockedFile>();
  const bool opened = script_->Open(path_, LockedFile::Mode::Read);
  if (opened && script_->Size() > kMaxScriptBytes) script_->Close();
  if (!script_->IsOpen() || !OpenSet(false)) {
    if (!script_->IsOpen())
      Fail((opened ? "cannot read the script (too large) " : "cannot open the script ") + path_);
    const std::string why = lastError_;
    // Back to the caller, whose files were only closed, so that it can read on or stop.
    if (ReturnFromCall()) Note(lineIndex_ + 1, "#call " + ShownToken(argument) + ": " + why);
    lastError_ = why;
    return false;
  }
  ReadLines();
  ResetCursor();
  return true;
}

bool KeyScriptRunner::ReturnFromCall() {
  if (script_) script_->Close();
  script_.reset();
  CloseSet();
  if (stack_.empty()) return false;
  // Restoring the standing capture flags means standing captures set by the callee end with it.
  Suspended caller = std::move(stack_.back());
  stack_.pop_back();
  script_ = std::move(caller.script);
  path_ = caller.path;
  ComputeNames();
  ReadLines();
  scriptError_ = caller.scriptError;
  standingAnswer_ = caller.standingAnswer;
  standingScreen_ = caller.standingScreen;
  standingOther_ = caller.standingOther;
  lineIndex_ = caller.lineIndex;
  problems_ = std::move(caller.problems);
  // With line_ empty the next NextToken moves to the line after #call, so anything after #call on
  // that line is not read.
  line_.clear();
  position_ = tokenEnd_ = 0;
  for (int i = 0; i < kSetFileCount; ++i) {
    const SetFile which = static_cast<SetFile>(i);
    if (which == kExpectedAnswers || which == kExpectedOther || which == kExpectedScreens) {
      set_[i]->Open(names_[i], LockedFile::Mode::Read);
    } else if (!set_[i]->Open(names_[i], LockedFile::Mode::Append)) {
      Fail("cannot reopen " + names_[i]);
      Note(lineIndex_ + 1, lastError_);
      // A caller whose files cannot be reopened ends the batch's state: NextLine returns false.
      CloseAll();
      return false;
    }
  }
  return true;
}

bool KeyScriptRunner::NextListEntry() {
  CloseAll();
  ++batchIndex_;
  if (batchIndex_ >= static_cast<int>(scripts_.size())) {
    // The index stays at the count, which Step reads as past the last entry.
    batchIndex_ = static_cast<int>(scripts_.size());
    openFailed_ = false;
    std::lock_guard lock(mirrorLock_);
    mirror_.clear();
    return false;
  }
  path_ = scripts_[static_cast<std::size_t>(batchIndex_)];
  // openFailed_ lets Step note the failure and either stop or go on with the next entry.
  openFailed_ = !OpenTopScript();
  return !openFailed_;
}

void KeyScriptRunner::CloseCapture(SetFile which) {
  LockedFile& file = *set_[which];
  if (!file.IsOpen()) return;
  const bool empty = file.Size() == 0;
  const std::string path = file.Path();
  file.Close();
  // An open file of the set that is still empty when closed is removed, so a kind with no captures
  // leaves no file.
  if (empty) ::unlink(path.c_str());
}

void KeyScriptRunner::CloseAll() {
  if (script_) script_->Close();
  for (SetFile which : {kExpectedAnswers, kReplayAnswers, kExpectedOther, kReplayOther, kExpectedScreens,
                        kReplayScreens})
    CloseCapture(which);
  while (!stack_.empty()) {
    stack_.back().script.reset();
    stack_.pop_back();
  }
  LockedFile& log = *set_[kRunLog];
  if (log.IsOpen()) {
    using namespace std::chrono;
    const auto now = Now();
    // Example: 3725 seconds prints 01, 02 and 05 in the hour, minute and second fields; a clock
    // that went back gives zero.
    const long long elapsed = (floor<seconds>(now) - floor<seconds>(topStart_)).count();
    const long long total = elapsed < 0 ? 0 : elapsed;
    char spent[96];
    std::snprintf(spent, sizeof spent, "実行に要した時間：%02lld時間%02lld分%02lld秒\n", total / 3600,
                  total / 60 % 60, total % 60);
    Put(log, kWritten[kRunLog], "\n" + LocalText(now, "再生終了日時：%Y/%m/%d  %H:%M:%S\n") + spent);
    log.Close();
  }
}

void KeyScriptRunner::LogLine(std::string_view text) {
  Write(kRunLog, "line " + std::to_string(lineIndex_ + 1) + ": " + std::string(text) + "\n");
}

const KeyScriptRunner::DirectiveName* KeyScriptRunner::FindDirective(std::string_view token) {
  // A token that begins with one of these names, in any case, is a directive; the rest of the
  // token is its argument. "#break" is none: it names no key, so a script stops there.
  static constexpr DirectiveName kDirectives[] = {
      {"#pass", Directive::kPass}, {"#loopend", Directive::kLoopEnd}, {"#loop", Directive::kLoop},
      {"#stop", Directive::kStop}, {"#call", Directive::kCall},
  };
  // The longest name wins, so "#loopend" is never read as "#loop" with the argument "end".
  const DirectiveName* found = nullptr;
  for (const DirectiveName& directive : kDirectives) {
    const std::size_t n = directive.name.size();
    if (PrefixEqualIgnoringCase(token, directive.name, n) && (found == nullptr || n > found->name.size()))
      found = &directive;
  }
  return found;
}

bool KeyScriptRunner::NextLine() {
  ++lineIndex_;
  position_ = tokenEnd_ = 0;
  if (lineIndex_ < static_cast<int>(lines_.size())) {
    line_ = lines_[static_cast<std::size_t>(lineIndex_)];
    return true;
  }
  lineIndex_ = static_cast<int>(lines_.size());
  line_.clear();
  // An open comment or loop is reported at the line where it began, before the script counts as
  // ended.
  if (inComment_) return Fault("/* is never closed by */", commentLine_);
  if (loopStart_ >= 0) return Fault("#loop has no #loopend", loopStart_);
  if (script_ && script_->IsOpen()) EndScript(true);
  // A called script that has ended returns to its caller before the list moves on.
  if (!stack_.empty()) return ReturnFromCall();
  if (!NextListEntry()) return false;
  ResetCursor();
  return true;
}

KeyScriptRunner::TokenRead KeyScriptRunner::ReadToken(std::string& token) {
  for (;;) {
    if (inComment_) {
      const std::size_t close = line_.find("*/", position_);
      if (close == std::string::npos) {
        position_ = line_.size();
        return TokenRead::kLineEnd;
      }
      inComment_ = false;
      position_ = tokenEnd_ = close + 2;
    }
    while (position_ < line_.size() && line_[position_] == ' ') ++position_;
    if (position_ >= line_.size()) return TokenRead::kLineEnd;
    const std::string_view rest = std::string_view(line_).substr(position_);
    if (rest.starts_with("*/")) {
      Fault("*/ without /*", lineIndex_);
      return TokenRead::kFault;
    }
    if (rest.starts_with("/*")) {
      position_ += 2;
      inComment_ = true;
      commentLine_ = lineIndex_;
      continue;
    }
    if (rest.starts_with("//")) {
      position_ = line_.size();
      return TokenRead::kLineEnd;
    }
    std::size_t end;
    if (rest.front() == '[') {
      end = BracketTokenEnd(line_, position_);
      token = line_.substr(position_, end - position_);
    } else {
      // A word reaches to the next comment; blanks before it are no part of it.
      end = std::min(line_.find("//", position_ + 1), line_.find("/*", position_ + 1));
      if (end == std::string::npos) end = line_.size();
      std::size_t last = end;
      while (last > position_ && IsSpace(line_[last - 1])) --last;
      token = line_.substr(position_, last - position_);
    }
    position_ = tokenEnd_ = end;
    return TokenRead::kToken;
  }
}

bool KeyScriptRunner::StartLoop(std::string_view count) {
  if (loopStart_ >= 0) return Fault("#loop inside a #loop", lineIndex_);
  // "+3" is accepted and "-3" is not; digits saturate at INT_MAX so a huge count fails the range
  // check, and text after the digits, as in "3x", is ignored.
  const std::string countRule = "#loop needs a count from 1 to " + std::to_string(kMaxLoopCount);
  while (!count.empty() && IsSpace(count.front())) count.remove_prefix(1);
  bool negative = false;
  if (!count.empty() && (count.front() == '+' || count.front() == '-')) {
    negative = count.front() == '-';
    count.remove_prefix(1);
  }
  if (count.empty() || !IsDigit(count.front())) return Fault(countRule, lineIndex_);
  int runs = 0;
  for (; !count.empty() && IsDigit(count.front()); count.remove_prefix(1))
    runs = runs > (INT_MAX - 9) / 10 ? INT_MAX : runs * 10 + (count.front() - '0');
  if (negative || runs <= 0 || runs > kMaxLoopCount) return Fault(countRule, lineIndex_);
  loopStart_ = lineIndex_;
  loopCount_ = runs;
  loopDone_ = 0;
  return true;
}

bool KeyScriptRunner::EndLoopPass() {
  if (loopStart_ < 0) return Fault("#loopend without #loop", lineIndex_);
  if (++loopDone_ >= loopCount_) {
    // Example: with #loop 2 the first #loopend makes loopDone_ 1 and jumps back, and the second
    // makes it 2 and ends the loop.
    loopStart_ = -1;
  } else {
    // The next line read is the one after #loop.
    lineIndex_ = loopStart_;
    // The rest of the #loopend line is skipped on passes that jump back, and the tokens after
    // #loop on its own line are read on the first pass only.
    position_ = line_.size();
  }
  return true;
}

bool KeyScriptRunner::RunDirective(Directive directive, std::string_view argument) {
  switch (directive) {
    case Directive::kPass:
      return true;
    case Directive::kLoop:
      return StartLoop(argument);
    case Directive::kLoopEnd:
      return EndLoopPass();
    case Directive::kStop:
      // The next NextLine passes the end and ends the script; an open #loop is then reported as
      // having no #loopend.
      lineIndex_ = static_cast<int>(lines_.size());
      position_ = line_.size();
      return true;
    case Directive::kCall:
      if (loopStart_ >= 0) return Fault("#call inside a #loop", lineIndex_);
      return CallScript(argument);
  }
  return true;
}

bool KeyScriptRunner::NextToken(std::string& token) {
  for (;;) {
    if (position_ >= line_.size()) {
      if (!NextLine()) return false;
      continue;
    }
    const TokenRead read = ReadToken(token);
    if (read == TokenRead::kFault) return false;
    if (read == TokenRead::kLineEnd) continue;
    const DirectiveName* directive = FindDirective(token);
    if (directive == nullptr) return true;
    // A directive sends no key: the loop goes on to the next token, and a directive that fails
    // ends the read.
    if (!RunDirective(directive->directive, std::string_view(token).substr(directive->name.size())))
      return false;
  }
}

bool KeyScriptRunner::SendKeyToken(std::string_view token) {
  // Cleared for each token, so only a capture token asks AfterKey for a capture.
  captureRequested_ = false;
  char hex[2];
  int code = -1;
  if (!keys_.Lookup(token, hex, code)) return false;
  // The shift key toggles shift_; any other key clears it.
  shift_ = code == keys_.shift ? !shift_ : false;
  const auto at = [&](std::size_t i) { return i < token.size() ? token[i] : '\0'; };
  const auto from = [&](std::size_t i) { return i < token.size() ? token.substr(i) : std::string_view(); };
  if (code == keys_.answerCapture) {
    // The capture number is four characters at fixed offsets of the token, so the key name fixes
    // where it sits; a "**" mark sets a standing capture, and otherwise a single "*" alone decides
    // the one-shot flag.
    if (!ReadFixedNumber(from(9), 4, answerNumber_)) return false;
    if (at(14) == '*' && at(15) == '*')
      standingAnswer_ = true;
    else
      oneShotAnswer_ = at(14) == '*';
    captureRequested_ = true;
  } else if (code == keys_.screenCapture) {
    if (!ReadFixedNumber(from(12), 4, screenNumber_)) return false;
    screenNote_.clear();
    if (at(17) == '*' && at(18) == '*') {
      standingScreen_ = true;
    } else {
      oneShotScreen_ = at(17) == '*';
      // A "(" in the mark's place keeps the rest of the token as the screen's note.
      if (at(17) == '(') screenNote_ = std::string(from(17));
    }
    captureRequested_ = true;
  } else if (code == keys_.otherCapture) {
    if (!ReadFixedNumber(from(11), 4, otherNumber_)) return false;
    if (at(16) == '*' && at(17) == '*')
      standingOther_ = true;
    else
      oneShotOther_ = at(16) == '*';
    captureRequested_ = true;
  }
  lastToken_ = std::string(token);
  ++keysSent_;
  const KeyPacket packet = MakeKeyPacket(hex);
  // With no target set, the key is still counted and recorded as sent.
  if (target) target(packet);
  lastCode_[0] = hex[0];
  lastCode_[1] = hex[1];
  return true;
}

int KeyScriptRunner::Step() {
  const bool skip = ErrorMode >= 2 && ErrorMode <= 4;
  for (;;) {
    // The position is compared before and after a failed read; lineIndex_ is capped so that a
    // script already read to its end compares equal.
    const auto progress = [this] {
      return std::make_tuple(batchIndex_, stack_.size(), std::min<int>(lineIndex_, static_cast<int>(lines_.size())),
                             position_, path_);
    };
    const auto before = progress();
    std::string token;
    // Cleared on each pass so only a fault from this read counts.
    faultLine_ = -1;
    if (NextToken(token)) {
      position_ = tokenEnd_;
      if (SendKeyToken(token)) return kKeySent;
      const std::string why = ShownToken(token) + ": no key of that name, or a malformed capture";
      if (!skip) return StopBatch(why);
      AddProblem(why + "; skipped");
      continue;
    }
    const int count = static_cast<int>(scripts_.size());
    if (openFailed_) {
      openFailed_ = false;
      Note(0, lastError_);
      if (!skip) return StopHere();
      // Read on with the next script; this one goes into the report.
      EndScript(false);
      continue;
    }
    // A script that cannot be read to its end is no end of the batch, even as its last one.
    const bool fault = faultLine_ >= 0;
    if (!fault &&
        (batchIndex_ >= count || (batchIndex_ == count - 1 && lineIndex_ >= static_cast<int>(lines_.size())))) {
      CloseErrorReport();
      CloseAll();
      return aScriptFailed_ ? kBatchFailed : kBatchPassed;
    }
    // Every failure that ends here has been noted as a problem of its script.
    if (!skip) return StopHere();
    if (progress() == before) {
      // Reading on would meet the same failure again: the script ends here, marked failed.
      LogLine("the script cannot be read on; it ends here");
      scriptError_ = true;
      inComment_ = false;
      loopStart_ = -1;
      lineIndex_ = static_cast<int>(lines_.size());
      line_.clear();
      position_ = tokenEnd_ = 0;
    }
  }
}

void KeyScriptRunner::WriteLinkLine() {
  std::string lines;
  // The document header goes before the first link only, since aScriptFailed_ turns true with it.
  if (!aScriptFailed_) lines = "<!DOCTYPE html><meta charset=\"utf-8\">\n";
  aScriptFailed_ = true;
  lines += ErrorReportLink(path_);
  for (const Problem& problem : problems_)
    lines += "&nbsp;&nbsp;" + HtmlEscaped(DescribeProblem(problem)) + "<br>\n";
  Put(report_, kReport, lines);
}

void KeyScriptRunner::CloseErrorReport() {
  if (!report_.IsOpen()) return;
  const bool written = report_.Size() > 0;
  const std::string path = report_.Path();
  report_.Close();
  // An empty report is removed; a written one is remembered in keptReport_.
  if (written)
    keptReport_ = path;
  else
    ::unlink(path.c_str());
}

bool KeyScriptRunner::OpenErrorReport() {
  const std::string name = ErrorReportName(Now());
  const std::string stem = name.substr(0, name.size() - 4);
  // Tries the name, then stem-1.htm up to stem-999.htm, and gives up early on any error other than
  // an existing file.
  for (int n = 0; n < 1000; ++n) {
    const std::string path = errorFolder + "/" + (n == 0 ? name : stem + "-" + std::to_string(n) + ".htm");
    if (report_.Open(path, LockedFile::Mode::CreateNew)) return true;
    if (errno != EEXIST) break;
  }
  return Fail("cannot create the error report in " + errorFolder);
}

void KeyScriptRunner::WriteBatchRecord() {
  LockedFile record;
  errno = 0;
  // The record is emptied and rewritten in full from recordLines_.
  if (!record.Open(recordPath_, LockedFile::Mode::ReadWrite) || !record.Truncate())
    return NoteUnwritten(kRecord, recordPath_);
  for (const std::string& line : recordLines_)
    if (!Put(record, kRecord, line + "\n")) return;
}

int KeyScriptRunner::RunEvaluationBatch() {
  // Every field from a previous batch is reset, so a runner can run batches one after another.
  CloseAll();
  report_.Close();
  aScriptFailed_ = false;
  keptReport_.clear();
  lastError_.clear();
  unwritten_.clear();
  problems_.clear();
  keysSent_ = 0;
  scripts_.clear();
  recordLines_.clear();
  listPath_.clear();
  batchIndex_ = -1;
  openFailed_ = false;
  lines_.clear();
  ResetCursor();
  captureRequested_ = shift_ = false;
  answerNumber_ = otherNumber_ = 0;
  screenNumber_ = 0;
  oneShotAnswer_ = oneShotScreen_ = oneShotOther_ = false;
  screenNote_.clear();

  std::error_code ignored;
  // A failure here is left to OpenErrorReport, which then cannot create its file.
  std::filesystem::create_directories(errorFolder, ignored);
  // The comma makes Fail set lastError_ and the batch return kNotStarted.
  if (!IsPlainFileName(batchName)) return Fail("the batch name must be a plain file name"), kNotStarted;
  recordPath_ = recordFolder + "/" + batchName + ".efl";
  keys_.Load(keyCodeBytes);
  // A relative target is made absolute so FolderOf yields the folder that relative list entries
  // are taken from.
  const std::string target = targetPath.empty() || targetPath.front() == '/'
                                 ? targetPath
                                 : std::filesystem::absolute(targetPath, ignored).string();
  const std::string folder = FolderOf(target);

  if (EndsWithListSuffix(target)) {
    LockedFile list;
    if (!list.Open(target, LockedFile::Mode::Read)) return Fail("cannot open the list " + target), kNotStarted;
    if (list.Size() > kMaxScriptBytes) return Fail("cannot read the list (too large) " + target), kNotStarted;
    listPath_ = target;
    for (const std::string& entry : SplitLines(list.ReadAll())) {
      if (entry.empty()) continue;
      const std::string path = entry.front() == '/' ? entry : folder + "/" + entry;
      struct stat info {};
      // Every entry must exist before any script runs; one missing entry empties the list and
      // nothing starts.
      if (::stat(path.c_str(), &info) != 0) {
        scripts_.clear();
        return Fail("the list names a script that cannot be found: " + path), kNotStarted;
      }
      scripts_.push_back(path);
    }
    recordLines_.push_back(listPath_);
    if (!OpenErrorReport()) return CloseAll(), kNotStarted;
    // The report, still empty, is removed again for a list that names no script.
    if (scripts_.empty()) {
      CloseErrorReport();
      return Fail("the list names no script"), kNotStarted;
    }
    WriteBatchRecord();
  } else {
    scripts_.push_back(target);
    recordLines_.push_back(target);
    WriteBatchRecord();
    if (!OpenErrorReport()) return CloseAll(), kNotStarted;
  }
  CloseAll();
  ResetCursor();
  // With batchIndex_ at -1 and no lines, the first NextLine opens entry 0 through NextListEntry.
  return Step();
}

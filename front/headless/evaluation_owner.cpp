/*
 * Connects a KeyScriptRunner to an EvaluationMachine. Each key packet is pressed on the machine by
 * name, and each capture key that follows becomes a record appended to the replay file and checked
 * against the expected file at the same place. When a script ends, any expected captures that
 * never came fail it. Text records are lines, while screen records are binary "CPI1" blocks.
 */
#include "front/headless/evaluation_owner.h"

#include <cstdio>
#include <string_view>

#include "front/face/key_name_entries.h"
#include "front/face/key_name_text.h"
#include "front/headless/shown_token.h"

namespace {

// The header of a screen record is the "CPI1" tag, an 8-byte little-endian number, a mark byte and
// a 2-byte little-endian note length; the note and then both planes follow it.
constexpr std::size_t kScreenHeader = 4 + 8 + 1 + 2;

// Splits at LF and cuts off a trailing "\t*" mark, so a marked expected record compares like an
// unmarked one. A final LF adds no empty record, but an empty line in the middle does.
std::vector<std::string> TextRecords(const std::string& bytes) {
  std::vector<std::string> records;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string record = bytes.substr(start, end - start);
    if (record.size() >= 2 && record.compare(record.size() - 2, 2, "\t*") == 0) record.resize(record.size() - 2);
    records.push_back(record);
    start = end + 1;
  }
  return records;
}

struct ScreenRecord {
  std::uint64_t number = 0;
  std::string planes;
};

// Screen records end where the bytes stop making a whole record.
std::vector<ScreenRecord> ScreenRecords(const std::string& bytes) {
  std::vector<ScreenRecord> records;
  std::size_t at = 0;
  // Stops at the first block that lacks the tag or is too short to be whole. For example, a 2-byte
  // note makes a record of 15 + 2 + 2 x kPlaneBytes bytes; nothing here reads the mark byte.
  while (bytes.size() - at >= kScreenHeader && bytes.compare(at, 4, "CPI1") == 0) {
    ScreenRecord record;
    for (int i = 7; i >= 0; --i) record.number = (record.number << 8) | static_cast<std::uint8_t>(bytes[at + 4 + i]);
    const std::size_t note = static_cast<std::uint8_t>(bytes[at + 13]) | static_cast<std::uint8_t>(bytes[at + 14]) << 8;
    const std::size_t size = kScreenHeader + note + 2 * EvaluationOwner::kPlaneBytes;
    if (bytes.size() - at < size) break;
    record.planes = bytes.substr(at + kScreenHeader + note, 2 * EvaluationOwner::kPlaneBytes);
    records.push_back(std::move(record));
    at += size;
  }
  return records;
}

// Whole seconds are named as seconds and anything else in ms: 30000 gives "30 seconds", 1000 gives
// "1 second" and 1500 gives "1500 ms".
std::string Duration(std::chrono::milliseconds wait) {
  if (wait.count() % 1000 != 0) return std::to_string(wait.count()) + " ms";
  const long long seconds = wait.count() / 1000;
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

std::string Numbered(long long number) {
  char text[32];
  // Pads with zeros to at least four digits: 7 gives "0007", and 12345 stays "12345".
  std::snprintf(text, sizeof text, "%04lld", number);
  return text;
}

}  // namespace

// Printable ASCII is kept and a backslash is doubled, so escapes stay unambiguous. Every other
// byte becomes \xHH in upper case; a line feed, for example, becomes \x0A.
std::string EscapedCaptureText(const std::string& bytes) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (u >= 0x20 && u <= 0x7E) {
      out += c;
    } else {
      out += "\\x";
      out += hex[u >> 4];
      out += hex[u & 0xF];
    }
  }
  return out;
}

EvaluationOwner::EvaluationOwner(KeyScriptRunner& runner, EvaluationMachine machine)
    : runner_(runner), machine_(std::move(machine)) {
  // Both hooks are set here, so anything that wraps onScriptEnded must do so after the owner is
  // made.
  runner_.target = [this](const KeyPacket& packet) { TakePacket(packet); };
  runner_.onScriptEnded = [this] { CheckLeftovers(); };
}

// The packet's code picks a name from the runner's key table, and the first KeyNameText entry that
// matches it, ignoring case, is pressed. A refused press only sets keyFailed_, which Run turns
// into a stopped batch. A negative code, or a name with no match, is logged as a problem and
// skipped, and the script goes on.
void EvaluationOwner::TakePacket(const KeyPacket& packet) {
  static const std::vector<KeyNameEntry> entries = ParseKeyNames(KeyNameText);
  const int code = PacketCode(packet);
  const std::string name = code < 0 ? std::string() : runner_.Keys().names[static_cast<std::size_t>(code)];
  for (const KeyNameEntry& entry : entries) {
    if (!EqualIgnoringCase(entry.name, name)) continue;
    if (!machine_.key(entry.bKI, entry.bKO)) keyFailed_ = true;
    return;
  }
  runner_.AddProblem(ShownToken(runner_.lastToken()) + ": no key of that name on the calculator; skipped");
}

// Keeps stepping while the runner reports a sent key, checking captures after each key before the
// next step. keyFailed_ is reset at the end so that a later Run starts clean.
int EvaluationOwner::Run(int outcome) {
  while (outcome == KeyScriptRunner::kKeySent) {
    if (keyFailed_) {
      outcome = runner_.StopBatch(ShownToken(runner_.lastToken()) +
                                  ": the calculator did not answer within " + Duration(machine_.keyTimeout));
      break;
    }
    AfterKey();
    outcome = runner_.Step();
  }
  if (outcome == KeyScriptRunner::kStopped) runner_.CloseAll();
  keyFailed_ = false;
  return outcome;
}

void EvaluationOwner::Mismatch(const std::string& expected, const std::string& got) {
  runner_.LogLine(runner_.lastToken() + ": expected " + expected + ", got " + got);
  runner_.SetScriptError();
}

void EvaluationOwner::AfterKey() {
  if (!runner_.captureRequested() || keyFailed_) return;
  const int code = std::stoi(runner_.lastCode(), nullptr, 16);
  const ScriptKeyTable& keys = runner_.Keys();
  if (code == keys.screenCapture) {
    const std::optional<std::vector<std::uint8_t>> planes = machine_.screen();
    if (!planes || planes->size() != 2 * kPlaneBytes) return Mismatch("a screen", "none");
    std::string record = "CPI1";
    for (int i = 0; i < 8; ++i) record += static_cast<char>((runner_.screenNumber() >> (8 * i)) & 0xFF);
    record += static_cast<char>(runner_.screenMark() ? 1 : 0);
    // The note is cut to 0xFFFF bytes so its length fits the two length bytes, which are written
    // low byte first.
    const std::string note = runner_.screenNote().substr(0, 0xFFFF);
    record += static_cast<char>(note.size() & 0xFF);
    record += static_cast<char>(note.size() >> 8);
    record += note;
    record.append(planes->begin(), planes->end());
    const std::string shown = "screen " + Numbered(static_cast<long long>(runner_.screenNumber()));
    Record(kScreen, record, shown, runner_.screenMark());
    return;
  }
  const bool answer = code == keys.answerCapture;
  if (!answer && code != keys.otherCapture) return;
  std::optional<std::string> value;
  if (answer) {
    value = machine_.answer();
  } else if (const std::optional<EvaluationMachine::Report> report = machine_.other()) {
    char marker[16];
    // Another report becomes its marker as eight upper-case hex digits, then a tab, then the
    // escaped text.
    std::snprintf(marker, sizeof marker, "%08X\t", static_cast<unsigned>(report->marker));
    value = marker + EscapedCaptureText(report->text);
  }
  if (!value) return Mismatch("a report", "none");
  const std::string record = Numbered(answer ? runner_.answerNumber() : runner_.otherNumber()) + "\t" + *value;
  Record(answer ? kAnswer : kOther, record, record, answer ? runner_.answerMark() : runner_.otherMark());
}

void EvaluationOwner::Record(Kind kind, const std::string& record, const std::string& shown, bool marked) {
  using File = KeyScriptRunner::SetFile;
  const File replay = kind == kAnswer ? File::kReplayAnswers : kind == kOther ? File::kReplayOther : File::kReplayScreens;
  const File expected =
      kind == kAnswer ? File::kExpectedAnswers : kind == kOther ? File::kExpectedOther : File::kExpectedScreens;
  // The capture's place among those of its kind, counted in the replay so far.
  const std::string before = runner_.File(replay).ReadAll();
  // k is counted before this write, so it is the capture's zero-based place; the third capture,
  // for example, is compared with the third expected record.
  const std::size_t k = kind == kScreen ? ScreenRecords(before).size() : TextRecords(before).size();
  runner_.Write(replay, kind == kScreen ? record : record + (marked ? "\t*\n" : "\n"));
  // A marked capture is recorded but never compared, and nothing is compared when no expected file
  // is open.
  if (marked || !runner_.File(expected).IsOpen()) return;
  const std::string wanted = runner_.File(expected).ReadAll();
  if (kind == kScreen) {
    const std::vector<ScreenRecord> records = ScreenRecords(wanted);
    const std::vector<ScreenRecord> got = ScreenRecords(record);
    // Screens are compared by number and planes only, so mark and note may differ. got[0] always
    // exists because the record was just built whole.
    if (k >= records.size()) return Mismatch("no more screens", shown);
    if (records[k].number != got[0].number || records[k].planes != got[0].planes)
      return Mismatch("screen " + Numbered(static_cast<long long>(records[k].number)) + " as recorded",
                      shown + " drawn differently");
    return;
  }
  const std::vector<std::string> records = TextRecords(wanted);
  if (k >= records.size()) return Mismatch("no more captures", shown);
  if (records[k] != record) Mismatch(records[k], shown);
}

void EvaluationOwner::CheckLeftovers() {
  using File = KeyScriptRunner::SetFile;
  const struct {
    File expected, replay;
    bool screens;
  } kinds[] = {{File::kExpectedAnswers, File::kReplayAnswers, false},
               {File::kExpectedOther, File::kReplayOther, false},
               {File::kExpectedScreens, File::kReplayScreens, true}};
  for (const auto& kind : kinds) {
    // Runs only when both files of a kind are open. Captures beyond those expected have already
    // failed one by one in Record, so only a shortfall is reported here.
    if (!runner_.File(kind.expected).IsOpen() || !runner_.File(kind.replay).IsOpen()) continue;
    const std::string wanted = runner_.File(kind.expected).ReadAll();
    const std::string made = runner_.File(kind.replay).ReadAll();
    const std::size_t expected = kind.screens ? ScreenRecords(wanted).size() : TextRecords(wanted).size();
    const std::size_t got = kind.screens ? ScreenRecords(made).size() : TextRecords(made).size();
    if (expected > got) {
      runner_.LogLine("end of script: expected " + std::to_string(expected) + " captures in " +
                      runner_.File(kind.expected).Path() + ", got " + std::to_string(got));
      runner_.SetScriptError();
    }
  }
}

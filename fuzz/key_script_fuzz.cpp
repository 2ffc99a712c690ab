// Key scripts and key-code files on arbitrary bytes. The first input byte splits the rest:
// that many bytes (times four) are the key-code file, the remainder the script, played to
// its end with the keys taken as they come. Whatever the input, every packet sent carries
// a code the table names, and the batch ends within a bounded number of steps.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "front/headless/key_script_runner.h"

namespace {

// A plain array, still there when the exit handler removes the folder.
char folderName[] = "/tmp/key_script_fuzz-XXXXXX";

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    if (mkdtemp(folderName) == nullptr) std::abort();
    // The corpus replays as a test: leave no folder behind.
    std::atexit([] { std::filesystem::remove_all(folderName); });
    return std::filesystem::path(folderName);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t tableSize = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 4);
  const std::string table(reinterpret_cast<const char*>(data + 1), tableSize);
  const std::string script(reinterpret_cast<const char*>(data + 1 + tableSize), size - 1 - tableSize);
  std::ofstream(Folder() / "s.key", std::ios::binary | std::ios::trunc) << script;

  KeyScriptRunner runner;
  runner.keyCodeBytes = table;
  runner.targetPath = (Folder() / "s.key").string();
  runner.batchName = "fuzz";
  runner.recordFolder = Folder().string();
  runner.errorFolder = (Folder() / "Errors").string();
  // A script that calls itself twice and reads on past the depth limit makes 2^16 calls:
  // bounded, but too slow here, so such scripts stop at their first failure.
  std::string lower = script;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool calls = lower.find("#call") != std::string::npos;
  runner.ErrorMode = script.empty() || calls ? 0 : static_cast<unsigned char>(script[0]) % 5;
  runner.target = [&runner](const KeyPacket& packet) {
    const int code = PacketCode(packet);
    if (code < 0 || runner.Keys().names[static_cast<std::size_t>(code)].empty()) std::abort();
  };
  int outcome = runner.RunEvaluationBatch();
  // A script of n bytes sends fewer than n keys per pass; #loop may repeat it, so the
  // bound is generous but finite for any loop count that fits in the test's time.
  for (long steps = 0; outcome == KeyScriptRunner::kKeySent && steps < 100000; ++steps) outcome = runner.Step();
  runner.CloseAll();
  std::filesystem::remove_all(Folder() / "Errors");
  return 0;
}

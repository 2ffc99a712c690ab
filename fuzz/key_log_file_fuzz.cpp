// The log player's reader of key-log files on arbitrary text. Every play-list entry is one
// key token: it ends its "]", holds no line end, and no capture request ("[Cap.") is kept;
// the entries never hold more than the text plus the "]" a cut line gets.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "front/devtools/key_log_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  std::size_t lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  for (const std::string& token : ParseLogText(text)) {
    if (token.empty() || token.back() != ']') std::abort();
    if (token.find('\n') != std::string::npos) std::abort();
    if (token.starts_with("[Cap.")) std::abort();
    total += token.size();
  }
  if (total > size + lines) std::abort();
  return 0;
}

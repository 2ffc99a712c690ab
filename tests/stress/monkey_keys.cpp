/*
 * Builds the weighted key alphabet from the key-name text and turns seeds into key sequences, and
 * sequences into names and a comma-separated form. FaceKeyNumbers reads the leading number of each
 * CRLF-separated line. Alphabet gives each key weight 1 unless kFrequentKeys lists it. RandomKeys
 * draws from the alphabet with a SplitMix64 seeded per run, so a seed always yields the same keys.
 * ParseKeys accepts only face keys and kOnRestart, which are exactly what RandomKeys can produce.
 */
#include "tests/stress/monkey_keys.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "front/face/key_name_text.h"

namespace dorvelle::stress {
namespace {

// weight is relative to the total: a key of weight 4 is drawn four times as often as one of weight
// 1.
struct WeightedKey {
  int number;
  uint32_t weight;
};

// Keys that clear, leave or open screens come more often, so that a run visits menus,
// setup and errors instead of only typing ever longer lines.
constexpr std::array<WeightedKey, 12> kFrequentKeys = {{
    {35, 6},  // AC
    {82, 4},  // HOME
    {72, 4},  // BACK
    {61, 4},  // SHIFT
    {74, 4},  // OK
    {17, 4},  // =
    {71, 3},  // SETTINGS
    {63, 2},  // FUNCTION
    {73, 2},  // left
    {75, 2},  // right
    {64, 2},  // down
    {84, 2},  // up
}};
// One ON press in about this many keys.
constexpr uint32_t kRestartOneIn = 400;

// Every key number the key-name text gives the calculator's own keys; the host's pseudo
// keys (column 8) never reach it.
std::vector<int> FaceKeyNumbers() {
  std::vector<int> numbers;
  std::string_view text = KeyNameText;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    // The last line need not end in CRLF; with no separator the rest of the text is taken and the
    // loop ends.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 2);
    int number = 0;
    // from_chars reads only the leading digits and stops at the tab before the name.
    std::from_chars(line.data(), line.data() + line.size(), number);
    // The column is the last decimal digit, so numbers such as 18 or 28 are skipped. Duplicates
    // are dropped and first-seen order is kept.
    if (number % 10 != 8 && std::find(numbers.begin(), numbers.end(), number) == numbers.end())
      numbers.push_back(number);
  }
  return numbers;
}

std::vector<WeightedKey> Alphabet() {
  std::vector<WeightedKey> keys;
  for (int number : FaceKeyNumbers()) {
    const auto frequent = std::find_if(kFrequentKeys.begin(), kFrequentKeys.end(),
                                       [&](const WeightedKey& k) { return k.number == number; });
    keys.push_back({number, frequent == kFrequentKeys.end() ? 1 : frequent->weight});
  }
  return keys;
}

}  // namespace

KeySequence RandomKeys(uint64_t seed, std::size_t count) {
  // Built once, on the first call, and kept for the rest of the process.
  static const std::vector<WeightedKey> alphabet = Alphabet();
  uint32_t total = 0;
  for (const WeightedKey& key : alphabet) total += key.weight;
  SplitMix64 random(seed);
  KeySequence keys;
  keys.reserve(count);
  while (keys.size() < count) {
    // Each slot first has a 1 in kRestartOneIn chance of being an ON restart. That draw comes
    // before the weighted pick, so a normal key costs two draws from the generator.
    if (random.Below(kRestartOneIn) == 0) {
      keys.push_back(kOnRestart);
      continue;
    }
    // Walks the cumulative weights in alphabet order: if the first two keys weigh 1 and 6, pick 0
    // selects the first and picks 1 to 6 the second. pick is below total, so some key is always
    // pushed.
    uint32_t pick = random.Below(total);
    for (const WeightedKey& key : alphabet) {
      if (pick < key.weight) {
        keys.push_back(key.number);
        break;
      }
      pick -= key.weight;
    }
  }
  return keys;
}

std::string KeyName(int key) {
  if (key == kOnRestart) return "[ON]";
  const std::string prefix = std::to_string(key) + "\t";
  std::string_view text = KeyNameText;
  const std::size_t at = text.find(prefix);
  // A match that is not at a line start, such as "5\t" inside "35\t", gives the bracketed number.
  if (at == std::string_view::npos || (at != 0 && text[at - 1] != '\n'))
    return "[" + std::to_string(key) + "]";
  const std::size_t start = at + prefix.size();
  // The name runs to the next CRLF. On a last line without one, npos minus start takes the rest of
  // the text.
  return std::string(text.substr(start, text.find("\r\n", start) - start));
}

std::string FormatKeys(const KeySequence& keys) {
  std::string text;
  for (int key : keys) {
    if (!text.empty()) text += ',';
    text += std::to_string(key);
  }
  return text;
}

std::optional<KeySequence> ParseKeys(std::string_view text) {
  // Empty text gives an empty sequence, which is how "" replays a failure found while starting.
  static const std::vector<int> face = FaceKeyNumbers();
  KeySequence keys;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    int key = -1;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), key);
    // An empty item, as in "1,,2", or one with trailing characters, such as "35x", rejects the
    // whole text.
    if (error != std::errc() || end != item.data() + item.size()) return std::nullopt;
    if (key != kOnRestart && std::find(face.begin(), face.end(), key) == face.end()) return std::nullopt;
    keys.push_back(key);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return keys;
}

}  // namespace dorvelle::stress

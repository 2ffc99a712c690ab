// The keys the monkey presses: every face key the calculator can read, the keys that move
// between screens more often than the rest, and now and then the ON key, which restarts
// the machine as it does on the face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvelle::stress {

// A key sequence: face key numbers (row x 10 + column); kOnRestart restarts the machine.
inline constexpr int kOnRestart = 0;
using KeySequence = std::vector<int>;

// `count` keys drawn from `seed`; the same seed gives the same keys on every build.
KeySequence RandomKeys(uint64_t seed, std::size_t count);

// "[AC]", "[ON]", or the number in brackets for a key without a name.
std::string KeyName(int key);
// "35,82,0": what --replay takes back.
std::string FormatKeys(const KeySequence& keys);
// Nothing when an entry is no key the monkey could have pressed.
std::optional<KeySequence> ParseKeys(std::string_view text);

// A small generator of our own, so that runs repeat across standard libraries.
class SplitMix64 {
 public:
  explicit SplitMix64(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // Uniform enough below `bound` for driving keys.
  uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

 private:
  uint64_t state_;
};

}  // namespace dorvelle::stress
